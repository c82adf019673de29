#include "kit/qml/swipe_back_area.h"

#include <QGuiApplication>
#include <QPointingDevice>
#include <QStyleHints>

#include <cmath>

namespace quorel {

SwipeBackArea::SwipeBackArea(QQuickItem* parent)
    : QQuickItem(parent)
{
  setFiltersChildMouseEvents(true);
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptTouchEvents(true);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    model_.setOffset(value.toReal());
    emit offsetChanged();
  });
  connect(&animation_, &QVariantAnimation::finished, this, [this] {
    emit stateChanged();
    if (closeWhenDone_) {
      closeWhenDone_ = false;
      emit closed();
    }
  });
}

void SwipeBackArea::setPolicy(Policy policy)
{
  if (policy_ == policy)
    return;
  policy_ = policy;
  const qreal width = model_.width();
  model_ = SwipeBackModel(policy == Edge ? SwipeBackModel::Policy::edge
                                         : SwipeBackModel::Policy::wholePage);
  model_.setWidth(width);
  emit policyChanged();
  emit offsetChanged();
}

void SwipeBackArea::setActive(bool active)
{
  if (active_ == active)
    return;
  active_ = active;
  emit activeChanged();
}

void SwipeBackArea::componentComplete()
{
  QQuickItem::componentComplete();
  // A whole page slides in from the right when it is first shown.
  if (policy_ == WholePage && model_.offset() > 0)
    animateTo(0, SwipeBackModel::kShowMs, QEasingCurve::OutCubic);
}

void SwipeBackArea::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  model_.setWidth(newGeometry.width());
}

bool SwipeBackArea::close()
{
  if (!model_.beginClose())
    return true;
  closeWhenDone_ = true;
  emit stateChanged();
  animateTo(1, model_.closeMs(), QEasingCurve::OutCubic);
  return true;
}

void SwipeBackArea::animateTo(qreal target, int ms, QEasingCurve::Type curve)
{
  animation_.stop();
  animation_.setStartValue(model_.offset());
  animation_.setEndValue(target);
  animation_.setDuration(std::max(1, ms));
  animation_.setEasingCurve(curve);
  animation_.start();
  emit stateChanged();
}

bool SwipeBackArea::childMouseEventFilter(QQuickItem*, QEvent* event)
{
  if (!event->isPointerEvent())
    return false;
  return handle(static_cast<QPointerEvent*>(event), true);
}

void SwipeBackArea::mousePressEvent(QMouseEvent* event)
{
  handle(event, false);
  event->accept();
}

void SwipeBackArea::mouseMoveEvent(QMouseEvent* event)
{
  handle(event, false);
}

void SwipeBackArea::mouseReleaseEvent(QMouseEvent* event)
{
  handle(event, false);
}

void SwipeBackArea::mouseUngrabEvent()
{
  cancelDrag();
}

void SwipeBackArea::touchEvent(QTouchEvent* event)
{
  handle(event, false);
  event->accept();
}

void SwipeBackArea::touchUngrabEvent()
{
  cancelDrag();
}

bool SwipeBackArea::handle(QPointerEvent* event, bool fromChild)
{
  if (!active_ || event->pointCount() == 0)
    return false;
  const QEventPoint& point = event->point(0);
  const bool mouse = event->device()->type() == QInputDevice::DeviceType::Mouse;
  switch (point.state()) {
  case QEventPoint::Pressed: {
    if (grabbed_ || model_.closing())
      return false;
    const QPointF local = mapFromScene(point.scenePosition());
    tracking_ = model_.startsAt(local.x());
    pointId_ = point.id();
    pressScene_ = point.scenePosition();
    lastX_ = pressScene_.x();
    velocity_.reset();
    velocity_.add(qint64(point.timestamp()), pressScene_.x());
    return false;
  }
  case QEventPoint::Updated: {
    if (!tracking_ || point.id() != pointId_)
      return false;
    const qreal x = point.scenePosition().x();
    velocity_.add(qint64(point.timestamp()), x);
    if (!grabbed_) {
      const qreal dx = x - pressScene_.x();
      const qreal dy = std::abs(point.scenePosition().y() - pressScene_.y());
      const qreal slop = mouse ? 0 : QGuiApplication::styleHints()->startDragDistance();
      if (dy > std::abs(dx) && dy > 1) {
        tracking_ = false; // a vertical drag belongs to the content
        return false;
      }
      if (!SwipeBackModel::wins(dx, mouse, slop))
        return false;
      if (!model_.start()) {
        tracking_ = false;
        return false;
      }
      animation_.stop();
      grabbed_ = true;
      event->setExclusiveGrabber(point, this);
      emit stateChanged();
    }
    model_.update(x - lastX_);
    lastX_ = x;
    emit offsetChanged();
    return true;
  }
  case QEventPoint::Released: {
    if (!tracking_ || point.id() != pointId_)
      return false;
    tracking_ = false;
    if (!grabbed_)
      return false;
    grabbed_ = false;
    velocity_.add(qint64(point.timestamp()), point.scenePosition().x());
    finishDrag(velocity_.velocity(qint64(point.timestamp())));
    Q_UNUSED(fromChild);
    return true;
  }
  default:
    return false;
  }
}

void SwipeBackArea::finishDrag(qreal velocity)
{
  if (model_.end(velocity) == SwipeBackModel::Release::close)
    close();
  else
    animateTo(0, SwipeBackModel::kSpringBackMs, QEasingCurve::OutQuad);
}

void SwipeBackArea::cancelDrag()
{
  tracking_ = false;
  if (!grabbed_)
    return;
  grabbed_ = false;
  model_.cancel();
  animateTo(0, SwipeBackModel::kSpringBackMs, QEasingCurve::OutQuad);
}

} // namespace quorel
