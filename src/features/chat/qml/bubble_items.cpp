/*
 * Gives the message row's small views their behaviour. The two pointer areas see events from two
 * sides, the filter over their children and their own handlers, and pass both into one function
 * that feeds a recogniser and turns its verdict into signals. BubbleSection sends its changes of
 * input through update(), which makes the item, drops it or leaves it alone. WidestChild works
 * lazily: a change only marks the value stale, and the next read measures again. SealedTextModel
 * holds its inputs until attach() supplies the repository.
 */
#include "features/chat/qml/bubble_items.h"

#include "base/scope.h"
#include "chat/repository_provider.h"
#include "features/chat/bubble_data.h"
#include "text/message_markup.h"

#include <QGuiApplication>
#include <QPointingDevice>
#include <QQuickWindow>
#include <QStyleHints>
#include <QVariantAnimation>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

// ---- BubbleParts ----

QString BubblePartsObject::deliveryMark(bool mine, int state, bool local, bool read) const
{
  // The marks reach QML as words; `none` leaves the switch and becomes the empty string.
  switch (chat::deliveryMark(mine, state, local, read)) {
  case chat::DeliveryMark::failed:
    return u"failed"_s;
  case chat::DeliveryMark::clock:
    return u"clock"_s;
  case chat::DeliveryMark::read:
    return u"read"_s;
  case chat::DeliveryMark::sent:
    return u"sent"_s;
  case chat::DeliveryMark::none:
    break;
  }
  return {};
}

QString BubblePartsObject::quotePreview(const QVariantMap& parent, const QString& deletedText) const
{
  return chat::quotePreview(parent, deletedText);
}

bool BubblePartsObject::rtl(const QString& text) const
{
  return text::directionOf(text) == Qt::RightToLeft;
}

bool BubblePartsObject::sealed(const QString& body) const
{
  return chat::isSealedBody(body);
}

// ---- SwipeReplyArea ----

SwipeReplyArea::SwipeReplyArea(QQuickItem* parent)
    : QQuickItem(parent)
{
  // Both routes are needed: the filter shows presses that a child takes, the accepted buttons and
  // touches bring those that no child wants.
  setFiltersChildMouseEvents(true);
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptTouchEvents(true);
}

// Returning true takes the event away from the child. That happens once the tracker reports a step
// other than `none`, so until then the child gets its events as usual.
bool SwipeReplyArea::childMouseEventFilter(QQuickItem*, QEvent* event)
{
  // The cast below is valid for pointer events only.
  if (!event->isPointerEvent())
    return false;
  return handle(static_cast<QPointerEvent*>(event));
}

void SwipeReplyArea::mousePressEvent(QMouseEvent* event)
{
  // Nothing in the row took the press: the area keeps it so a drag can follow.
  handle(event);
  event->accept();
}

void SwipeReplyArea::mouseMoveEvent(QMouseEvent* event)
{
  handle(event);
}

void SwipeReplyArea::mouseReleaseEvent(QMouseEvent* event)
{
  handle(event);
}

// Another item took the grab, so no release will come here: the drag ends without a reply.
void SwipeReplyArea::mouseUngrabEvent()
{
  cancel();
}

void SwipeReplyArea::touchEvent(QTouchEvent* event)
{
  handle(event);
  event->accept();
}

void SwipeReplyArea::touchUngrabEvent()
{
  cancel();
}

// Disarming in the middle of a drag ends it. The flag is set first, so handlers of the signals
// from cancel() already read the new value.
void SwipeReplyArea::setArmed(bool armed)
{
  if (armed_ == armed)
    return;
  armed_ = armed;
  if (!armed)
    cancel();
  emit armedChanged();
}

