/*
 * Lays out and paints one chip of the folder bar and turns mouse input into its signals. New data,
 * a new chosen folder and the callback given to followLook all lead to relayout, which shapes the
 * texts, picks the colours and sets or fades the width. paint then works from those stored results
 * and the width of the moment, so a change to the row's geometry has to be made in both. relayout
 * does nothing until the component is complete, so values set earlier are first measured in
 * componentComplete.
 */
#include "features/rooms/qml/folder_chip.h"

#include "ui/qml/item_look.h"
#include "ui/qml/painted_straight.h"
#include "ui/qml/s_object.h"
#include "ui/qml/theme_object.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

constexpr qreal kHeight = 30;
constexpr qreal kPadding = 24; // both sides together
constexpr qreal kSpacing = 6;  // between the name and the count
constexpr qreal kPill = 18;    // the count's pill: its height and least width
constexpr qreal kPillPadding = 10;
constexpr int kFadeMs = 180;
constexpr qreal kTint = 0.16;    // the chosen chip's tint of the accent
constexpr qreal kPillTone = 0.5; // the other chips' pills, of the tertiary text colour

/// Where an item of `size` starts centred in one of `room`, as Qt Quick's anchors place it
/// (their halves of an odd whole size are rounded up).
qreal centred(qreal room, qreal size)
{
  // The whole part alone decides what counts as odd. With a room of 30 and a size of 17 the halves
  // are 15 and 9, so the item starts at 6 and not at 6.5.
  const auto half = [](qreal v) { return int(v) % 2 ? (v + 1) / 2 : v / 2; };
  return half(room) - half(size);
}

QColor withAlphaOf(QColor color, qreal alpha)
{
  // Replaces the alpha the colour came with; it does not scale it.
  color.setAlphaF(float(alpha));
  return color;
}

} // namespace

FolderChip::FolderChip(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setAntialiasing(true);
  setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
  setHeight(kHeight);
  widthFade_.setDuration(kFadeMs);
  connect(&widthFade_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& at) { setWidth(at.toReal()); });
}

void FolderChip::setModelData(const QVariant& v)
{
  if (modelData_ == v)
    return;
  modelData_ = v;
  // A value that is not a map, or lacks a key, gives an empty id or name, a count of 0 or false. A
  // chip with an empty id is never highlighted, even when `current` is empty too.
  const QVariantMap entry = v.toMap();
  id_ = entry.value(u"id"_s).toString();
  name_ = entry.value(u"name"_s).toString();
  count_ = entry.value(u"count"_s).toLongLong();
  builtIn_ = entry.value(u"builtIn"_s).toBool();
  setObjectName(u"folder-"_s + id_);
  relayout();
  emit changed();
}

void FolderChip::setCurrent(const QString& v)
{
  if (current_ == v)
    return;
  current_ = v;
  relayout();
  emit changed();
}

void FolderChip::componentComplete()
{
  QQuickPaintedItem::componentComplete();
  attach();
  relayout();
}

void FolderChip::itemChange(ItemChange change, const ItemChangeData& value)
{
  QQuickPaintedItem::itemChange(change, value);
  // An item that found no theme at completion tries again on entering a window. Leaving a scene
  // also reports ItemSceneChange, but with a null window, and is ignored.
  if (change == ItemSceneChange && value.window && !theme_) {
    attach();
    relayout();
  }
}

void FolderChip::attach()
{
  followLook(this, theme_, language_, [this] { relayout(); });
}

