/*
 * Draws a full track circle and, over it, an arc for the used share. Each setter drops a value
 * that changes nothing, otherwise stores it, emits the shared styleChanged and asks for a repaint.
 */
#include "features/settings/qml/usage_ring.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace quorel {

UsageRing::UsageRing(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setAntialiasing(true);
}

void UsageRing::setFraction(qreal fraction)
{
  // NaN and the infinities become 0, since std::clamp would let NaN through.
  const qreal clamped = std::isfinite(fraction) ? std::clamp<qreal>(fraction, 0, 1) : 0;
  // qFuzzyCompare is relative and of no use near 0, so both sides are moved up by 1.
  if (qFuzzyCompare(clamped + 1, fraction_ + 1))
    return;
  fraction_ = clamped;
  emit styleChanged();
  update();
}

void UsageRing::setColor(const QColor& color)
{
  if (color == color_)
    return;
  color_ = color;
  emit styleChanged();
  update();
}

void UsageRing::setTrackColor(const QColor& color)
{
  if (color == track_)
    return;
  track_ = color;
  emit styleChanged();
  update();
}

void UsageRing::setStroke(qreal stroke)
{
  if (qFuzzyCompare(stroke, stroke_) || stroke < 0)
    return;
  stroke_ = stroke;
  emit styleChanged();
  update();
}

void UsageRing::paint(QPainter* painter)
{
  const qreal side = std::min(width(), height());
  if (side <= stroke_)
    return;
  // The pen is centred on the outline, hence the inset of half a stroke: side 168 and stroke 12
  // give a box of 156.
  const QRectF box((width() - side) / 2 + stroke_ / 2, (height() - side) / 2 + stroke_ / 2,
                   side - stroke_, side - stroke_);
  painter->setRenderHint(QPainter::Antialiasing);
  QPen pen(track_, stroke_, Qt::SolidLine, Qt::RoundCap);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  painter->drawEllipse(box);
  if (fraction_ <= 0)
    return;
  pen.setColor(color_);
  painter->setPen(pen);
  // Qt's angles are in sixteenths of a degree, counter-clockwise from three o'clock.
  const int span = int(std::lround(fraction_ * 360 * 16));
  // A negative span runs clockwise: 0.42 gives -2419 from the top.
  painter->drawArc(box, 90 * 16, -span);
}

} // namespace quorel