// Feeds one event to the tracker and tells whether the drag took it. Disarmed, the tracker sees
// nothing.
bool SwipeReplyArea::handle(QPointerEvent* event)
{
  if (!armed_)
    return false;
  using Step = chat::SwipeTracker::Step;
  const Step step = swipe_.handle(event, this, window() ? window()->width() : width());
  switch (step) {
  case Step::none:
    return false;
  case Step::claimed:
    emit draggingChanged();
    break;
  case Step::moved:
    break;
  case Step::released:
  case Step::answered:
    emit draggingChanged();
    break;
  }
  // An answering release starts the row on its way back before reply() goes out, so the handler
  // runs after the drag's own signals.
  moved();
  if (step == Step::answered)
    emit reply();
  return true;
}

void SwipeReplyArea::cancel()
{
  // Read before the tracker is reset; a cancel with nothing grabbed emits no signal.
  const bool was = swipe_.grabbed();
  swipe_.cancel();
  if (was) {
    emit draggingChanged();
    moved();
  }
}

// Keeps two positions apart: the tracker's offset, which jumps to its new value, and rowX_, which
// is drawn. Released at -50, the offset is 0 at once while rowX_ runs from -50 to 0.
void SwipeReplyArea::moved()
{
  emit offsetChanged();
  const qreal to = swipe_.drag().offset();
  // Dragged, the row follows the pointer at once; released, it eases back (the animation is
  // made on the first release: most rows are never dragged).
  if (dragging() || rowX_ == to) {
    // A return still running would overwrite the pointer's position at its next tick.
    if (back_)
      back_->stop();
    setRowX(to);
    return;
  }
  if (!back_) {
    back_ = new QVariantAnimation(this);
    back_->setDuration(chat::SwipeReply::kReturnMs);
    back_->setEasingCurve(QEasingCurve::OutCubic);
    connect(back_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setRowX(value.toReal()); });
  }
  // start() does nothing on a running animation, so it is stopped first. Starting from rowX_ lets
  // a new return begin where the row is drawn, without a jump.
  back_->stop();
  back_->setStartValue(rowX_);
  back_->setEndValue(to);
  back_->start();
}

void SwipeReplyArea::setRowX(qreal x)
{
  if (rowX_ == x)
    return;
  rowX_ = x;
  emit rowXChanged();
}

// ---- DoubleClickArea ----

DoubleClickArea::DoubleClickArea(QQuickItem* parent)
    : QQuickItem(parent)
{
  setFiltersChildMouseEvents(true);
  setAcceptedMouseButtons(Qt::AllButtons);
  setAcceptTouchEvents(true);
}

// The recogniser is not reset here: it watches while disarmed too, and the flag counts only at the
// moment of a release.
void DoubleClickArea::setArmed(bool armed)
{
  if (armed_ == armed)
    return;
  armed_ = armed;
  emit armedChanged();
}

bool DoubleClickArea::childMouseEventFilter(QQuickItem*, QEvent* event)
{
  observe(event);
  return false; // the row's own handlers keep every event
}

void DoubleClickArea::mousePressEvent(QMouseEvent* event)
{
  // Nothing in the row took the press: the area keeps it to see its release.
  observe(event);
  event->accept();
}

void DoubleClickArea::mouseReleaseEvent(QMouseEvent* event)
{
  observe(event);
}

void DoubleClickArea::touchEvent(QTouchEvent* event)
{
  observe(event);
  event->accept();
}

