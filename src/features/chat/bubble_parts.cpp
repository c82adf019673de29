/*
 * Holds the small rules and gesture recognisers behind a message row. The free functions decide on
 * previews, marks and comments from plain values. The recognisers are state machines fed with
 * press, move and release: one follows a sideways drag and passes its movement to the reply
 * offset, the others tell double clicks and tap series apart from drags and long presses. Times
 * and positions come in from outside, so they need no clock of their own.
 */
#include "features/chat/bubble_parts.h"

#include "features/chat/bubble_data.h"
#include "text/message_markup.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineF>
#include <QPointerEvent>
#include <QPointingDevice>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel::chat {

// Tries the sources in order: an empty map gives an ellipsis, a deleted message the given text,
// then the body, then the first attachment's name. Attachments that are not a JSON array, or an
// empty one, give an empty string.
QString quotePreview(const QVariantMap& parent, const QString& deletedText)
{
  if (parent.isEmpty())
    return u"…"_s;
  if (parent.value(u"deleted"_s).toBool())
    return deletedText;
  const QString body = parent.value(u"body"_s).toString();
  // A sealed body is opened by its own view, never shown as it is stored.
  if (isSealedBody(body))
    return {};
  if (!body.isEmpty())
    return text::plainText(body);
  const QJsonDocument files =
      QJsonDocument::fromJson(parent.value(u"attachments"_s).toString().toUtf8());
  if (files.isArray() && !files.array().isEmpty())
    return u"📎 "_s + files.array().first().toObject().value("name").toString();
  return {};
}

// Existing comments keep the entry visible after commenting is switched off.
bool commentsShown(const QString& roomType, const QString& kind, bool deleted, qint64 seq,
                   bool commentsEnabled, qint64 comments)
{
  return roomType == u"channel" && kind == u"text" && !deleted && seq >= 1 &&
         (commentsEnabled || comments >= 1);
}

// A substring search instead of a JSON parse, cheap enough to run for each bubble. It may say yes
// when the words merely occur in some other value; deriveBubble() then just falls back to the
// sections.
bool mayHaveKeyboard(const QString& meta, bool deleted)
{
  return !deleted && (meta.contains(u"inline_keyboard") || meta.contains(u"\"invoice\""));
}

DeliveryMark deliveryMark(bool mine, int state, bool local, bool read)
{
  if (!mine)
    return DeliveryMark::none;
  // Failure is tested before local, since a message that failed to send may also still be local
  // and would otherwise show the clock.
  if (state == 2)
    return DeliveryMark::failed;
  if (local)
    return DeliveryMark::clock;
  return read ? DeliveryMark::read : DeliveryMark::sent;
}

bool SwipeReply::claims(qreal dx, bool mouse, qreal touchSlop)
{
  // The mouse ignores the slop passed in. With a touch slop of 10, a dx of -11 claims the drag,
  // while -10 or any move to the right does not.
  const qreal slop = mouse ? 1 : (touchSlop > 0 ? touchSlop : kDefaultTouchSlop);
  return -dx > slop;
}

void SwipeReply::start(qreal x, qreal windowWidth)
{
  // A drag begun within kEdge of either side of the window stays inactive, and update() then
  // leaves its offset at 0.
  active_ = x > kEdge && x < windowWidth - kEdge;
}

void SwipeReply::update(qreal dx)
{
  // Takes the step since the last call, not the total. As the sum itself is clamped, turning back
  // after pulling past the limit moves the row at once.
  if (active_)
    offset_ = std::clamp(offset_ + dx, -kMaxOffset, 0.0);
}

bool SwipeReply::end()
{
  // Read before the reset below, which readies the object for the next drag.
  const bool reply = -offset_ >= kReplyAt;
  offset_ = 0;
  active_ = false;
  return reply;
}

void SwipeReply::cancel()
{
  offset_ = 0;
  active_ = false;
}

qreal SwipeReply::badgeScale() const
{
  return std::clamp(-offset_ / kReplyAt, 0.5, 1.0);
}

qreal SwipeReply::badgeOpacity() const
{
  return std::clamp(-offset_ / kReplyAt, 0.0, 1.0);
}

bool fromMouse(const QPointerEvent* event)
{
  return event->device() && event->device()->type() == QInputDevice::DeviceType::Mouse;
}

