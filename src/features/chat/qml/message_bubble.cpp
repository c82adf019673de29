/*
 * Draws one row of the chat list and reads the gestures made on it. Setters store the inputs,
 * refresh() works out what the row has, and build() makes or updates the content, the wash and the
 * check boxes before relayout() places them; none of this happens before the component is
 * complete. Pointer events come in directly or through the filter on child items and feed separate
 * trackers for double clicks, taps with long presses, and the reply swipe. What they recognise
 * leaves as signals, apart from a forward's source, which is opened by a call on the actions
 * object. A signal's handler may destroy the row, so code that goes on after one checks that it
 * still exists.
 */
#include "features/chat/qml/message_bubble.h"

#include "features/chat/qml/plain_bubble.h"
#include "features/chat/qml/view_parts.h"
#include "ui/qml/flat_rect.h"
#include "ui/qml/item_look.h"

#include <QGuiApplication>
#include <QJSValue>
#include <QMetaMethod>
#include <QPointingDevice>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QQuickWindow>
#include <QStyleHints>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

const QUrl kSystemPart(u"qrc:/Quorel/Features/Chat/SystemBubble.qml"_s);
const QUrl kFramedPart(u"qrc:/Quorel/Features/Chat/FramedBubble.qml"_s);
const QUrl kCompactPart(u"qrc:/Quorel/Features/Chat/CompactBubble.qml"_s);
const QUrl kSelectBox(u"qrc:/Quorel/Features/Chat/SelectBox.qml"_s);
const QUrl kReplyBadge(u"qrc:/Quorel/Features/Chat/ReplyBadge.qml"_s);

/// The row's inset from the list's sides, and above and below the bubble.
constexpr qreal kSide = 12;
// With 1.5 below each row, bubbles of one group stand 3 apart (1.5 + 1.5) and a new group starts
// 6.5 below the last one (1.5 + 5).
constexpr qreal kTopFirst = 5;
constexpr qreal kTopLater = 1.5;
constexpr qreal kBelow = 1.5;

// Deletes at once and clears the caller's pointer through the reference. It must not be used from
// a signal of the item itself; buildBoxes() defers the deletion for that reason.
void dropItem(QQuickItem*& item)
{
  if (!item)
    return;
  item->setParentItem(nullptr);
  delete item;
  item = nullptr;
}

/// Opens where a forward came from through the page's BubbleActions (or whatever stands in for
/// it and has the same method).
void askForwardSource(QObject* actions, const QVariantMap& from)
{
  const QMetaObject* meta = actions->metaObject();
  // Searched from the end, so a method of the most derived class is found before an inherited one
  // of the same name. Without a match nothing happens.
  for (int i = meta->methodCount() - 1; i >= 0; --i) {
    const QMetaMethod method = meta->method(i);
    if (method.name() != "openForwardSource" || method.parameterCount() != 1)
      continue;
    // A method declared in C++ can take the map itself, while an untyped parameter of a QML
    // function is a QVariant; invoke() needs the argument under the matching type.
    if (method.parameterMetaType(0) == QMetaType::fromType<QVariantMap>())
      method.invoke(actions, Q_ARG(QVariantMap, from));
    else
      method.invoke(actions, Q_ARG(QVariant, QVariant(from)));
    return;
  }
}

} // namespace

MessageBubble::MessageBubble(QQuickItem* parent)
    : QQuickItem(parent)
{
  // Without the filter, childMouseEventFilter() would not be called and a swipe starting on a part
  // of the row would go unseen. refresh() sets these three again for each kind of message.
  setFiltersChildMouseEvents(true);
  setAcceptedMouseButtons(Qt::AllButtons);
  setAcceptTouchEvents(true);
}

MessageBubble::~MessageBubble() = default;

void MessageBubble::setBubble(const QVariant& bubble)
{
  chat::BubbleData data = bubble.value<chat::BubbleData>();
  // Equal data is skipped to spare a rebuild, but data with version 0 is taken every time, even
  // when it compares equal.
  if (bubble_.isValid() && data == data_ && data.version != 0)
    return;
  bubble_ = bubble;
  data_ = std::move(data);
  // Makes build() hand the new bubble to an existing plain item, which it otherwise does not
  // repeat.
  bubblePushed_ = false;
  emit bubbleChanged();
  refresh();
}

