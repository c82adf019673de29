/*
 * Paints a slide's texts from a layout and lays a child item over each box to turn mouse, touch
 * and trackpad input into signals. New texts or a new size build a new layout and place the child
 * items again, while connecting or disconnecting a handler queues that sync alone. Input passes
 * from a child item through its gesture object, in the owner's coordinates, to deliver(), which
 * emits the signals. Handlers may destroy items while these signals run, so the links between
 * owner and child items are guarded pointers.
 */
#include "features/stories/qml/story_texts_item.h"

#include <QGuiApplication>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTouchEvent>

#include <cmath>
#include <numbers>

namespace quorel {

namespace {

QMetaMethod tappedSignal()
{
  return QMetaMethod::fromSignal(&StoryTextsItem::tapped);
}

QMetaMethod transformedSignal()
{
  return QMetaMethod::fromSignal(&StoryTextsItem::transformed);
}

qreal touchSlop()
{
  const QStyleHints* hints = QGuiApplication::styleHints();
  return hints ? hints->startDragDistance() : 10;
}

} // namespace

StoryTextsItem::StoryTextsItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , layout_(std::make_shared<StoryLayout>())
{
  setAcceptedMouseButtons(Qt::NoButton);
}

StoryTextsItem::~StoryTextsItem() = default;

void StoryTextsItem::setTexts(const StoryTextsValue& texts)
{
  // Compared before the assignment, and by list pointer: a list edited in place is laid out again
  // without textsChanged.
  const bool other = !(texts == texts_);
  texts_ = texts;
  // The same list may have changed in place (the editor moved a text): laid out again.
  relayout();
  if (other)
    emit textsChanged();
}

void StoryTextsItem::setSelected(int selected)
{
  if (selected == selected_)
    return;
  selected_ = selected;
  update();
  emit selectedChanged();
}

QList<QQuickItem*> StoryTextsItem::handles() const
{
  QList<QQuickItem*> items;
  for (const QPointer<StoryTextHandle>& handle : handles_) {
    if (handle)
      items.append(handle);
  }
  return items;
}

void StoryTextsItem::paint(QPainter* painter)
{
  const std::shared_ptr<const StoryLayout> layout = layout_;
  painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                          QPainter::SmoothPixmapTransform);
  layout->draw(*painter, QPointF(), selected_);
}

void StoryTextsItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  // A mere move needs no new layout, since the boxes lie in this item's own coordinates.
  if (newGeometry.size() != oldGeometry.size())
    relayout();
}

void StoryTextsItem::componentComplete()
{
  QQuickPaintedItem::componentComplete();
  // relayout() leaves the handles alone until completion, so setting properties while QML builds
  // the item does not place them each time.
  syncHandles();
}

void StoryTextsItem::connectNotify(const QMetaMethod& signal)
{
  if (signal == tappedSignal() || signal == transformedSignal())
    scheduleSync();
}

void StoryTextsItem::disconnectNotify(const QMetaMethod& signal)
{
  // An invalid method: every connection went.
  if (!signal.isValid() || signal == tappedSignal() || signal == transformedSignal())
    scheduleSync();
}

bool StoryTextsItem::wantsTaps() const
{
  return isSignalConnected(tappedSignal());
}

bool StoryTextsItem::wantsTransforms() const
{
  return isSignalConnected(transformedSignal());
}

void StoryTextsItem::relayout()
{
  layout_ = std::make_shared<StoryLayout>(texts_.list(), size());
  update();
  if (isComponentComplete())
    syncHandles();
}

void StoryTextsItem::scheduleSync()
{
  // Several connections made in one go share a single sync. It is queued because Qt may call
  // connectNotify() with an internal lock held, when isSignalConnected() must not be called.
  if (syncQueued_)
    return;
  syncQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared first, so that a handler connected during the sync can queue another.
        syncQueued_ = false;
        syncHandles();
      },
      Qt::QueuedConnection);
}

void StoryTextsItem::syncHandles()
{
  const bool taps = wantsTaps(), transforms = wantsTransforms();
  const StoryTextGesture::Options options{
      .slop = touchSlop(), .taps = taps, .transforms = transforms};
  const qsizetype wanted = taps || transforms ? layout_->boxes().size() : 0;
  const bool was = !handles_.isEmpty();
  // A handle may be the one delivering the change: it goes once its event is over.
  while (handles_.size() > wanted) {
    // Taken from the end, so that handle i keeps serving box i: going from 3 boxes to 1 drops
    // handles 2 and 1.
    if (QPointer<StoryTextHandle> handle = handles_.takeLast()) {
      handle->setVisible(false);
      handle->setEnabled(false);
      handle->deleteLater();
    }
  }
  for (qsizetype i = 0; i < wanted; ++i) {
    // An entry can be null when its handle was destroyed elsewhere; the new one takes the same
    // slot.
    if (i >= handles_.size() || !handles_[i]) {
      auto* handle = new StoryTextHandle(this, int(i), options);
      if (i < handles_.size())
        handles_[i] = handle;
      else
        handles_.append(handle);
    }
    handles_[i]->setOptions(options);
    handles_[i]->place(layout_->boxes()[i]);
  }
  // Only a change between no handles and some alters what interactive() returns.
  if (was != !handles_.isEmpty())
    emit interactiveChanged();
}