void FolderChip::relayout()
{
  // Measured at once, as a Text is: the bar lays its chips out by their widths.
  if (!isComponentComplete())
    return;
  const Tokens tokens = theme_ ? theme_->tokens() : Tokens();
  const bool chosen = highlighted();
  nameLine_ = shapedLine(name_, lookFont(theme_, 14, chosen ? 700 : 500), name_.isRightToLeft());
  nameColor_ = chosen ? tokens.text() : tokens.textSecondary();
  if (count_ > 0) {
    const QString digits = language_ ? language_->digits(count_) : QString::number(count_);
    countLine_ = shapedLine(digits, lookFont(theme_, 11, 600), false);
    // Text 6 wide would need 16, so the pill stays 18 wide, a circle; text 14 wide gives 24.
    pillWidth_ = std::max(kPill, countLine_.width + kPillPadding);
  } else {
    countLine_ = ShapedLine{};
    pillWidth_ = 0;
  }
  pillColor_ = chosen ? tokens.accent() : withAlphaOf(tokens.textTertiary(), kPillTone);
  // A name 40 wide with an 18 wide pill makes a row of 40 + 6 + 18 = 64 and a chip of 88. Without
  // unread rooms neither the pill nor its gap takes up space.
  const qreal rowWidth = nameLine_.width + (count_ > 0 ? kSpacing + pillWidth_ : 0);
  const qreal target = rowWidth + kPadding;
  const QColor tint = chosen ? withAlphaOf(tokens.accent(), kTint) : QColor(Qt::transparent);
  // Fades only if the previous layout already had a window and the chip is visible; otherwise
  // width and tint jump to their final values, so a new bar does not open with its chips growing.
  const bool fade = shown_ && isVisible() && window();
  if (fade && target != width()) {
    widthFade_.stop();
    // Starting from the present width lets a change in the middle of a fade go on from there
    // without a jump.
    widthFade_.setStartValue(width());
    widthFade_.setEndValue(target);
    widthFade_.start();
  } else if (!fade) {
    widthFade_.stop();
    setWidth(target);
  }
  tint_.set(tint, fade);
  // Set after `fade` was worked out, so the first layout inside a window is still immediate and
  // the next one may fade.
  shown_ = window() != nullptr;
  update();
}

QSGNode* FolderChip::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data)
{
  // When paintedStraight returns true, the base class's own painting step is skipped.
  if (paintedStraight(this, old))
    return old;
  return QQuickPaintedItem::updatePaintNode(old, data);
}

void FolderChip::paint(QPainter* painter)
{
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const qreal w = width(), h = height();
  if (tint_.now().alpha() > 0) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint_.now());
    painter->drawRoundedRect(QRectF(0, 0, w, h), h / 2, h / 2);
  }
  // The name and the pill in a row centred in the chip, each centred across it; the pill after
  // the name in the reading direction.
  const qreal nameWidth = nameLine_.width, nameHeight = nameLine_.height;
  const bool pill = count_ > 0;
  const qreal rowWidth = nameWidth + (pill ? kSpacing + pillWidth_ : 0);
  const qreal rowHeight = std::max(nameHeight, pill ? kPill : 0);
  // The row is centred in the current width, so it stays in the middle while the width fades. For
  // a width of 88 and a row of 64 it starts at 44 - 32 = 12.
  const qreal rowX = centred(w, rowWidth), rowY = centred(h, rowHeight);
  const bool rtl = language_ && language_->rtl();
  // Right to left swaps the two ends: in that row of 64 the 40 wide name moves from 12 to 36, and
  // the pill from 58 to 12.
  const qreal nameX = rtl ? rowX + rowWidth - nameWidth : rowX;
  painter->setPen(nameColor_);
  nameLine_.draw(painter, QPointF(nameX, rowY + centred(rowHeight, nameHeight)));
  if (pill) {
    const qreal pillX = rtl ? rowX : rowX + nameWidth + kSpacing;
    const QRectF box(pillX, rowY + centred(rowHeight, kPill), pillWidth_, kPill);
    painter->setPen(Qt::NoPen);
    painter->setBrush(pillColor_);
    painter->drawRoundedRect(box, kPill / 2, kPill / 2);
    painter->setPen(Qt::white);
    countLine_.draw(painter, box.topLeft() + QPointF(centred(box.width(), countLine_.width),
                                                     centred(box.height(), countLine_.height)));
  }
  painter->restore();
}

void FolderChip::mousePressEvent(QMouseEvent* event)
{
  press_.press(event, this);
}

void FolderChip::mouseMoveEvent(QMouseEvent* event)
{
  press_.move(event);
}

void FolderChip::mouseReleaseEvent(QMouseEvent* event)
{
  // The release position is tested against the chip's bounds, and press_ decides from that and the
  // press before it whether this was a tap.
  switch (press_.release(event, contains(event->position()))) {
  case TapPress::Tap::primary:
    emit tapped();
    break;
  case TapPress::Tap::secondary:
    emit secondaryTapped();
    break;
  case TapPress::Tap::none:
    break;
  }
}

void FolderChip::mouseUngrabEvent()
{
  // The grab can be taken away in the middle of a press, for instance by a list that starts to
  // scroll; the press is then dropped.
  press_.cancel();
}

void FolderChip::timerEvent(QTimerEvent* event)
{
  // Timers that are not the press's own go on to the base class.
  if (!press_.held(event)) {
    QQuickPaintedItem::timerEvent(event);
    return;
  }
  emit held();
}

} // namespace quorel