void MessageBubble::setMessage(const QVariant& message)
{
  message_ = message;
  // Followed before the signal and the refresh, because field() reads the object or map that this
  // step sets.
  followMessage();
  emit messageChanged();
  refresh();
}

void MessageBubble::setParentMessage(const QVariant& parent)
{
  parentMessage_ = parent;
  refresh();
  emit inputChanged();
}

void MessageBubble::setActions(QObject* actions)
{
  if (actions_ == actions)
    return;
  actions_ = actions;
  emit inputChanged();
}

QVariant MessageBubble::b() const
{
  // An empty map instead of an invalid variant: QML can read a field of it and get undefined,
  // where reading a field of undefined itself throws.
  return bubble_.isValid() ? bubble_ : QVariant(QVariantMap());
}

// Reads the live object when there is one, else the copied map. A missing name gives an invalid
// variant, which the callers turn into "" or 0.
QVariant MessageBubble::field(const char* name) const
{
  if (messageObject_)
    return messageObject_->property(name);
  return messageMap_.value(QLatin1String(name));
}

void MessageBubble::followMessage()
{
  // The old message may live on in the list, so its connections are cut first; otherwise its
  // changes would still refresh this row.
  for (const QMetaObject::Connection& c : std::as_const(messageConnections_))
    disconnect(c);
  messageConnections_.clear();
  QObject* object =
      message_.typeId() == QMetaType::QObjectStar ? message_.value<QObject*>() : nullptr;
  messageObject_ = object;
  // A map from C++, or a script object from QML.
  messageMap_ = object ? QVariantMap()
                : message_.typeId() == qMetaTypeId<QJSValue>()
                    ? message_.value<QJSValue>().toVariant().toMap()
                    : message_.toMap();
  if (!object)
    return;
  // The list's row changes its fields in place: what the row shows follows the ones it reads.
  const QMetaObject* meta = object->metaObject();
  // The notify signals are known only at run time, so they are connected through meta methods, and
  // the slot has to be found by its exact signature.
  const int refresh = staticMetaObject.indexOfMethod("refreshFromMessage()");
  for (const char* name : {"kind", "meta", "seq", "comments"}) {
    const int index = meta->indexOfProperty(name);
    // An object without one of these properties, or with one that has no notify signal, is
    // accepted; that field is then read again only at the next refresh.
    if (index < 0)
      continue;
    const QMetaMethod notify = meta->property(index).notifySignal();
    if (notify.isValid())
      messageConnections_.append(connect(object, notify, this, staticMetaObject.method(refresh)));
  }
}

void MessageBubble::refreshFromMessage()
{
  refresh();
}

// Derives the flags from all inputs together, so setters may come in any order and each can simply
// call it. It may run often: the signal is sent only when a flag changed, and build() keeps the
// items that still fit.
void MessageBubble::refresh()
{
  // Every value is set before the first look (componentComplete).
  if (!isComponentComplete())
    return;
  const bool system = data_.system;
  const bool quick = quickReacts_ && !selecting_ && !data_.deleted && !data_.local;
  const bool keyboard =
      !system && !data_.hosted && chat::mayHaveKeyboard(field("meta").toString(), data_.deleted);
  const bool comments = chat::commentsShown(roomType_, field("kind").toString(), data_.deleted,
                                            qint64(field("seq").toDouble()), commentsEnabled_,
                                            qint64(field("comments").toDouble()));
  // An answered message found sealed after the bubble was made opens in the sections.
  const bool plain = data_.hosted && !compact_ && !system && !comments &&
                     !chat::isSealedBody(parentMessage_.toMap().value(u"body"_s).toString());
  // All four flags are stored before the one signal, so a handler that reads several of them sees
  // a consistent set.
  if (quick != quick_ || keyboard != hasKeyboard_ || comments != hasComments_ || plain != plain_) {
    quick_ = quick;
    hasKeyboard_ = keyboard;
    hasComments_ = comments;
    plain_ = plain;
    emit shownChanged();
  }
  // An input may have switched swiping off in the middle of a drag, for example when selecting
  // begins; the row must not stay shifted.
  if (!swipeArmed())
    cancelSwipe();
  // A system message's line takes no gestures: the pointer goes to what lies below.
  setAcceptedMouseButtons(system ? Qt::NoButton : Qt::AllButtons);
  setAcceptTouchEvents(!system);
  setFiltersChildMouseEvents(!system);
  build();
}

