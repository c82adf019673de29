#include "features/chat/qml/bubble_footer.h"

#include "base/qml_scope.h"
#include "features/chat/bubble_parts.h"
#include "l10n/app_calendar.h"
#include "text/message_markup.h"
#include "ui/qml/item_look.h"
#include "ui/qml/painted_straight.h"
#include "ui/qml/s_object.h"
#include "ui/qml/text_style.h"
#include "ui/qml/theme_object.h"

#include <QPainter>
#include <QQmlEngine>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// The texts' colour, in both themes.
const QColor kTextColour(0x9E, 0xA2, 0xA8);
// The time's line is this much taller than its text.
constexpr qreal kTimeLineHeight = 1.3;
constexpr qreal kGap = 4;
constexpr qreal kMarkSize = 14;
constexpr qreal kSmallMarkSize = 13;

} // namespace

BubbleFooter::BubbleFooter(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setAntialiasing(true);
}

void BubbleFooter::setCreatedAt(const QVariant& at)
{
  if (createdAt_ == at)
    return;
  createdAt_ = at;
  relayout();
  emit inputChanged();
}

void BubbleFooter::componentComplete()
{
  QQuickPaintedItem::componentComplete();
  attach();
  relayout();
}

void BubbleFooter::itemChange(ItemChange change, const ItemChangeData& value)
{
  QQuickPaintedItem::itemChange(change, value);
  // Made from C++ outside a component: the window's scope is found once there is a window.
  if (change == ItemSceneChange && value.window && !theme_) {
    attach();
    relayout();
  }
}

void BubbleFooter::attach()
{
  if (theme_ || !followLook(this, theme_, language_, &BubbleFooter::relayout))
    return;
  calendar_ = &scopeOf(qmlEngine(this)).read(calendarProvider);
  connect(calendar_, &CalendarState::changed, this, &BubbleFooter::relayout);
}

void BubbleFooter::relayout()
{
  // Every input is set before the first layout.
  if (!isComponentComplete())
    return;
  // Rounded as Qt Quick's texts are: the footer's texts match theirs.
  const QFont textFont = lookFont(theme_, 12);
  const bool rtl = language_ && language_->rtl();
  const qreal textHeight = shapedLine(u"0"_s, textFont, false, true).height;
  const qreal lineCentre = textHeight / 2;
  const Tokens tokens = theme_ ? theme_->tokens() : Tokens();

  const QDateTime at = createdAt_.toDateTime();
  time_ = calendar_ && at.isValid() ? calendar_->value().time(at) : QString();
  switch (chat::deliveryMark(mine_, state_, local_, read_)) {
  case chat::DeliveryMark::failed:
    markIcon_ = u"error"_s;
    break;
  case chat::DeliveryMark::clock:
    markIcon_ = u"schedule"_s;
    break;
  case chat::DeliveryMark::read:
    markIcon_ = u"done_all"_s;
    break;
  case chat::DeliveryMark::sent:
    markIcon_ = u"done"_s;
    break;
  case chat::DeliveryMark::none:
    markIcon_.clear();
    break;
  }

  parts_.clear();
  qreal x = 0;
  qreal height = 0;
  const auto icon = [&](const QString& name, const QString& glyph, qreal size, const QColor& colour,
                        qreal gapBefore, qreal gapAfter) {
    x += gapBefore;
    QFont font(iconFamily(u"filled"_s));
    font.setPixelSize(std::max(1, int(std::round(size))));
    parts_.append(
        {name, glyph, QRectF(x, lineCentre - size / 2, size, size), font, colour, true, {}});
    x += size + gapAfter;
    height = std::max(height, parts_.last().rect.bottom());
  };
  const auto text = [&](const QString& name, const QString& shown, qreal lineHeight) {
    // In its own direction: a right-to-left text ends at its left, where its trailing space
    // stands.
    ShapedLine line =
        shapedLine(shown, textFont, text::directionOf(shown) == Qt::RightToLeft, true);
    const qreal width = line.width;
    parts_.append({name, shown, QRectF(x, 0, width, textHeight * lineHeight), textFont, kTextColour,
                   false, std::move(line)});
    x += width;
    height = std::max(height, parts_.last().rect.bottom());
  };
  if (starred_)
    icon(u"star"_s, u"star"_s, kSmallMarkSize, tokens.warning(), 0, kGap);
  if (pinned_)
    icon(u"pin"_s, u"push_pin"_s, kSmallMarkSize, tokens.pinned(), 0, kGap);
  if (edited_ && !deleted_)
    text(u"edited"_s, (language_ ? language_->t(u"edited"_s, u"ویرایش شده"_s) : u"edited"_s) + u' ',
         1);
  text(u"time"_s, time_, kTimeLineHeight);
  if (!markIcon_.isEmpty()) {
    const QColor colour = markIcon_ == u"error"      ? tokens.failed()
                          : markIcon_ == u"done_all" ? tokens.ticksRead()
                                                     : tokens.ticks();
    icon(u"mark"_s, markIcon_, markIcon_ == u"schedule" ? kSmallMarkSize : kMarkSize, colour, kGap,
         0);
  }
  const qreal width = x;
  // A mark taller than the text's line (a font with a short line) would reach above the
  // footer: the whole line moves down so that everything stays inside.
  qreal top = 0;
  for (const Part& part : std::as_const(parts_))
    top = std::min(top, part.rect.top());
  if (top < 0) {
    for (Part& part : parts_)
      part.rect.translate(0, -top);
    height -= top;
  }
  // A right-to-left interface reads the line from the right.
  if (rtl)
    for (Part& part : parts_)
      part.rect.moveLeft(width - part.rect.right());
  setImplicitSize(width, height);
  update();
  emit laidOut();
}

QStringList BubbleFooter::parts() const
{
  QList<const Part*> order;
  for (const Part& part : parts_)
    order.append(&part);
  std::sort(order.begin(), order.end(),
            [](const Part* a, const Part* b) { return a->rect.left() < b->rect.left(); });
  QStringList names;
  for (const Part* part : order)
    names.append(part->name);
  return names;
}

QRectF BubbleFooter::partRect(const QString& name) const
{
  for (const Part& part : parts_)
    if (part.name == name)
      return part.rect;
  return {};
}

QSGNode* BubbleFooter::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data)
{
  if (paintedStraight(this, old))
    return old;
  return QQuickPaintedItem::updatePaintNode(old, data);
}

void BubbleFooter::paint(QPainter* painter)
{
  for (const Part& part : parts_) {
    painter->setFont(part.font);
    painter->setPen(part.color);
    if (part.icon) {
      painter->drawText(part.rect, Qt::AlignCenter, part.text);
      continue;
    }
    // Drawn as it was measured.
    part.line.draw(painter, part.rect.topLeft());
  }
}

} // namespace quorel