void DoubleClickArea::observe(QEvent* event)
{
  if (!event->isPointerEvent())
    return;
  auto* pointer = static_cast<QPointerEvent*>(event);
  // An event may carry no points, and point(0) would then be out of range.
  if (pointer->pointCount() == 0)
    return;
  const QEventPoint& point = pointer->point(0);
  const qint64 ms = qint64(pointer->timestamp());
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease: {
    // Without this one tap could count twice, as a touch and as the mouse events made from it. An
    // event with no device is let through.
    if (!chat::fromMouse(pointer) && pointer->device())
      return; // made from a touch, which is counted as itself
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonPress)
      recogniser_.press(point.id(), mouse->buttons(), point.scenePosition(), ms);
    else if (recogniser_.release(point.id(), point.scenePosition(), ms, armed_))
      emit doubleClicked();
    return;
  }
  // A touch counts as the left button, from the first finger down to the last one up; fingers
  // added between arrive as updates and are ignored.
  case QEvent::TouchBegin:
    recogniser_.press(point.id(), Qt::LeftButton, point.scenePosition(), ms);
    return;
  case QEvent::TouchEnd:
    if (recogniser_.release(point.id(), point.scenePosition(), ms, armed_))
      emit doubleClicked();
    return;
  // Moves end here, and so does Qt's own MouseButtonDblClick: the recogniser alone decides what a
  // double click is.
  default:
    return;
  }
}

// ---- SealedTextModel ----

SealedTextModel::SealedTextModel(QObject* parent)
    : ScreenModel(parent)
{
  connect(&sealed_, &SealedText::changed, this, &ScreenModel::changed);
}

void SealedTextModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // The repository must be in place before show() hands the body over.
  sealed_.setRepository(scope.read(repositoryProvider).get());
  attached_ = true;
  show();
}

void SealedTextModel::setRoom(double room)
{
  // QML numbers are doubles, so the comparison is made on the whole id: after 50, setting 50.4
  // changes nothing.
  if (room_ == qint64(room))
    return;
  room_ = qint64(room);
  emit inputChanged();
  show();
}

void SealedTextModel::setBody(const QString& body)
{
  if (body_ == body)
    return;
  body_ = body;
  emit inputChanged();
  show();
}

QString SealedTextModel::status() const
{
  if (!attached_)
    return u"waiting"_s;
  switch (sealed_.status()) {
  case SealedText::Status::opened:
    return u"opened"_s;
  case SealedText::Status::waiting:
    return u"waiting"_s;
  case SealedText::Status::unreadable:
    break;
  }
  return u"unreadable"_s;
}

void SealedTextModel::show()
{
  // Properties are set one by one while the view is made: the body opens once the scope is
  // known.
  if (!attached_)
    return;
  sealed_.show(room_, body_);
  // Told here as well as by sealed_, because status() also depends on attached_, which sealed_
  // does not know.
  emit changed();
}

BubbleSection::BubbleSection(QQuickItem* parent)
    : QQuickItem(parent)
{}

BubbleSection::~BubbleSection()
{
  // The item hangs under another visual parent but belongs to the section. The pointer is guarded:
  // if the item is already gone, this deletes null, which does nothing.
  delete item_.data();
}

void BubbleSection::setWhen(bool when)
{
  if (when_ == when)
    return;
  when_ = when;
  emit whenChanged();
  update();
}

void BubbleSection::setDelegate(QQmlComponent* delegate)
{
  if (delegate_ == delegate)
    return;
  // update() leaves an existing item alone, so the old delegate's item must go first.
  drop();
  delegate_ = delegate;
  emit delegateChanged();
  update();
}

void BubbleSection::componentComplete()
{
  QQuickItem::componentComplete();
  update();
}

void BubbleSection::itemChange(ItemChange change, const ItemChangeData& value)
{
  QQuickItem::itemChange(change, value);
  // The item sits beside the section, under the same parent, so a new parent means making it again
  // there.
  if (change == ItemParentHasChanged) {
    drop();
    update();
  }
}