void MessageBubble::componentComplete()
{
  QQuickItem::componentComplete();
  refresh();
  // Set after the first refresh, so boxes made in it get slidesOpen false and boxes made later get
  // true.
  settled_ = true;
  emit settledChanged();
}

void MessageBubble::build()
{
  if (!isComponentComplete())
    return;
  if (!row_) {
    row_ = new QQuickItem(this);
    row_->setObjectName(u"bubbleRow"_s);
  }
  // The order decides: a system message is drawn as one even in the compact style, and the framed
  // bubble takes whatever the plain one cannot show.
  const Shown want = data_.system ? Shown::system
                     : compact_   ? Shown::compact
                     : plain_     ? Shown::plain
                                  : Shown::framed;
  // Content is replaced only when its kind changes; otherwise the existing item stays and, if
  // plain, gets the new values below.
  if (want != shown_) {
    dropContent();
    shown_ = want;
    switch (want) {
    case Shown::none:
      break;
    case Shown::plain: {
      // Made with new and not by the QML engine, so its context and the classBegin() and
      // componentComplete() calls are supplied by hand.
      auto* item = new PlainBubble(row_);
      if (QQmlContext* context = qmlContext(this))
        QQmlEngine::setContextForObject(item, context);
      static_cast<QQmlParserStatus*>(item)->classBegin();
      plainItem_ = item;
      content_ = item;
      bubblePushed_ = false;
      plainComplete_ = false;
      connect(item, &PlainBubble::authorTap, this, &MessageBubble::authorTap);
      connect(item, &PlainBubble::react, this, &MessageBubble::react);
      break;
    }
    case Shown::system:
      content_ = makeViewPart(this, kSystemPart, row_, {{u"row"_s, QVariant::fromValue(this)}});
      break;
    case Shown::framed:
      content_ = makeViewPart(this, kFramedPart, row_, {{u"row"_s, QVariant::fromValue(this)}});
      break;
    case Shown::compact:
      content_ = makeViewPart(this, kCompactPart, row_, {{u"row"_s, QVariant::fromValue(this)}});
      break;
    }
    if (content_)
      watchSize(content_);
  }
  if (plainItem_) {
    PlainBubble* p = plainItem_;
    // The other values are passed on at each build; the bubble's data goes only when setBubble()
    // changed it or the item is new.
    if (!bubblePushed_) {
      p->setBubble(bubble_);
      bubblePushed_ = true;
    }
    p->setMine(mine_);
    p->setFirstInGroup(firstInGroup_);
    p->setRead(read_);
    p->setSelecting(selecting_);
    p->setTapsAuthor(tapsAuthor_);
    p->setRowWidth(width());
    p->setWidthLimit(widthLimit_);
    p->setMyUsername(myUsername_);
    p->setParentMessage(parentMessage_.toMap());
    p->setRoomId(roomId_);
    p->setSeq(field("seq"));
    // Runs once per item, after its first full set of inputs, and the spoken text is read only
    // then. The connection ends with the item, so the captured pointer is not used after it.
    if (!plainComplete_) {
      plainComplete_ = true;
      static_cast<QQmlParserStatus*>(p)->componentComplete();
      setAccessibleText(p, QAccessible::StaticText, p->spokenText());
      connect(p, &PlainBubble::spokenTextChanged, this,
              [p] { setAccessibleText(p, QAccessible::StaticText, p->spokenText()); });
    }
  }
  buildWash();
  buildBoxes();
  // Last, because it measures the content and boxes and sizes the wash made just before.
  relayout();
}

void MessageBubble::dropContent()
{
  // The plain item and the content are the same object, so this pointer is cleared before that
  // object is deleted.
  plainItem_ = nullptr;
  dropItem(content_);
}

void MessageBubble::buildWash()
{
  const bool shown =
      (shown_ == Shown::plain || shown_ == Shown::framed) && (selected_ || highlighted_);
  if (!shown) {
    if (wash_) {
      wash_->setParentItem(nullptr);
      delete wash_;
      wash_ = nullptr;
    }
    return;
  }
  if (!wash_) {
    wash_ = new FlatRect(row_);
    // Puts the wash behind the bubble and the boxes, which share its parent.
    wash_->setZ(-1);
    followLook(this, theme_, language_, &MessageBubble::restyle);
  }
  restyle();
}

