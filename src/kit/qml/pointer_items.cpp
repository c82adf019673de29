/*
 * Three items that handle pointer input around the normal delivery. The pinch area and the guard
 * install themselves as event filters on the window that holds them and let each event pass on, so
 * other items still get it. The pinch area feeds touches to a model and animates its spring back,
 * while the guard keeps a table of pressed pointers and cancels those the table gives up. The
 * relay sends a wheel turn to the window again at another x.
 */
#include "kit/qml/pointer_items.h"

#include "base/clock.h"
#include "base/qml_scope.h"
#include "base/scope.h"
#include "kit/layout_rules.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointingDevice>
#include <QQmlEngine>
#include <QQuickWindow>

namespace quorel {

namespace {

/// Follows the item's window: the filter sits on whichever window holds the item.
void rewatch(QObject* filter, QPointer<QQuickWindow>& watched, QQuickWindow* window)
{
  if (watched == window)
    return;
  if (watched)
    watched->removeEventFilter(filter);
  watched = window;
  if (watched)
    watched->installEventFilter(filter);
}

qint64 pointerKey(const QPointerEvent* event, const QEventPoint& point)
{
  // The device fills the high 32 bits and the point the low ones, so equal point ids on two
  // devices stay apart: device 3 with point 1 gives 3 * 2^32 + 1 = 12884901889.
  return (qint64(event->device()->systemId() & 0xffffffff) << 32) | quint32(point.id());
}

} // namespace

PinchZoomArea::PinchZoomArea(QQuickItem* parent)
    : QQuickItem(parent)
{
  spring_.setStartValue(0.0);
  spring_.setEndValue(1.0);
  spring_.setDuration(PinchZoomModel::kSpringBackMs);
  connect(&spring_, &QVariantAnimation::valueChanged, this, [this](const QVariant& t) {
    // The animation only supplies a fraction from 0 to 1; the model turns it into the transform.
    model_.springTo(t.toReal());
    emit transformChanged();
  });
}

PinchZoomArea::~PinchZoomArea()
{
  rewatch(this, watched_, nullptr);
}

void PinchZoomArea::itemChange(ItemChange change, const ItemChangeData& value)
{
  // The window is null when the item leaves its scene, which takes the filter off the old one.
  if (change == ItemSceneChange)
    rewatch(this, watched_, value.window);
  QQuickItem::itemChange(change, value);
}

bool PinchZoomArea::eventFilter(QObject*, QEvent* event)
{
  const auto type = event->type();
  if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd &&
      type != QEvent::TouchCancel)
    return false;
  if (!isVisible() || !isEnabled())
    return false;
  auto* touch = static_cast<QTouchEvent*>(event);
  for (const QEventPoint& point : touch->points()) {
    const QPointF local = mapFromScene(point.scenePosition());
    PinchZoomModel::Change change = PinchZoomModel::Change::none;
    // A cancelled touch counts as a lift for each of its points, so the model isn't left holding
    // fingers.
    if (type == QEvent::TouchCancel || point.state() == QEventPoint::Released) {
      change = model_.up(point.id());
    } else if (point.state() == QEventPoint::Pressed) {
      // Only the press has to be inside; later moves and the lift are passed on wherever they
      // happen.
      if (!contains(local))
        continue;
      change = model_.down(point.id(), local);
      // A spring still running would keep writing its own steps over the new pinch.
      if (change == PinchZoomModel::Change::zoomStarted)
        spring_.stop();
    } else if (model_.move(point.id(), local)) {
      emit transformChanged();
    }
    if (change == PinchZoomModel::Change::zoomStarted) {
      emit transformChanged();
      emit zoomingChanged(true);
    } else if (change == PinchZoomModel::Change::zoomEnded) {
      // Zooming is reported as ended when the spring starts, so `transformChanged` still comes
      // afterwards.
      spring_.start();
      emit zoomingChanged(false);
    }
  }
  return false;
}

PointerGuard::PointerGuard(QQuickItem* parent)
    : QQuickItem(parent)
{
  // Each change of application state, in either direction, cancels all the pointers still in the
  // table.
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          [this] { cancel(table_.takeAll()); });
}

