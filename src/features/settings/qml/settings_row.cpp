/*
 * Draws a settings row by hand in two stages. Property setters, size changes and the look callback
 * end in relayout(), which marks the row dirty and asks for a polish. updatePolish() then shapes
 * the texts and works out the colours, and paint() draws from those stored results plus the row's
 * flags and size. Hover and press take a shorter path: they repaint with fills that are already
 * worked out. Until a theme has been attached nothing is laid out, so attach() has to succeed
 * first, on completion or on entering a window.
 */
#include "features/settings/qml/settings_row.h"

#include "kit/qml/widgets_object.h"
#include "ui/qml/item_look.h"
#include "ui/qml/painted_straight.h"
#include "ui/qml/text_style.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quorel {

namespace {

// As the kit's ListItem: its height, the start box, the title's place and the end's margins.
constexpr qreal kHeight = 48;
// A row with a second line, and the gap between its two lines.
constexpr qreal kTwoLineHeight = 60;
constexpr qreal kLineGap = 2;
constexpr qreal kStart = 12;
constexpr qreal kBox = 30;
// 12 + 30 + 14 = 56, the same as kIndent, so the hairline starts exactly where the title does.
// Change the two together.
constexpr qreal kTitleX = kStart + kBox + 14;
constexpr qreal kEnd = 12;
constexpr qreal kEndGap = 8;
constexpr qreal kChevron = 22;
constexpr qreal kTrailing = 18;
// As ListSection: the card's corners and the hairline's indent.
constexpr qreal kCorner = 16;
constexpr qreal kIndent = 56;

QFont iconFont(qreal pixels)
{
  QFont font(iconFamily(QStringLiteral("round")));
  font.setPixelSize(int(std::lround(pixels)));
  return font;
}

QColor withAlpha(QColor colour, qreal alpha)
{
  // Scales the alpha the colour already has: 0.5 at 0.6 becomes 0.3, so a translucent theme colour
  // stays lighter than an opaque one.
  colour.setAlphaF(colour.alphaF() * alpha);
  return colour;
}

/// `over` laid on `base` at `amount`, as Qt.tint does with a translucent colour.
QColor tint(const QColor& base, const QColor& over, qreal amount)
{
  // The base keeps its own alpha. With black at 0.04 a channel of 0.90 becomes 0.864, so a
  // translucent base gets darker but no more opaque.
  return QColor::fromRgbF(base.redF() * (1 - amount) + over.redF() * amount,
                          base.greenF() * (1 - amount) + over.greenF() * amount,
                          base.blueF() * (1 - amount) + over.blueF() * amount, base.alphaF());
}

/// The palette tiles' colours, kept as the kit's Widgets keeps them (by the icon's code point).
WidgetsObject& widgets()
{
  // One instance serves all rows of the process, made on first use.
  static WidgetsObject shared;
  return shared;
}

} // namespace

SettingsRowItem::SettingsRowItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setAntialiasing(true);
  setImplicitHeight(kHeight);
  setAcceptHoverEvents(true);
  // Without an accepted button the item would get no press events, and so no taps.
  setAcceptedMouseButtons(Qt::LeftButton);
  setCursor(Qt::PointingHandCursor);
}

template <class T> void SettingsRowItem::set(T& member, const T& value)
{
  // A binding that yields the same value again costs no layout and sends no signal.
  if (member == value)
    return;
  member = value;
  relayout();
  emit lookChanged();
}

void SettingsRowItem::setTitle(const QString& v)
{
  set(title_, v);
}
void SettingsRowItem::setSubtitle(const QString& v)
{
  // The height changes just when the second line appears or goes: "" to "a" gives 60, "a" to "b"
  // leaves it. This compares with the old text, so it must come before set() overwrites it.
  if (v.isEmpty() != subtitle_.isEmpty())
    setImplicitHeight(v.isEmpty() ? kHeight : kTwoLineHeight);
  set(subtitle_, v);
}

void SettingsRowItem::setIcon(const QString& v)
{
  set(icon_, v);
}
void SettingsRowItem::setChevron(bool v)
{
  set(chevron_, v);
}
void SettingsRowItem::setTrailingIcon(const QString& v)
{
  set(trailingIcon_, v);
}
void SettingsRowItem::setDanger(bool v)
{
  set(danger_, v);
}
void SettingsRowItem::setSelected(bool v)
{
  set(selected_, v);
}
void SettingsRowItem::setFirst(bool v)
{
  set(first_, v);
}
void SettingsRowItem::setLast(bool v)
{
  set(last_, v);
}

void SettingsRowItem::componentComplete()
{
  QQuickPaintedItem::componentComplete();
  attach();
  relayout();
}

void SettingsRowItem::itemChange(ItemChange change, const ItemChangeData& value)
{
  QQuickPaintedItem::itemChange(change, value);
  // Second chance to attach, for a row that had no theme when it was completed. Once theme_ is
  // set, moving to another window does not attach again.
  if (change == ItemSceneChange && value.window && !theme_) {
    attach();
    relayout();
  }
  // A hidden row skips its layout and stays dirty, so the work it missed is asked for here, when
  // it is shown.
  if (change == ItemVisibleHasChanged && value.boolValue && dirty_)
    polish();
}

void SettingsRowItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  // Width decides where the texts are elided. A mere move, as when rows above grow, needs no new
  // layout.
  if (newGeometry.size() != oldGeometry.size())
    relayout();
}

void SettingsRowItem::attach()
{
  // theme_ and language_ are handed over here and set nowhere else in this class. Both start null,
  // hence the checks in updatePolish().
  followLook(this, theme_, language_, [this] { relayout(); });
}

void SettingsRowItem::relayout()
{
  dirty_ = true;
  // Polishing is put off to just before the next frame, so setting ten properties in a row leads
  // to one layout.
  polish();
}

void SettingsRowItem::updatePolish()
{
  // dirty_ must stay set on this early return: it is what makes the row lay itself out later, when
  // it is shown or gets its theme.
  if (!dirty_ || !isVisible() || !theme_)
    return;
  dirty_ = false;
  const Tokens& t = theme_->tokens();
  rightToLeft_ = language_ && language_->rtl();
  ink_ = danger_ ? t.danger() : t.text();
  tileBottom_ = widgets().tileColor(icon_);
  tileTop_ = widgets().tileTop(tileBottom_);
  hover_ = t.hover();
  pressedFill_ = tint(t.hover(), Qt::black, 0.04);
  selectedFill_ = withAlpha(t.accent(), 0.12);
  separator_ = withAlpha(t.separator(), 0.6);
  // Icons are names the icon font turns into glyphs; laid out in the interface's direction,
  // directional ones (the chevron) turn round in right-to-left.
  iconLine_ =
      icon_.isEmpty() ? ShapedLine{} : shapedLine(icon_, iconFont(danger_ ? 22 : 18), rightToLeft_);
  // The chevron wins when a trailing icon is set as well.
  if (chevron_) {
    endLine_ = shapedLine(QStringLiteral("chevron_right"), iconFont(kChevron), rightToLeft_);
    endColour_ = t.textHint();
  } else if (!trailingIcon_.isEmpty()) {
    endLine_ = shapedLine(trailingIcon_, iconFont(kTrailing), rightToLeft_);
    endColour_ = t.textSecondary();
  } else {
    endLine_ = ShapedLine{};
  }
  // Space kept free at the end: 12 + 22 + 8 = 42 with a chevron, 12 + 18 + 8 = 38 with a trailing
  // icon, 12 with neither.
  const qreal end = chevron_         ? kEnd + kChevron + kEndGap
                    : endLine_.valid ? kEnd + kTrailing + kEndGap
                                     : kEnd;
  // A row 320 wide with a chevron leaves 320 - 56 - 42 = 222 for the texts. A row narrower than
  // its margins gives 0 rather than a negative width.
  const qreal room = std::max<qreal>(0, width() - kTitleX - end);
  const QFont font = lookFont(theme_, 15.5, 500);
  const QString shown = QFontMetricsF(font).elidedText(title_, Qt::ElideRight, room);
  // The shaping direction follows the text itself, not the interface, so a Latin title keeps its
  // order in a right-to-left layout. paint() picks the side it stands on.
  titleLine_ = shapedLine(shown, font, shown.isRightToLeft());
  if (subtitle_.isEmpty()) {
    subtitleLine_ = ShapedLine{};
  } else {
    const QFont small = lookFont(theme_, 12.5, 400);
    const QString line = QFontMetricsF(small).elidedText(subtitle_, Qt::ElideRight, room);
    subtitleLine_ = shapedLine(line, small, line.isRightToLeft());
    subtitleInk_ = t.textSecondary();
  }
  update();
}

QSGNode* SettingsRowItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data)
{
  if (paintedStraight(this, old))
    return old;
  return QQuickPaintedItem::updatePaintNode(old, data);
}

