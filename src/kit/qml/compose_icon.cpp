/*
 * Strokes a page and a pencil into a painted item and keeps their colour in step with the theme.
 * Attaching to the look happens on completion, or on entering a window if no theme is held by
 * then; from there a look change repaints the item. A colour set by hand overrides the theme's for
 * good, and theme changes then repaint without announcing a new colour.
 */
#include "kit/qml/compose_icon.h"

#include "ui/qml/item_look.h"
#include "ui/qml/painted_straight.h"
#include "ui/qml/theme_object.h"

#include <QPainter>
#include <QPainterPath>

namespace quorel {

ComposeIcon::ComposeIcon(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setAntialiasing(true);
  setImplicitSize(24, 24);
}

QColor ComposeIcon::color() const
{
  if (colorSet_)
    return color_;
  return theme_ ? theme_->tokens().text() : Tokens().text();
}

void ComposeIcon::setColor(const QColor& color)
{
  // The colorSet_ test lets a first assignment through even when it equals color_, since it must
  // still cut the link to the theme's colour.
  if (colorSet_ && color_ == color)
    return;
  color_ = color;
  colorSet_ = true;
  update();
  emit colorChanged();
}

void ComposeIcon::componentComplete()
{
  QQuickPaintedItem::componentComplete();
  attach();
}

void ComposeIcon::itemChange(ItemChange change, const ItemChangeData& value)
{
  QQuickPaintedItem::itemChange(change, value);
  if (change == ItemSceneChange && value.window && !theme_)
    attach();
}

void ComposeIcon::attach()
{
  const bool found = followLook(this, theme_, language_, [this] {
    update();
    if (!colorSet_)
      emit colorChanged();
  });
  // color() may have answered from the default Tokens until now, so bindings are told to read it
  // again.
  if (found && !colorSet_) {
    update();
    emit colorChanged();
  }
}

QSGNode* ComposeIcon::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data)
{
  if (paintedStraight(this, old))
    return old;
  return QQuickPaintedItem::updatePaintNode(old, data);
}

void ComposeIcon::paint(QPainter* painter)
{
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // Width drives both axes, which keeps the shape square; an item 48 wide doubles everything, the
  // pen included (1.8 becomes 3.6).
  painter->scale(width() / 24, width() / 24);
  QPen pen(color(), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  // The page, its corners rounded by 3 and its top-right corner left open.
  QPainterPath page;
  page.moveTo(11, 4);
  page.lineTo(7, 4);
  // Angles run counter-clockwise in degrees from three o'clock: this arc starts at the top of its
  // square, (7, 4), and sweeps 90 to its left side, (4, 7), so it joins both lines without a step.
  page.arcTo(QRectF(4, 4, 6, 6), 90, 90);
  page.lineTo(4, 17);
  page.arcTo(QRectF(4, 14, 6, 6), 180, 90);
  page.lineTo(17, 20);
  page.arcTo(QRectF(14, 14, 6, 6), 270, 90);
  page.lineTo(20, 13);
  painter->drawPath(page);
  // The pencil.
  QPainterPath pencil;
  pencil.moveTo(18.2, 3.4);
  pencil.lineTo(20.6, 5.8);
  pencil.lineTo(12, 14.4);
  pencil.lineTo(9, 15);
  pencil.lineTo(9.6, 12);
  pencil.closeSubpath();
  painter->drawPath(pencil);
  painter->restore();
}

} // namespace quorel