void MessageBubble::restyle()
{
  if (!wash_)
    return;
  const Tokens tokens = theme_ ? theme_->tokens() : Tokens();
  QColor hover = tokens.hover();
  hover.setAlphaF(0.6f * hover.alphaF());
  // Selection wins when a row is both selected and highlighted. The highlight is the hover colour
  // at 0.6 of its own opacity, so an alpha of 0.5 becomes 0.3.
  wash_->setColor(selected_ ? tokens.selection() : hover);
}

void MessageBubble::buildBoxes()
{
  // The box stands on the right for one's own messages and on the left for others. If mine_
  // changes, one pass drops the box on the old side and makes the one on the new side.
  const bool bubbles = shown_ == Shown::plain || shown_ == Shown::framed;
  for (const bool trailing : {false, true}) {
    QQuickItem*& box = trailing ? trailingBox_ : leadingBox_;
    // The check boxes exist only while selecting and while they slide shut after it.
    const bool wanted = bubbles && mine_ == trailing && (selecting_ || (box && box->width() > 0));
    if (!wanted) {
      if (box) {
        // Dropped later: this may run while the box tells its own change.
        box->setParentItem(nullptr);
        box->deleteLater();
        box = nullptr;
      }
      continue;
    }
    if (!box) {
      box = makeViewPart(this, kSelectBox, row_,
                         {{u"trailing"_s, trailing},
                          {u"selecting"_s, selecting_},
                          {u"selected"_s, selected_},
                          {u"toggles"_s, selects_},
                          {u"slidesOpen"_s, settled_}});
      if (!box)
        continue;
      // The box comes from a QML file and its signal is not known to the C++ type, hence the
      // connection by name.
      connect(box, SIGNAL(toggleSelect()), this, SIGNAL(toggleSelect()));
      connect(box, &QQuickItem::widthChanged, this, [this] {
        // After selecting ends, each step of the closing box comes here, and the one that reaches
        // width 0 makes buildBoxes() drop it.
        if (!selecting_)
          buildBoxes();
        relayout();
      });
      connect(box, &QQuickItem::heightChanged, this, &MessageBubble::relayout);
      connect(box, &QQuickItem::visibleChanged, this, &MessageBubble::relayout);
    } else {
      box->setProperty("selecting", selecting_);
      box->setProperty("selected", selected_);
      box->setProperty("toggles", selects_);
    }
  }
}

QRectF MessageBubble::messageRect() const
{
  // Without visible content the whole row stands in for the message, so callers still get a usable
  // rectangle.
  if (!content_ || !content_->isVisible())
    return {0, 0, width(), height()};
  return content_->mapRectToItem(this, QRectF(0, 0, content_->width(), content_->height()));
}

void MessageBubble::watchSize(QQuickItem* item)
{
  connect(item, &QQuickItem::widthChanged, this, &MessageBubble::relayout);
  connect(item, &QQuickItem::heightChanged, this, &MessageBubble::relayout);
  connect(item, &QQuickItem::implicitHeightChanged, this, &MessageBubble::relayout);
}

void MessageBubble::relayout()
{
  // Setting sizes and positions below can send the very signals that lead here, so a nested call
  // returns at once.
  if (!row_ || layingOut_)
    return;
  layingOut_ = true;
  qreal height = 0;
  if (shown_ == Shown::system || shown_ == Shown::compact) {
    if (content_) {
      content_->setPosition(QPointF(0, 0));
      height = content_->implicitHeight();
      if (shown_ == Shown::compact)
        content_->setHeight(height);
    }
  } else {
    // The row of the bubbles style: the check box, the bubble, the check box, left to right
    // in both languages (the message inside reads its own way), their bottoms lined up.
    const qreal top = firstInGroup_ ? kTopFirst : kTopLater;
    QQuickItem* line[3] = {leadingBox_, content_, trailingBox_};
    qreal lineWidth = 0;
    qreal lineHeight = 0;
    for (QQuickItem* part : line)
      if (part && part->isVisible()) {
        lineWidth += part->width();
        lineHeight = std::max(lineHeight, part->height());
      }
    // Example: a row 400 wide with an own bubble of 200 and a box of 36 starts at 400 - 12 - 236 =
    // 152, so the box ends at 388, 12 from the edge.
    qreal x = mine_ ? width() - kSide - lineWidth : kSide;
    for (QQuickItem* part : line)
      if (part && part->isVisible()) {
        // Lines up the bottoms: with a bubble 60 high, a box 24 high and a top of 5, the box sits
        // at 5 + 60 - 24 = 41, and the row is 60 + 5 + 1.5 = 66.5 high.
        part->setPosition(QPointF(x, top + lineHeight - part->height()));
        x += part->width();
      }
    height = lineHeight + top + kBelow;
  }
  row_->setSize(QSizeF(width(), height));
  if (wash_)
    wash_->setSize(row_->size());
  setImplicitHeight(height);
  layingOut_ = false;
}

