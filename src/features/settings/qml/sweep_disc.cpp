/*
 * Fills the item's bounds with an ellipse, coloured by a conical gradient around its centre.
 */
#include "features/settings/qml/sweep_disc.h"

#include <QConicalGradient>
#include <QPainter>

namespace quorel {

SweepDisc::SweepDisc(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setAntialiasing(true);
}

void SweepDisc::paint(QPainter* painter)
{
  const QRectF box = boundingRect();
  QConicalGradient sweep(box.center(), 90);
  sweep.setColorAt(0, QColor(0x15, 0x6F, 0xF5));
  sweep.setColorAt(1.0 / 3, QColor(0x83, 0x13, 0xA7));
  sweep.setColorAt(2.0 / 3, QColor(0x19, 0xAD, 0x7C));
  // Same colour as stop 0: the two meet at twelve o'clock (90 degrees), where a difference would
  // show a hard edge.
  sweep.setColorAt(1, QColor(0x15, 0x6F, 0xF5));
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(sweep);
  painter->drawEllipse(box);
}

} // namespace quorel
