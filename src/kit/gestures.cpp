/*
 * Turns pointer events, handed in as plain numbers and points, into decisions a view can act on;
 * times come from the caller, as no clock is read here. The swipe model expects start, then
 * update, then end with a fling speed, and weighs that speed against how far the page has moved.
 * The pinch model derives scale and pan from two held pointers and remembers both at release,
 * where springTo takes over. The pointer table compares event times to find pointers that went
 * quiet.
 */
#include "kit/gestures.h"

#include <QEasingCurve>
#include <QLineF>

#include <algorithm>
#include <cmath>

namespace quorel {

void VelocityTracker::add(qint64 timeMs, qreal x)
{
  samples_.push_back({timeMs, x});
  // Only the last 100 ms matter; keep a few more for safety.
  while (samples_.size() > 2 && samples_.back().t - samples_.front().t > 200)
    samples_.erase(samples_.begin());
}

qreal VelocityTracker::velocity(qint64 releaseMs) const
{
  if (samples_.size() < 2)
    return 0;
  const Sample& last = samples_.back();
  // Resting before the release cancels the fling: a gap of 40 ms still counts, 41 ms gives 0.
  if (releaseMs - last.t > 40)
    return 0;
  const Sample* first = &last;
  // Walks back from the newest sample to the oldest within 100 ms of it. With x = 0, 10 and 45 at
  // 0, 50 and 120 ms, the first is too old, so the speed is 35 px over 70 ms, or 500 px/s.
  for (auto it = samples_.rbegin(); it != samples_.rend(); ++it) {
    if (last.t - it->t > 100)
      break;
    first = &*it;
  }
  const qint64 dt = last.t - first->t;
  // Also covers the case where only the newest sample is recent enough, which would divide by
  // zero.
  if (dt <= 0)
    return 0;
  return (last.x - first->x) * 1000.0 / qreal(dt);
}

SwipeBackModel::SwipeBackModel(Policy policy)
    : policy_(policy)
{
  // A whole page model keeps the initial 1, fully off to the right, while an edge model begins at
  // rest.
  if (policy_ == Policy::edge)
    offset_ = 0;
}

void SwipeBackModel::setOffset(qreal offset)
{
  offset_ = std::clamp<qreal>(offset, 0, 1);
}

void SwipeBackModel::setWidth(qreal width)
{
  // Never zero, because update divides by it.
  width_ = width > 0 ? width : 1;
}

bool SwipeBackModel::startsAt(qreal x) const
{
  return policy_ == Policy::wholePage || x <= kEdgeWidth;
}

bool SwipeBackModel::wins(qreal dx, bool mouse, qreal touchSlop)
{
  const qreal slop = mouse ? 1.0 : (touchSlop > 0 ? touchSlop : kDefaultTouchSlop);
  return dx > slop;
}

bool SwipeBackModel::start()
{
  dragging_ = !closing_;
  return dragging_;
}

void SwipeBackModel::update(qreal dx)
{
  if (!dragging_)
    return;
  // dx is the step since the previous update, not the total: on a page 400 wide, two steps of 40
  // move the offset from 0 to 0.2.
  setOffset(offset_ + dx / width_);
}

SwipeBackModel::Release SwipeBackModel::end(qreal vx)
{
  dragging_ = false;
  bool close = false;
  if (policy_ == Policy::wholePage) {
    // At offset 0.4, a release at -200 closes and one at -300 springs back; at 0.1 only a speed
    // above 600 closes.
    close = vx > 600 || (offset_ > 0.33 && vx > -300);
  } else if (std::abs(vx) >= width_) {
    // On a page 400 wide, 400 px/s closes from any offset, and -400 springs back even from 0.9.
    close = vx > 0;
  } else {
    close = offset_ > 0.5;
  }
  return close ? Release::close : Release::springBack;
}

bool SwipeBackModel::beginClose()
{
  if (closing_)
    return false;
  closing_ = true;
  dragging_ = false;
  return true;
}

int SwipeBackModel::closeMs() const
{
  // Less distance left takes less time: 300 ms from offset 0, 170 ms from 0.5.
  return int(std::lround((1 - offset_) * 260)) + 40;
}

PinchZoomModel::Change PinchZoomModel::down(int id, QPointF position)
{
  for (Pointer& p : pointers_) {
    if (p.id == id) {
      p.position = position;
      return Change::none;
    }
  }
  pointers_.push_back({id, position});
  if (pointers_.size() != 2)
    return Change::none;
  // At least 1, so that two fingers on one spot do not make move divide by zero.
  startDistance_ = std::max<qreal>(distance(), 1);
  startCentre_ = centre();
  origin_ = startCentre_;
  zooming_ = true;
  return Change::zoomStarted;
}

bool PinchZoomModel::move(int id, QPointF position)
{
  auto it = std::find_if(pointers_.begin(), pointers_.end(),
                         [id](const Pointer& p) { return p.id == id; });
  if (it == pointers_.end())
    return false;
  it->position = position;
  if (!zooming_ || pointers_.size() < 2)
    return false;
  // Fingers that start 100 apart give 2.5 at a distance of 250, stop at 4 from 400 on, and stay at
  // 1 when pinched closer.
  scale_ = std::clamp<qreal>(distance() / startDistance_, 1, kMaxScale);
  pan_ = centre() - startCentre_;
  return true;
}

PinchZoomModel::Change PinchZoomModel::up(int id)
{
  std::erase_if(pointers_, [id](const Pointer& p) { return p.id == id; });
  if (!zooming_ || pointers_.size() >= 2)
    return Change::none;
  zooming_ = false;
  releaseScale_ = scale_;
  releasePan_ = pan_;
  return Change::zoomEnded;
}

void PinchZoomModel::springTo(qreal t)
{
  const qreal eased =
      QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::clamp<qreal>(t, 0, 1));
  // Halfway through, OutCubic has reached 0.875, so a release scale of 3 is already down to 1.25.
  scale_ = releaseScale_ + (1 - releaseScale_) * eased;
  pan_ = releasePan_ * (1 - eased);
}

qreal PinchZoomModel::distance() const
{
  return QLineF(pointers_[0].position, pointers_[1].position).length();
}

QPointF PinchZoomModel::centre() const
{
  return (pointers_[0].position + pointers_[1].position) / 2;
}

QList<qint64> PointerTable::down(qint64 id, qint64 nowMs)
{
  QList<qint64> stale;
  for (const Entry& e : entries_) {
    if (nowMs - e.lastMs > kStaleMs)
      stale.append(e.id);
  }
  // Removed in a second pass, since remove erases from the vector the loop above walks.
  for (qint64 s : stale)
    remove(s);
  // An id that goes down again replaces its old entry, so ids stay unique.
  remove(id);
  entries_.push_back({id, nowMs});
  return stale;
}

void PointerTable::move(qint64 id, qint64 nowMs)
{
  for (Entry& e : entries_) {
    if (e.id == id)
      e.lastMs = nowMs;
  }
}

QList<qint64> PointerTable::takeAll()
{
  QList<qint64> all;
  for (const Entry& e : entries_)
    all.append(e.id);
  entries_.clear();
  return all;
}

bool PointerTable::tracks(qint64 id) const
{
  return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
}

void PointerTable::remove(qint64 id)
{
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

} // namespace quorel