void MessageBubble::geometryChange(const QRectF& now, const QRectF& before)
{
  QQuickItem::geometryChange(now, before);
  // The height follows from relayout() itself, so only a new width calls for another layout.
  if (now.width() == before.width())
    return;
  if (plainItem_)
    plainItem_->setRowWidth(now.width());
  relayout();
}

void MessageBubble::itemChange(ItemChange change, const ItemChangeData& value)
{
  QQuickItem::itemChange(change, value);
  // A disabled row may not see the end of a gesture already begun, so each tracker and the long
  // press timer are reset here.
  if (change == ItemEnabledHasChanged && !value.boolValue) {
    cancelSwipe();
    if (leftTap_)
      leftTap_->cancel();
    if (rightTap_)
      rightTap_->cancel();
    longPress_.stop();
  }
}

// ---- The gestures ----

bool MessageBubble::swipeArmed() const
{
  // Read before each swipe step and at each refresh, so a change of any of these inputs takes
  // effect even during a drag.
  return replies_ && !selecting_ && !wide_ && !data_.deleted && !data_.local;
}

bool MessageBubble::childMouseEventFilter(QQuickItem*, QEvent* event)
{
  if (!event->isPointerEvent())
    return false;
  // The taps are the row's own: a press a part of the row takes is not one of them.
  auto* pointer = static_cast<QPointerEvent*>(event);
  observeDoubleClick(pointer);
  // Returning true keeps the event from the child: once the swipe has taken hold, a button under
  // the pointer no longer gets it.
  return swipe(pointer);
}

void MessageBubble::handle(QPointerEvent* event)
{
  observeDoubleClick(event);
  observeTaps(event);
  swipe(event);
}

void MessageBubble::mousePressEvent(QMouseEvent* event)
{
  // Nothing in the row took the press: the row keeps it to see the rest of the gesture.
  handle(event);
  event->accept();
}

void MessageBubble::mouseMoveEvent(QMouseEvent* event)
{
  handle(event);
}

void MessageBubble::mouseReleaseEvent(QMouseEvent* event)
{
  handle(event);
}

void MessageBubble::mouseUngrabEvent()
{
  // Losing the pointer ends what it began: the row goes back, pending taps are dropped and no long
  // press fires.
  cancelSwipe();
  if (leftTap_)
    leftTap_->cancel();
  if (rightTap_)
    rightTap_->cancel();
  longPress_.stop();
}

void MessageBubble::touchEvent(QTouchEvent* event)
{
  handle(event);
  event->accept();
}

void MessageBubble::touchUngrabEvent()
{
  mouseUngrabEvent();
}

void MessageBubble::observeDoubleClick(QPointerEvent* event)
{
  if (event->pointCount() == 0)
    return;
  // Only the first point counts. Scene positions are used because the event may have been
  // delivered to a child, whose own coordinates differ from the row's.
  const QEventPoint& point = event->point(0);
  const qint64 ms = qint64(event->timestamp());
  // The wide layout reacts to a double click here, the narrow one in tapped(). The two conditions
  // exclude each other on wide_, so one double click does not react twice.
  const bool armed = wide_ && quick_;
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease: {
    if (!chat::fromMouse(event) && event->device())
      return; // made from a touch, which is counted as itself
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonPress)
      doubleClick_.press(point.id(), mouse->buttons(), point.scenePosition(), ms);
    else if (doubleClick_.release(point.id(), point.scenePosition(), ms, armed))
      emit quickReact();
    return;
  }
  case QEvent::TouchBegin:
    doubleClick_.press(point.id(), Qt::LeftButton, point.scenePosition(), ms);
    return;
  case QEvent::TouchEnd:
    if (doubleClick_.release(point.id(), point.scenePosition(), ms, armed))
      emit quickReact();
    return;
  default:
    return;
  }
}

