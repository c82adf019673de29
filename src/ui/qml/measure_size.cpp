/*
 * Passes sizes both ways between the item and one child, and reports a new size after a frame has
 * been swapped. check() records the size and sets pending_, which frameDrawn() clears as it emits,
 * so several changes before that call give one signal with the last size.
 */
#include "ui/qml/measure_size.h"

#include <QQuickWindow>

namespace quorel {

MeasureSize::MeasureSize(QQuickItem* parent)
    : QQuickItem(parent)
{}

void MeasureSize::itemChange(ItemChange change, const ItemChangeData& value)
{
  QQuickItem::itemChange(change, value);
  if (change == ItemChildAddedChange && !child_)
    adoptChild(value.item);
  else if (change == ItemChildRemovedChange && value.item == child_)
    child_ = nullptr;
  else if (change == ItemSceneChange)
    frameConnection_ = {};
}

void MeasureSize::adoptChild(QQuickItem* child)
{
  child_ = child;
  connect(child, &QQuickItem::implicitWidthChanged, this, &MeasureSize::followChild);
  connect(child, &QQuickItem::implicitHeightChanged, this, &MeasureSize::followChild);
  followChild();
}

void MeasureSize::followChild()
{
  if (!child_)
    return;
  setImplicitSize(child_->implicitWidth(), child_->implicitHeight());
  child_->setSize(size());
}

void MeasureSize::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (child_)
    child_->setSize(newGeometry.size());
  // Sizes set during creation are not recorded; componentComplete() makes the first check.
  if (isComponentComplete())
    check();
}

void MeasureSize::componentComplete()
{
  QQuickItem::componentComplete();
  check();
}

void MeasureSize::check()
{
  const QSizeF now = size();
  if (last_ && *last_ == now)
    return;
  last_ = now;
  pending_ = true;
  QQuickWindow* w = window();
  if (!w)
    return;
  // The queued connection runs frameDrawn() on the item's own thread, since frameSwapped may come
  // from the render thread.
  if (!frameConnection_)
    frameConnection_ = connect(w, &QQuickWindow::frameSwapped, this, &MeasureSize::frameDrawn,
                               Qt::QueuedConnection);
  w->update();
}

void MeasureSize::frameDrawn()
{
  if (!pending_ || !last_)
    return;
  pending_ = false;
  emit measured(*last_);
}

} // namespace quorel