// Brings the item in line with the inputs; it hides QQuickItem::update() and asks for no repaint.
// Calling it again with nothing changed does nothing.
void BubbleSection::update()
{
  if (!isComponentComplete())
    return;
  if (!when_ || !delegate_ || !parentItem()) {
    drop();
    return;
  }
  if (item_)
    return;
  QQmlContext* context = delegate_->creationContext();
  if (!context)
    context = qmlContext(this);
  // Creation is split so that the item has its parent before its bindings are first evaluated in
  // completeCreate().
  QObject* made = delegate_->beginCreate(context);
  auto* item = qobject_cast<QQuickItem*>(made);
  if (item) {
    // Owned by the section; drawn and laid out by its parent, just after the section.
    item->setParent(this);
    item->setParentItem(parentItem());
    item->stackAfter(this);
  }
  // Has to follow beginCreate() even when the object made turns out not to be an item.
  delegate_->completeCreate();
  if (!item) {
    delete made;
    return;
  }
  item_ = item;
  emit itemChanged();
}

// ---- WidestChild ----

void WidestChild::setTarget(QQuickItem* target)
{
  if (target_ == target)
    return;
  disconnect(childrenConnection_);
  // Drops all connections from the old children, so they can no longer mark the value stale.
  for (auto it = watched_.cbegin(); it != watched_.cend(); ++it)
    disconnect(it.key(), nullptr, this, nullptr);
  watched_.clear();
  target_ = target;
  // The children are looked at when the value is read next: a column being made gains its
  // sections one by one, and walking them at each would cost the square of their number.
  if (target_)
    childrenConnection_ = connect(target_, &QQuickItem::childrenChanged, this, [this] {
      childrenDue_ = true;
      invalidate();
    });
  childrenDue_ = true;
  emit targetChanged();
  invalidate();
}

// Connects children not seen before. One that moves to another parent stays in watched_, which is
// harmless to the result because value() walks the current children.
void WidestChild::watchChildren() const
{
  childrenDue_ = false;
  if (!target_)
    return;
  // `natural` is known only by name at run time, so its signal is connected through meta-methods;
  // the slot is looked up by this exact text.
  const QMetaMethod changed = staticMetaObject.method(staticMetaObject.indexOfSlot("invalidate()"));
  for (QQuickItem* child : target_->childItems()) {
    if (watched_.contains(child))
      continue;
    const int index = child->metaObject()->indexOfProperty("natural");
    // Children without one are remembered too, so they are looked at once.
    watched_.insert(child, index);
    // A later child could be allocated at the same address and would be taken for one already
    // connected.
    connect(child, &QObject::destroyed, this, [this](QObject* gone) { watched_.remove(gone); });
    if (index < 0)
      continue;
    const QMetaProperty natural = child->metaObject()->property(index);
    if (natural.hasNotifySignal())
      connect(child, natural.notifySignal(), this, changed);
    connect(child, &QQuickItem::visibleChanged, this, &WidestChild::invalidate);
  }
}

// Ten changes between two reads give one valueChanged(): until someone reads, the value is already
// known to be stale.
void WidestChild::invalidate()
{
  if (dirty_)
    return;
  dirty_ = true;
  emit valueChanged();
}

qreal WidestChild::value() const
{
  if (!dirty_)
    return value_;
  // Cleared before the walk, so a change that happens during it marks the value stale again.
  dirty_ = false;
  if (childrenDue_)
    watchChildren();
  qreal widest = 0;
  if (target_)
    for (QQuickItem* child : target_->childItems()) {
      // isVisible() is also false under a hidden ancestor, so a hidden target measures 0.
      if (!child->isVisible())
        continue;
      const int index = watched_.value(child, -1);
      if (index >= 0)
        widest = std::max(widest, child->metaObject()->property(index).read(child).toReal());
    }
  // Widths of 80.2 and 120.4 give 121.
  value_ = std::ceil(widest);
  return value_;
}

void BubbleSection::drop()
{
  if (!item_)
    return;
  QQuickItem* item = item_;
  // Cleared first, so a nested call finds nothing to drop. The item leaves its parent at once,
  // which lets a Column close the gap, while its deletion waits.
  item_ = nullptr;
  item->setParentItem(nullptr);
  // It may be what changed `when` (a binding of its own): it goes once that is over.
  item->deleteLater();
  emit itemChanged();
}

} // namespace quorel
