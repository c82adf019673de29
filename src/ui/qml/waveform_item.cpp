/*
 * Paints levels as vertical round-capped lines and turns presses and drags into seek requests. The
 * setters store a changed value, signal it and schedule a repaint, for which paint() works the
 * bars out afresh from levels, progress and size. Seeking leaves progress_ alone: the played part
 * moves when setProgress() is called.
 */
#include "ui/qml/waveform_item.h"

#include "media/waveform.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

#include <cmath>

namespace quorel {

WaveformItem::WaveformItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setImplicitHeight(28);
  setAntialiasing(true);
  setAcceptedMouseButtons(Qt::LeftButton);
}

void WaveformItem::setLevels(const QList<qreal>& levels)
{
  if (levels == levels_)
    return;
  levels_ = levels;
  emit levelsChanged();
  update();
}

void WaveformItem::setProgress(qreal progress)
{
  // NaN never equals itself, so without the second test a repeated NaN would signal and repaint
  // again.
  if (progress == progress_ || (std::isnan(progress) && std::isnan(progress_)))
    return;
  progress_ = progress;
  emit progressChanged();
  update();
}

void WaveformItem::setPlayedColor(const QColor& color)
{
  if (color == playedColor_)
    return;
  playedColor_ = color;
  emit playedColorChanged();
  update();
}

void WaveformItem::setRestColor(const QColor& color)
{
  if (color == restColor_)
    return;
  restColor_ = color;
  emit restColorChanged();
  update();
}

void WaveformItem::paint(QPainter* painter)
{
  const WaveGeometry g = waveformGeometry(levels_, progress_, width(), height());
  if (g.bars.isEmpty())
    return;
  painter->setRenderHint(QPainter::Antialiasing);
  QPen played(playedColor_, g.stroke, Qt::SolidLine, Qt::RoundCap);
  QPen rest(restColor_, g.stroke, Qt::SolidLine, Qt::RoundCap);
  for (const WaveBar& bar : g.bars) {
    painter->setPen(bar.played ? played : rest);
    painter->drawLine(QPointF(bar.x, bar.top), QPointF(bar.x, bar.bottom));
  }
}

bool WaveformItem::seekable() const
{
  static const QMetaMethod seekSignal = QMetaMethod::fromSignal(&WaveformItem::seek);
  return isSignalConnected(seekSignal);
}

void WaveformItem::mousePressEvent(QMouseEvent* event)
{
  // An ignored press passes to the items beneath, and its moves and release don't come here.
  if (!seekable()) {
    event->ignore();
    return;
  }
  pressX_ = event->position().x();
  emit seek(seekFraction(pressX_, width()));
}

void WaveformItem::mouseMoveEvent(QMouseEvent* event)
{
  const qreal x = event->position().x();
  if (!dragging_) {
    // With a start distance of 10, a press at x 50 becomes a drag at 40 or 60; from then on the
    // smallest move seeks.
    if (std::abs(x - pressX_) < QGuiApplication::styleHints()->startDragDistance())
      return;
    setDragging(true);
    // Stops a surrounding Flickable from taking the drag over.
    setKeepMouseGrab(true);
  }
  emit seek(seekFraction(x, width()));
}

void WaveformItem::mouseReleaseEvent(QMouseEvent*)
{
  setDragging(false);
  setKeepMouseGrab(false);
}

// The grab can be lost without a release; seeking would then stay true.
void WaveformItem::mouseUngrabEvent()
{
  setDragging(false);
  setKeepMouseGrab(false);
}

void WaveformItem::setDragging(bool dragging)
{
  if (dragging == dragging_)
    return;
  dragging_ = dragging;
  emit seekingChanged();
}

} // namespace quorel
