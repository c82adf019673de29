#include "features/chat/qml/reaction_chips.h"

#include "base/qml_scope.h"
#include "ui/qml/item_look.h"
#include "ui/qml/painted_straight.h"
#include "ui/qml/s_object.h"
#include "ui/qml/text_style.h"
#include "ui/qml/theme_object.h"

#include <QCursor>
#include <QGlyphRun>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

constexpr qreal kSpacing = 4;    // between chips, across and down
constexpr qreal kInnerGap = 4;   // between the emoji and the count
constexpr qreal kPadAcross = 14; // both sides together
constexpr qreal kPadDown = 4;    // top and bottom together
constexpr qreal kRadius = 16;    // at most half the chip's height
constexpr qreal kPressWash = 0.12;
const QColor kBorder(0x9E, 0xA2, 0xA8);

QTextOption textOption()
{
  QTextOption option;
  option.setUseDesignMetrics(true);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  return option;
}

/// A text shaped once: its width and line height as Qt Quick's texts measure them, and its
/// glyphs as placed in a layout at the origin.
struct Shaped
{
  QSizeF size;
  QList<QGlyphRun> runs;
};

/// `text` in `font`, shaped once per application: shaping a colour emoji reads its picture
/// from the font each time, and the same few emoji and counts come back in every bubble.
Shaped shape(const QString& text, const QFont& font)
{
  static QHash<QString, Shaped> known;
  const QString key = font.key() + QChar(0x1f) + text;
  if (const auto it = known.constFind(key); it != known.cend())
    return *it;
  QTextLayout layout(text, font);
  layout.setTextOption(textOption());
  layout.beginLayout();
  QTextLine line = layout.createLine();
  Shaped shaped;
  if (line.isValid()) {
    line.setLineWidth(1e6);
    layout.endLayout();
    shaped.size = QSizeF(line.naturalTextWidth(), line.height());
    shaped.runs = layout.glyphRuns();
  } else {
    layout.endLayout();
    shaped.size = QSizeF(0, QFontMetricsF(font).height());
  }
  // Thousands of distinct texts (a message with thousands of reactions) do not pile up.
  if (known.size() >= 4096)
    known.clear();
  known.insert(key, shaped);
  return shaped;
}

void drawShaped(QPainter* painter, const QList<QGlyphRun>& runs, const QPointF& at)
{
  for (const QGlyphRun& run : runs)
    painter->drawGlyphRun(at, run);
}

} // namespace

ReactionChips::ReactionChips(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setAntialiasing(true);
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptHoverEvents(true);
}

void ReactionChips::setReactions(const QVariantList& reactions)
{
  if (reactions_ == reactions)
    return;
  reactions_ = reactions;
  relayout();
  emit reactionsChanged();
}

void ReactionChips::setWrapWidth(qreal width)
{
  if (qFuzzyCompare(wrapWidth_ + 1, width + 1))
    return;
  wrapWidth_ = width;
  relayout();
  emit reactionsChanged();
}

void ReactionChips::setRightToLeft(bool rtl)
{
  if (rightToLeft_ == rtl)
    return;
  rightToLeft_ = rtl;
  relayout();
  emit reactionsChanged();
}

void ReactionChips::componentComplete()
{
  QQuickPaintedItem::componentComplete();
  attach();
  relayout();
}

void ReactionChips::itemChange(ItemChange change, const ItemChangeData& value)
{
  QQuickPaintedItem::itemChange(change, value);
  if (change == ItemSceneChange) {
    // Made from C++ outside a component: the window's scope is found once there is a window.
    if (value.window && !theme_) {
      attach();
      relayout();
    }
    // Bands follow what the new window shows.
    bands_.leaveWindow();
    bands_.follow();
  }
}

void ReactionChips::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size())
    bands_.follow();
}

void ReactionChips::attach()
{
  followLook(this, theme_, language_, &ReactionChips::relayout);
}

void ReactionChips::relayout()
{
  // Every input is set before the first layout.
  if (!isComponentComplete())
    return;
  const QFont emojiFont = lookFont(theme_, 13);
  const QFont countFont = lookFont(theme_, 13, 600);

  chips_.clear();
  chips_.reserve(reactions_.size());
  qreal x = 0, y = 0, lineHeight = 0, widest = 0;
  for (const QVariant& value : std::as_const(reactions_)) {
    const QVariantMap reaction = value.toMap();
    Chip chip;
    chip.emoji = reaction.value(u"emoji"_s).toString();
    const QVariant count = reaction.contains(u"count"_s)
                               ? reaction.value(u"count"_s)
                               : QVariant(reaction.value(u"userIds"_s).toList().size());
    chip.count = language_ ? language_->digits(count) : count.toString();
    chip.mine = reaction.value(u"mine"_s).toBool();
    const Shaped emoji = shape(chip.emoji, emojiFont);
    const Shaped counted = shape(chip.count, countFont);
    chip.emojiGlyphs = emoji.runs;
    chip.countGlyphs = counted.runs;
    const QSizeF emojiSize = emoji.size;
    const QSizeF countSize = counted.size;
    const qreal rowHeight = std::max(emojiSize.height(), countSize.height());
    const qreal contentWidth = emojiSize.width() + kInnerGap + countSize.width();
    // The content is centred in the chip, each text on the row's middle, on whole pixels.
    const qreal w = contentWidth + kPadAcross;
    const qreal h = rowHeight + kPadDown;
    const qreal left = std::round((w - contentWidth) / 2);
    const qreal top = std::round((h - rowHeight) / 2);
    chip.emojiRect = QRectF(left, top + std::round((rowHeight - emojiSize.height()) / 2),
                            emojiSize.width(), emojiSize.height());
    chip.countRect = QRectF(left + emojiSize.width() + kInnerGap,
                            top + std::round((rowHeight - countSize.height()) / 2),
                            countSize.width(), countSize.height());
    // Right to left, the emoji leads from the chip's right side.
    if (rightToLeft_) {
      chip.emojiRect.moveLeft(w - chip.emojiRect.right());
      chip.countRect.moveLeft(w - chip.countRect.right());
    }
    // A chip that would pass the wrap width starts the next line (never the first of one).
    if (wrapWidth_ > 0 && x > 0 && x + w > wrapWidth_) {
      y += lineHeight + kSpacing;
      x = 0;
      lineHeight = 0;
    }
    chip.rect = QRectF(x, y, w, h);
    x += w + kSpacing;
    lineHeight = std::max(lineHeight, h);
    widest = std::max(widest, chip.rect.right());
    chips_.append(chip);
  }
  const qreal height = chips_.isEmpty() ? 0 : y + lineHeight;
  // In a right-to-left interface each line reads from the right edge of the widest.
  if (rightToLeft_)
    for (Chip& chip : chips_)
      chip.rect.moveLeft(widest - chip.rect.right());
  pressed_ = -1;
  setImplicitSize(widest, height);
  repaint();
  emit laidOut();
}