void MessageBubble::observeTaps(QPointerEvent* event)
{
  if (event->pointCount() == 0 || !row_)
    return;
  const QEventPoint& point = event->point(0);
  const QPointF scene = point.scenePosition();
  // Taken in the coordinates of the inner row, which shifts during a swipe, so a position keeps
  // its meaning relative to the bubble.
  const QPointF at = row_->mapFromScene(scene);
  const bool inside = row_->contains(at);
  const bool touch = event->type() == QEvent::TouchBegin || event->type() == QEvent::TouchUpdate ||
                     event->type() == QEvent::TouchEnd;
  bool left = false;
  bool right = false;
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseMove: {
    if (!chat::fromMouse(event) && event->device())
      return; // made from a touch, which is counted as itself
    const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
    // A move event carries no button of its own, so it goes to both trackers.
    left = event->type() == QEvent::MouseMove || button == Qt::LeftButton;
    right = event->type() == QEvent::MouseMove || button == Qt::RightButton;
    break;
  }
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate:
  case QEvent::TouchEnd:
    // A finger is no button: both readings take it.
    left = right = true;
    break;
  case QEvent::TouchCancel:
    if (leftTap_)
      leftTap_->cancel();
    if (rightTap_)
      rightTap_->cancel();
    longPress_.stop();
    return;
  default:
    return;
  }
  // Made at the first event that needs them, so rows never touched hold no trackers. The limits
  // come from the platform's style hints and stay fixed from then on.
  if (!leftTap_) {
    const QStyleHints* hints = QGuiApplication::styleHints();
    const chat::TapLimits limits{.dragThreshold = qreal(hints->startDragDistance()),
                                 .multiTapMs = hints->mouseDoubleClickInterval(),
                                 .mouseTapDistance = qreal(hints->mouseDoubleClickDistance()),
                                 .touchTapDistance = qreal(hints->touchDoubleTapDistance())};
    leftTap_.emplace(limits);
    rightTap_.emplace(limits);
  }
  const int id = point.id();
  const qint64 ms = qint64(event->timestamp());
  switch (point.state()) {
  case QEventPoint::Pressed: {
    bool started = false;
    if (left)
      started = leftTap_->press(id, scene, ms, inside) || started;
    if (right)
      started = rightTap_->press(id, scene, ms, inside) || started;
    if (started) {
      tapAt_ = at;
      // One timer serves both trackers. tapAt_ is kept because a timer event has no position of
      // its own.
      longPress_.start(QGuiApplication::styleHints()->mousePressAndHoldInterval(), this);
    }
    return;
  }
  case QEventPoint::Updated:
  case QEventPoint::Stationary: {
    // Both taps follow the point: neither move is skipped for the other's answer.
    const bool leftHeld = left && leftTap_->move(id, scene, inside);
    const bool rightHeld = right && rightTap_->move(id, scene, inside);
    if (leftHeld || rightHeld)
      tapAt_ = at;
    // Once neither tracker holds a press, for instance after the point moved too far, there is
    // nothing left for a long press to report.
    if (!leftTap_->pressed() && !rightTap_->pressed())
      longPress_.stop();
    return;
  }
  case QEventPoint::Released: {
    // Both releases are read before either is reported, because the handlers of the first may
    // destroy the row and its trackers with it.
    const int leftCount = left ? leftTap_->release(id, scene, ms, inside, touch) : 0;
    const int rightCount = right ? rightTap_->release(id, scene, ms, inside, touch) : 0;
    if (!leftTap_->pressed() && !rightTap_->pressed())
      longPress_.stop();
    QPointer<MessageBubble> alive(this);
    if (leftCount > 0)
      tapped(leftCount, at, true);
    if (alive && rightCount > 0)
      tapped(rightCount, at, false);
    return;
  }
  default:
    return;
  }
}