PointerGuard::~PointerGuard()
{
  rewatch(this, watched_, nullptr);
}

void PointerGuard::itemChange(ItemChange change, const ItemChangeData& value)
{
  if (change == ItemSceneChange)
    rewatch(this, watched_, value.window);
  QQuickItem::itemChange(change, value);
}

qint64 PointerGuard::now() const
{
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    return scope->read(clockProvider).monotonicMs();
  // Without a scope on the engine, one timer shared by all guards stands in for the clock.
  static QElapsedTimer timer;
  if (!timer.isValid())
    timer.start();
  return timer.elapsed();
}

bool PointerGuard::eventFilter(QObject*, QEvent* event)
{
  if (!event->isPointerEvent() || event->type() == QEvent::Wheel)
    return false;
  auto* pointer = static_cast<QPointerEvent*>(event);
  for (const QEventPoint& point : pointer->points()) {
    const qint64 key = pointerKey(pointer, point);
    switch (point.state()) {
    case QEventPoint::Pressed: {
      // A press is when old entries are found: the table hands back the keys it gives up, and they
      // are cancelled below.
      const QList<qint64> stale = table_.down(key, now());
      devices_.insert(key, pointer->pointingDevice());
      cancel(stale);
      break;
    }
    case QEventPoint::Updated:
    case QEventPoint::Stationary:
      // A resting finger doesn't count as a move, so its time in the table isn't renewed.
      if (point.state() == QEventPoint::Updated)
        table_.move(key, now());
      break;
    case QEventPoint::Released:
      table_.up(key);
      devices_.remove(key);
      break;
    default:
      break;
    }
  }
  if (event->type() == QEvent::TouchCancel) {
    for (const QEventPoint& point : pointer->points()) {
      table_.up(pointerKey(pointer, point));
      devices_.remove(pointerKey(pointer, point));
    }
  }
  return false;
}

void PointerGuard::cancel(const QList<qint64>& ids)
{
  for (qint64 id : ids) {
    // Taken out even when there is no window, so the device record goes in either case.
    const QPointer<const QPointingDevice> device = devices_.take(id);
    if (!watched_)
      continue;
    // A device that is gone or was not recorded is handled like the mouse.
    if (!device || device->type() == QInputDevice::DeviceType::Mouse) {
      // Whoever holds the mouse hears that it lost it, which ends its press or drag.
      if (QQuickItem* grabber = watched_->mouseGrabberItem())
        grabber->ungrabMouse();
    } else {
      // The event names the device but carries no points, so when it passes through this filter
      // the loops there find nothing to do.
      QTouchEvent cancelEvent(QEvent::TouchCancel, device.data());
      QCoreApplication::sendEvent(watched_, &cancelEvent);
    }
  }
}

MarginWheelRelay::MarginWheelRelay(QQuickItem* parent)
    : QQuickItem(parent)
{}

void MarginWheelRelay::setColumnWidth(qreal width)
{
  if (qFuzzyCompare(columnWidth_, width))
    return;
  columnWidth_ = width;
  emit columnWidthChanged();
}

void MarginWheelRelay::wheelEvent(QWheelEvent* event)
{
  const std::optional<qreal> x = columnRedirectX(event->position().x(), width(), columnWidth_);
  // The relayed event can arrive here again; `relaying_` makes that second pass ignore it instead
  // of sending it round without end.
  if (!x || relaying_ || !window()) {
    event->ignore();
    return;
  }
  // Only x is replaced; the height of the pointer stays, and scene and global positions are worked
  // out from the new point.
  const QPointF local(*x, event->position().y());
  const QPointF scene = mapToScene(local);
  const QPointF global = mapToGlobal(local);
  QWheelEvent relayed(scene, global, event->pixelDelta(), event->angleDelta(), event->buttons(),
                      event->modifiers(), event->phase(), event->inverted(), event->source(),
                      event->pointingDevice());
  relaying_ = true;
  QCoreApplication::sendEvent(window(), &relayed);
  relaying_ = false;
  // The original is used up here, whether or not an item took the relayed one.
  event->accept();
}

} // namespace quorel