void StoryTextsItem::deliver(int index, const StoryTextGesture::Step& step)
{
  // A handler may take the texts away, or the whole view.
  const QPointer<StoryTextsItem> alive(this);
  // Sent first, so that a handler knows which text is held before any movement arrives. The step
  // is a local of the calling event handler and outlives a handle destroyed by a signal.
  if (step.started)
    emit started(index);
  if (alive && step.update)
    emit transformed(index, step.update->focalDelta, step.update->scale, step.update->rotation,
                     size());
  if (alive && step.tapped)
    emit tapped(index);
}

StoryTextHandle::StoryTextHandle(StoryTextsItem* owner, int index,
                                 StoryTextGesture::Options options)
    : QQuickItem(owner)
    , owner_(owner)
    , index_(index)
    , gesture_(options)
{
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptTouchEvents(true);
  setTransformOrigin(QQuickItem::Center);
}

void StoryTextHandle::place(const StoryTextBox& box)
{
  setSize(box.size);
  // This is the corner of the unscaled, unturned box: centre (100, 50) and size 80 by 20 give (60,
  // 40). Scale and rotation then leave the centre in place, because it is the transform origin.
  setPosition(box.centre - QPointF(box.size.width() / 2, box.size.height() / 2));
  setScale(box.scale);
  // The box holds radians and Qt Quick takes degrees: pi / 2 becomes 90.
  setRotation(box.rotation * 180 / std::numbers::pi);
}

void StoryTextHandle::setOptions(StoryTextGesture::Options options)
{
  // A new gesture object would lose the gesture in progress, and a handler that moves the text
  // during a drag leads back here through relayout(). Only a change in the wanted signals replaces
  // it; the slop is not compared.
  if (options.taps == gesture_.options().taps &&
      options.transforms == gesture_.options().transforms)
    return;
  gesture_ = StoryTextGesture(options);
}

QPointF StoryTextHandle::onFrame(QPointF local) const
{
  // The handle moves, scales and turns with its text, so a drag measured in its own coordinates
  // would be distorted by its own effect.
  return owner_ ? mapToItem(owner_, local) : local;
}

void StoryTextHandle::mousePressEvent(QMouseEvent* event)
{
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  event->accept();
  // The mouse has no touch point id, so it enters the gesture as pointer -1.
  const auto step = gesture_.down(-1, onFrame(event->position()));
  if (owner_)
    owner_->deliver(index_, step);
}

void StoryTextHandle::mouseMoveEvent(QMouseEvent* event)
{
  const auto step = gesture_.move(-1, onFrame(event->position()));
  if (owner_)
    owner_->deliver(index_, step);
}

void StoryTextHandle::mouseReleaseEvent(QMouseEvent* event)
{
  const auto step = gesture_.up(-1, onFrame(event->position()));
  if (owner_)
    owner_->deliver(index_, step);
}

void StoryTextHandle::mouseUngrabEvent()
{
  // No release follows a lost grab, so the gesture is dropped here and nothing is delivered.
  gesture_.cancel();
}

void StoryTextHandle::touchEvent(QTouchEvent* event)
{
  event->accept();
  for (const QEventPoint& point : event->points()) {
    const QPointF at = onFrame(point.position());
    StoryTextGesture::Step step;
    switch (point.state()) {
    case QEventPoint::Pressed:
      step = gesture_.down(point.id(), at);
      break;
    case QEventPoint::Updated:
      step = gesture_.move(point.id(), at);
      break;
    case QEventPoint::Released:
      step = gesture_.up(point.id(), at);
      break;
    default:
      // A point that did not change skips the delivery too.
      continue;
    }
    // Delivering one point may destroy this handle, and gesture_ and index_ with it; the remaining
    // points are then dropped.
    const QPointer<StoryTextHandle> alive(this);
    if (owner_)
      owner_->deliver(index_, step);
    if (!alive)
      return;
  }
}

void StoryTextHandle::touchUngrabEvent()
{
  gesture_.cancel();
}

bool StoryTextHandle::event(QEvent* event)
{
  if (event->type() != QEvent::NativeGesture)
    return QQuickItem::event(event);
  auto* gesture = static_cast<QNativeGestureEvent*>(event);
  const QPointF at = onFrame(gesture->position());
  StoryTextGesture::Step step;
  switch (gesture->gestureType()) {
  case Qt::BeginNativeGesture:
    step = gesture_.pinchBegin(at);
    break;
  case Qt::ZoomNativeGesture:
    // Qt gives zoom and rotation as changes since the previous event, not as totals for the
    // gesture.
    step = gesture_.pinchZoom(gesture->value(), at);
    break;
  case Qt::RotateNativeGesture:
    step = gesture_.pinchRotate(gesture->value(), at);
    break;
  case Qt::EndNativeGesture:
    gesture_.pinchEnd();
    break;
  default:
    return QQuickItem::event(event);
  }
  event->accept();
  // No member is read after this call, since a handler may have destroyed the item.
  if (owner_)
    owner_->deliver(index_, step);
  return true;
}

} // namespace quorel