// Follows the first point of the event from press to release. Until the drag is claimed it only
// watches, so the list and the children keep receiving their events; from the claim on, the
// grabber holds the point exclusively.
SwipeTracker::Step SwipeTracker::handle(QPointerEvent* event, QObject* grabber, qreal windowWidth)
{
  if (event->pointCount() == 0)
    return Step::none;
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseMove:
  case QEvent::MouseButtonRelease:
    // A touch that a child only takes as mouse events arrives twice: the touch counts.
    if (!fromMouse(event) && event->device())
      return Step::none;
    break;
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate:
  case QEvent::TouchEnd:
    break;
  default:
    return Step::none;
  }
  const QEventPoint& point = event->point(0);
  switch (point.state()) {
  case QEventPoint::Pressed:
    // A press during a claimed drag must not replace its start point.
    if (grabbed_)
      return Step::none;
    tracking_ = true;
    pointId_ = point.id();
    pressScene_ = point.scenePosition();
    lastX_ = pressScene_.x();
    return Step::none;
  case QEventPoint::Updated: {
    if (!tracking_ || point.id() != pointId_)
      return Step::none;
    const qreal x = point.scenePosition().x();
    Step step = Step::moved;
    if (!grabbed_) {
      const qreal dx = x - pressScene_.x();
      const qreal dy = std::abs(point.scenePosition().y() - pressScene_.y());
      // Moving by (-3, 5) gives the gesture up until the next press; (-5, 3) keeps it open. The
      // minimum of 1 keeps a tiny jitter from deciding.
      if (dy > std::abs(dx) && dy > 1) {
        tracking_ = false; // a vertical drag belongs to the list
        return Step::none;
      }
      const bool mouse = fromMouse(event);
      const qreal slop = mouse ? 0 : qreal(QGuiApplication::styleHints()->startDragDistance());
      if (!SwipeReply::claims(dx, mouse, slop))
        return Step::none;
      grabbed_ = true;
      event->setExclusiveGrabber(point, grabber);
      drag_.start(pressScene_.x(), windowWidth);
      // Back to the press position, so the update below covers the whole way: pressed at 300 and
      // claimed at 288, the first step is -12 and the row catches up with the finger.
      lastX_ = pressScene_.x();
      step = Step::claimed;
    }
    drag_.update(x - lastX_);
    lastX_ = x;
    return step;
  }
  case QEventPoint::Released:
    if (!tracking_ || point.id() != pointId_)
      return Step::none;
    tracking_ = false;
    // An unclaimed release is an ordinary click or tap and is left to others.
    if (!grabbed_)
      return Step::none;
    grabbed_ = false;
    return drag_.end() ? Step::answered : Step::released;
  default:
    return Step::none;
  }
}

void SwipeTracker::cancel()
{
  tracking_ = false;
  grabbed_ = false;
  drag_.cancel();
}

void DoubleClick::press(int id, Qt::MouseButtons buttons, QPointF position, qint64 ms)
{
  // Compares the whole button set: a left press while another button is held does not count.
  if (buttons == Qt::LeftButton)
    lastDown_ = Point{id, position, ms};
  else
    lastDown_.reset();
}

bool DoubleClick::release(int id, QPointF position, qint64 ms, bool hasAction)
{
  // Both memories are emptied before any check, so every early return below also breaks the pair.
  const std::optional<Point> down = std::exchange(lastDown_, std::nullopt);
  const std::optional<Point> up = std::exchange(lastUp_, std::nullopt);
  if (!hasAction || !down || down->id != id)
    return false;
  if (QLineF(down->position, position).length() > kClickSlop)
    return false; // a drag: any earlier click is forgotten too
  if (up && ms - up->ms < kIntervalMs && QLineF(up->position, position).length() < kDistance)
    return true; // nothing remembered: a third click starts a new pair
  lastUp_ = Point{id, position, ms};
  return false;
}

bool RowTap::press(int id, QPointF scene, qint64 ms, bool inside)
{
  // A second finger is turned away while the first is down, so one press is followed at a time.
  if (pressed_ || !inside)
    return false;
  pressed_ = true;
  held_ = false;
  id_ = id;
  pressAt_ = scene;
  pressMs_ = ms;
  return true;
}

bool RowTap::move(int id, QPointF scene, bool inside)
{
  // Another pointer's move changes nothing and just reports whether the press still stands.
  if (!pressed_ || id != id_)
    return pressed_;
  const QPointF d = scene - pressAt_;
  // Each axis is measured by itself, so a diagonal move may go a little further than the
  // threshold.
  if (!inside || std::abs(d.x()) > limits_.dragThreshold || std::abs(d.y()) > limits_.dragThreshold)
    cancel();
  return pressed_;
}

bool RowTap::hold()
{
  // True once per press at most. The press stays open, and release() rejects it by its duration.
  if (!pressed_ || held_)
    return false;
  held_ = true;
  return true;
}

int RowTap::release(int id, QPointF scene, qint64 ms, bool inside, bool touch)
{
  if (!pressed_ || id != id_)
    return 0;
  pressed_ = false;
  // Returns before the tap memory is touched, so a long press neither counts as a tap nor resets
  // the series.
  if (!inside || ms - pressMs_ >= limits_.longPressMs)
    return 0;
  const qreal distance = touch ? limits_.touchTapDistance : limits_.mouseTapDistance;
  const QPointF d = scene - lastTapAt_;
  // Time runs from release to release, and distances are compared squared to spare the root. Three
  // quick taps on one spot return 1, 2 and 3; one too late or too far off starts again at 1.
  const bool onFromLast = lastTapMs_ && ms - *lastTapMs_ < limits_.multiTapMs &&
                          d.x() * d.x() + d.y() * d.y() < distance * distance;
  count_ = onFromLast ? count_ + 1 : 1;
  lastTapMs_ = ms;
  lastTapAt_ = scene;
  return count_;
}

// Leaves the last tap and its count alone, so only the current press is dropped.
void RowTap::cancel()
{
  pressed_ = false;
  held_ = false;
}

} // namespace quorel::chat