void SettingsRowItem::paint(QPainter* painter)
{
  painter->setRenderHint(QPainter::Antialiasing);
  const qreal w = width();
  const qreal h = height();
  // A box given from the start side, placed on the side the interface reads from.
  const auto place = [&](qreal fromStart, qreal y, qreal bw, qreal bh) {
    // For w = 320 the tile starts at 12 left to right, and at 320 - 12 - 30 = 278 right to left.
    return QRectF(rightToLeft_ ? w - fromStart - bw : fromStart, y, bw, bh);
  };
  const auto centred = [&](const ShapedLine& line, const QRectF& box) {
    // Rounded offsets keep glyphs from being shifted by half a pixel inside their box.
    return QPointF(box.left() + std::round((box.width() - line.width) / 2),
                   box.top() + std::round((box.height() - line.height) / 2));
  };

  // The fill, rounded where the row meets the card's corners.
  const QColor fill = pressed_ ? pressedFill_ : hovered_ ? hover_ : selectedFill_;
  // The states replace one another rather than add up: pressed, then hovered, then selected. With
  // none of them set, the fill chosen above goes unused.
  if (pressed_ || hovered_ || selected_) {
    QPainterPath path;
    const qreal top = first_ ? kCorner : 0;
    const qreal bottom = last_ ? kCorner : 0;
    // Runs clockwise from the left edge below the top corner. Qt counts angles anticlockwise,
    // hence the sweeps of -90. Where the radius is 0 the straight lines meet in a square corner,
    // and a row that is both first and last gets all four rounded.
    path.moveTo(0, top);
    if (top > 0)
      path.arcTo(0, 0, 2 * top, 2 * top, 180, -90);
    path.lineTo(w - top, 0);
    if (top > 0)
      path.arcTo(w - 2 * top, 0, 2 * top, 2 * top, 90, -90);
    path.lineTo(w, h - bottom);
    if (bottom > 0)
      path.arcTo(w - 2 * bottom, h - 2 * bottom, 2 * bottom, 2 * bottom, 0, -90);
    path.lineTo(bottom, h);
    if (bottom > 0)
      path.arcTo(0, h - 2 * bottom, 2 * bottom, 2 * bottom, 270, -90);
    path.closeSubpath();
    painter->fillPath(path, fill);
  }
  // Comes after the fill, so the hairline stays visible on a lit row.
  if (!first_)
    painter->fillRect(place(kIndent, 0, std::max<qreal>(0, w - kIndent), 0.5), separator_);

  const QRectF box = place(kStart, std::round((h - kBox) / 2), kBox, kBox);
  // Without an icon there is no tile either, yet the title keeps its place at kTitleX, so titles
  // stay aligned down the card.
  if (iconLine_.valid) {
    if (!danger_) {
      QLinearGradient gradient(box.topLeft(), box.bottomLeft());
      gradient.setColorAt(0, tileTop_);
      gradient.setColorAt(1, tileBottom_);
      painter->setPen(Qt::NoPen);
      painter->setBrush(gradient);
      painter->drawRoundedRect(box, 0.28 * kBox, 0.28 * kBox);
    }
    painter->setPen(danger_ ? ink_ : QColor(Qt::white));
    iconLine_.draw(painter, centred(iconLine_, box));
  }
  // The title, and the second line under it, centred together across the row.
  const qreal lines =
      titleLine_.height + (subtitleLine_.valid ? kLineGap + subtitleLine_.height : 0);
  // With h = 60, a title 20 high and a subtitle 16 high, the block is 20 + 2 + 16 = 38 and starts
  // at 11; the subtitle follows at 33.
  const qreal top = std::round((h - lines) / 2);
  if (titleLine_.valid) {
    painter->setPen(ink_);
    // Right to left the line's own width is taken off, so its right edge stands 56 from the row's
    // right edge whatever its length.
    const qreal x = rightToLeft_ ? w - kTitleX - titleLine_.width : kTitleX;
    titleLine_.draw(painter, QPointF(x, top));
  }
  if (subtitleLine_.valid) {
    painter->setPen(subtitleInk_);
    const qreal x = rightToLeft_ ? w - kTitleX - subtitleLine_.width : kTitleX;
    subtitleLine_.draw(painter, QPointF(x, top + titleLine_.height + kLineGap));
  }
  if (endLine_.valid) {
    const qreal size = chevron_ ? kChevron : kTrailing;
    painter->setPen(endColour_);
    endLine_.draw(painter, centred(endLine_, place(w - kEnd - size, (h - size) / 2, size, size)));
  }
}

void SettingsRowItem::setHovered(bool on)
{
  if (on == hovered_)
    return;
  hovered_ = on;
  // A repaint is enough: updatePolish() prepared the fills for all states, and no text depends on
  // the pointer.
  update();
  emit pointerChanged();
}

void SettingsRowItem::setPressed(bool on)
{
  if (on == pressed_)
    return;
  pressed_ = on;
  update();
  emit pointerChanged();
}

void SettingsRowItem::hoverEnterEvent(QHoverEvent* event)
{
  setHovered(true);
  event->accept();
}

void SettingsRowItem::hoverLeaveEvent(QHoverEvent* event)
{
  setHovered(false);
  event->accept();
}

void SettingsRowItem::mousePressEvent(QMouseEvent* event)
{
  setPressed(true);
  // Accepting the press makes the row the mouse grabber, so the release arrives here even from
  // outside. pressed_ stays set while the pointer is dragged off, and coming back before releasing
  // still counts as a tap.
  event->accept();
}

void SettingsRowItem::mouseReleaseEvent(QMouseEvent* event)
{
  // Read before setPressed(false) clears the flag. A release outside the row is no tap.
  const bool tap = pressed_ && contains(event->position());
  setPressed(false);
  event->accept();
  // Last, because a handler may open a page or change the list; nothing of the row is touched
  // after it.
  if (tap)
    emit tapped();
}

void SettingsRowItem::mouseUngrabEvent()
{
  // Another item, such as a list that starts to scroll, took the grab: the press ends without a
  // tap.
  setPressed(false);
}

} // namespace quorel