void MessageBubble::tapped(int count, QPointF at, bool left)
{
  QPointer<MessageBubble> alive(this);
  if (!left) {
    // The right button does one thing, opening the actions, and does nothing while messages are
    // being selected.
    if (!selecting_ && hasActions_)
      emit openActions(at.x(), at.y());
    return;
  }
  // The common bubble's name opens the author, its forwarded line the source, its reply
  // preview the answered message.
  if (PlainBubble* shown = plainItem_) {
    const QPointF in = shown->mapFromItem(row_, at);
    // All three places are tested before the first signal, since a handler may replace or delete
    // the plain item.
    const bool author = shown->authorAt(in);
    const bool forward = actions_ && shown->forwardAt(in);
    const bool parent = opensParent_ && shown->replyAt(in);
    if (author)
      emit authorTap();
    // actions_ is tested again, as the handler of authorTap() may have cleared it.
    if (alive && forward && actions_)
      askForwardSource(actions_, data_.meta.value(u"forwarded_from"_s).toMap());
    if (alive && parent)
      emit openParent();
  }
  if (!alive)
    return;
  // Runs for each tap of a series, so a double tap toggles or retries on its first tap as well as
  // its second.
  if (selecting_)
    emit toggleSelect();
  else if (data_.failed)
    emit retry();
  if (alive && count == 2 && !wide_ && quick_)
    emit quickReact();
}

void MessageBubble::timerEvent(QTimerEvent* event)
{
  if (event->timerId() != longPress_.timerId()) {
    QQuickItem::timerEvent(event);
    return;
  }
  // The timer repeats by itself, so it is stopped before anything else; one press gives at most
  // one long press.
  longPress_.stop();
  const bool left = leftTap_ && leftTap_->hold();
  if (rightTap_)
    rightTap_->hold();
  // The wide layout opens no actions on a long press; there they come from the right button.
  if (left && !selecting_ && !wide_ && hasActions_)
    emit openActions(tapAt_.x(), tapAt_.y());
}

bool MessageBubble::swipe(QPointerEvent* event)
{
  if (!swipeArmed())
    return false;
  using Step = chat::SwipeTracker::Step;
  // Measured against the window's width, or the row's own while it is in no window.
  const Step step = swipe_.handle(event, this, window() ? window()->width() : width());
  if (step == Step::none)
    return false;
  // The row is moved before reply() is sent, so the way back has already begun when a handler
  // runs.
  swipeMoved();
  if (step == Step::answered)
    emit reply();
  return true;
}

void MessageBubble::cancelSwipe()
{
  // Taken before cancel() clears it. refresh() comes here often, and a row at rest should send no
  // offsetChanged() for it.
  const bool was = swipe_.grabbed() || swipe_.drag().offset() != 0;
  swipe_.cancel();
  if (was)
    swipeMoved();
}

void MessageBubble::swipeMoved()
{
  emit offsetChanged();
  // The reply badge exists only while it shows, behind the row at its right end.
  if (swipe_.drag().badgeShown()) {
    if (!badge_) {
      badge_ = makeViewPart(this, kReplyBadge, this);
      if (badge_ && row_)
        badge_->stackBefore(row_);
    }
    // makeViewPart() may give nothing, in which case the swipe goes on without a badge.
    if (badge_) {
      badge_->setScale(swipe_.drag().badgeScale());
      badge_->setOpacity(swipe_.drag().badgeOpacity());
    }
  } else {
    dropItem(badge_);
  }
  const qreal to = swipe_.drag().offset();
  // Dragged, the row follows the pointer at once; released, it eases back (the animation is
  // made on the first release: most rows are never dragged).
  if (swipe_.grabbed() || rowX_ == to) {
    // A new drag can begin while the row still eases back; the animation has to stop or it would
    // pull against the pointer.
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
  back_->stop();
  // Starts from where the row is now, not from where the drag ended, so a return interrupted
  // halfway goes on without a jump.
  back_->setStartValue(rowX_);
  back_->setEndValue(to);
  back_->start();
}

void MessageBubble::setRowX(qreal x)
{
  // The single place that moves the row, for both drag and animation; an unchanged position sends
  // no signal.
  if (rowX_ == x)
    return;
  rowX_ = x;
  if (row_)
    row_->setX(x);
  emit offsetChanged();
}

} // namespace quorel