void ReactionChips::repaint()
{
  bands_.repaint();
}

QRectF ReactionChips::chipRect(int index) const
{
  return index >= 0 && index < chips_.size() ? chips_.at(index).rect : QRectF();
}

QString ReactionChips::countText(int index) const
{
  return index >= 0 && index < chips_.size() ? chips_.at(index).count : QString();
}

QString ReactionChips::emoji(int index) const
{
  return index >= 0 && index < chips_.size() ? chips_.at(index).emoji : QString();
}

int ReactionChips::chipAt(const QPointF& point) const
{
  // The lines run down in order: the first chip whose line reaches below the point starts the
  // search (a binary search keeps thousands of chips cheap).
  const auto first = std::lower_bound(chips_.cbegin(), chips_.cend(), point.y(),
                                      [](const Chip& c, qreal y) { return c.rect.bottom() < y; });
  for (auto it = first; it != chips_.cend() && it->rect.top() <= point.y(); ++it)
    if (it->rect.contains(point))
      return int(it - chips_.cbegin());
  return -1;
}

QSGNode* ReactionChips::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data)
{
  if (paintedStraight(this, old))
    return old;
  return QQuickPaintedItem::updatePaintNode(old, data);
}

void ReactionChips::paint(QPainter* painter)
{
  paintArea(painter, QRectF(0, 0, width(), height()));
}

void ReactionChips::paintArea(QPainter* painter, const QRectF& area)
{
  const Tokens tokens = theme_ ? theme_->tokens() : Tokens();
  const QColor chosen = tokens.reactionChosen();
  const QColor wash = [&] {
    QColor c = tokens.text();
    c.setAlphaF(c.alphaF() * kPressWash);
    return c;
  }();
  painter->save();
  painter->translate(-area.topLeft());
  painter->setRenderHint(QPainter::Antialiasing);
  const auto first = std::lower_bound(chips_.cbegin(), chips_.cend(), area.top(),
                                      [](const Chip& c, qreal y) { return c.rect.bottom() < y; });
  for (auto it = first; it != chips_.cend() && it->rect.top() < area.bottom(); ++it) {
    const Chip& chip = *it;
    if (!chip.rect.intersects(area))
      continue;
    const qreal radius = std::min(kRadius, chip.rect.height() / 2);
    // The fill, then the border inside it, as a rectangle of Qt Quick draws them.
    painter->setPen(Qt::NoPen);
    painter->setBrush(chip.mine ? chosen : tokens.card());
    painter->drawRoundedRect(chip.rect, radius, radius);
    painter->setPen(QPen(chip.mine ? chosen : kBorder, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(chip.rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    painter->setPen(Qt::black);
    drawShaped(painter, chip.emojiGlyphs, chip.rect.topLeft() + chip.emojiRect.topLeft());
    painter->setPen(chip.mine ? QColor(Qt::white) : tokens.text());
    drawShaped(painter, chip.countGlyphs, chip.rect.topLeft() + chip.countRect.topLeft());
    if (int(it - chips_.cbegin()) == pressed_) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(wash);
      painter->drawRoundedRect(chip.rect, radius, radius);
    }
  }
  painter->restore();
}

QList<QRectF> ReactionChips::bands() const
{
  return bands_.rects();
}

void ReactionChips::setPressed(int index)
{
  if (pressed_ == index)
    return;
  pressed_ = index;
  repaint();
}

void ReactionChips::mousePressEvent(QMouseEvent* event)
{
  const int chip = chipAt(event->position());
  if (chip < 0) {
    event->ignore();
    return;
  }
  setPressed(chip);
  event->accept();
}

void ReactionChips::mouseReleaseEvent(QMouseEvent* event)
{
  const int chip = pressed_;
  setPressed(-1);
  // Released over the chip it pressed, as a MouseArea's click.
  if (chip >= 0 && chip == chipAt(event->position())) {
    const QString emoji = chips_.at(chip).emoji;
    emit react(emoji);
  }
}

void ReactionChips::mouseUngrabEvent()
{
  setPressed(-1);
}

void ReactionChips::hoverMoveEvent(QHoverEvent* event)
{
  if (chipAt(event->position()) >= 0)
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
}

void ReactionChips::hoverLeaveEvent(QHoverEvent*)
{
  unsetCursor();
}

} // namespace quorel
