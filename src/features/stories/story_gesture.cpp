/*
 * Turns pointer presses, moves and releases on a text into taps or into steps of moving, scaling
 * and turning. The pointers are kept in the order they came down; their centre gives the movement,
 * their mean distance from it the scale, and the line through the first two the turn. Every change
 * in the set of pointers during a gesture takes new baselines through rebase(), and moves are then
 * measured against those. Trackpad pinches keep their own running scale and turn but share the
 * last focal point with the pointers.
 */
#include "features/stories/story_gesture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorel {

namespace {

qreal distance(QPointF a, QPointF b)
{
  return std::hypot(a.x() - b.x(), a.y() - b.y());
}

/// `a` brought within a half turn either way.
qreal wrapped(qreal a)
{
  constexpr qreal pi = std::numbers::pi;
  // Without this a turn from 170° to -170° would read as -340° instead of 20°.
  a = std::remainder(a, 2 * pi);
  return a;
}

} // namespace

QPointF StoryTextGesture::focal() const
{
  if (pointers_.empty())
    return lastFocal_;
  QPointF sum;
  for (const Pointer& p : pointers_)
    sum += p.position;
  return sum / qreal(pointers_.size());
}

// The mean distance of the pointers from their centre, 50 for two pointers 100 apart; 0 with fewer
// than two, which advance() takes as no scaling.
qreal StoryTextGesture::span() const
{
  if (pointers_.size() < 2)
    return 0;
  const QPointF centre = focal();
  qreal sum = 0;
  for (const Pointer& p : pointers_)
    sum += distance(p.position, centre);
  return sum / qreal(pointers_.size());
}

std::optional<qreal> StoryTextGesture::angle() const
{
  if (pointers_.size() < 2)
    return std::nullopt;
  const QPointF d = pointers_[1].position - pointers_[0].position;
  return std::atan2(d.y(), d.x());
}

void StoryTextGesture::rebase()
{
  // These baselines belong together: refreshing only some of them would make the next update jump
  // in scale, turn or position.
  startSpan_ = span();
  lastAngle_ = angle();
  rotation_ = 0;
  lastFocal_ = focal();
}

StoryTextGesture::Update StoryTextGesture::advance(QPointF delta)
{
  const std::optional<qreal> now = angle();
  if (now && lastAngle_)
    rotation_ += wrapped(*now - *lastAngle_);
  lastAngle_ = now;
  return Update{delta, startSpan_ > 0 ? span() / startSpan_ : 1, rotation_};
}

StoryTextGesture::Step StoryTextGesture::down(int id, QPointF position)
{
  const auto known = std::find_if(pointers_.begin(), pointers_.end(),
                                  [id](const Pointer& p) { return p.id == id; });
  // A pointer id that is already down only has its position replaced, so it is not counted twice.
  if (known != pointers_.end())
    known->position = position;
  else
    pointers_.push_back({id, position});
  if (pointers_.size() == 1) {
    started_ = false;
    tapPossible_ = options_.taps;
    pressFocal_ = position;
    rebase();
    return {};
  }
  // A second pointer: no tap any more; the gesture starts (again) from here.
  tapPossible_ = false;
  if (!options_.transforms)
    return {};
  started_ = true;
  rebase();
  return Step{.started = true, .update = std::nullopt};
}

StoryTextGesture::Step StoryTextGesture::move(int id, QPointF position)
{
  const auto pointer = std::find_if(pointers_.begin(), pointers_.end(),
                                    [id](const Pointer& p) { return p.id == id; });
  if (pointer == pointers_.end())
    return {};
  pointer->position = position;
  if (started_) {
    const QPointF now = focal();
    const QPointF delta = now - lastFocal_;
    lastFocal_ = now;
    return Step{.update = advance(delta)};
  }
  const bool moved = distance(focal(), pressFocal_) > options_.slop ||
                     std::abs(span() - startSpan_) > options_.slop;
  if (!moved)
    return {};
  tapPossible_ = false;
  if (!options_.transforms)
    return {};
  // Scale and turn run from here; the text follows the pointer from where it was pressed.
  started_ = true;
  // The first update is measured from the press, so the text catches up with the slop: pressed at
  // x 100 and now at 112, it moves by 12. rebase() then makes 112 the point the next move is
  // measured from.
  const QPointF now = focal();
  rebase();
  return Step{.started = true, .update = Update{now - pressFocal_, 1, 0}};
}

StoryTextGesture::Step StoryTextGesture::up(int id, QPointF position)
{
  const auto pointer = std::find_if(pointers_.begin(), pointers_.end(),
                                    [id](const Pointer& p) { return p.id == id; });
  if (pointer == pointers_.end())
    return {};
  pointer->position = position;
  const bool lastOne = pointers_.size() == 1;
  // Measured before the pointer is erased, while its release position still counts in the centre.
  const bool stayed = distance(focal(), pressFocal_) <= options_.slop;
  pointers_.erase(pointer);
  if (!started_) {
    const bool tap = lastOne && tapPossible_ && stayed;
    tapPossible_ = false;
    Step step;
    step.tapped = tap;
    return step;
  }
  if (pointers_.empty()) {
    started_ = false;
    return {};
  }
  // With pointers at x 0 and 100 the centre is 50; lifting the second puts it at 0. Without new
  // baselines the next move would shift the text by -50.
  rebase();
  return Step{.started = true, .update = std::nullopt};
}

void StoryTextGesture::cancel()
{
  pointers_.clear();
  started_ = false;
  tapPossible_ = false;
  pinching_ = false;
}

StoryTextGesture::Step StoryTextGesture::pinchBegin(QPointF position)
{
  if (!options_.transforms)
    return {};
  tapPossible_ = false;
  pinching_ = true;
  pinchScale_ = 1;
  pinchRotation_ = 0;
  lastFocal_ = position;
  return Step{.started = true, .update = std::nullopt};
}

StoryTextGesture::Step StoryTextGesture::pinchZoom(qreal delta, QPointF position)
{
  Step step;
  // A zoom that comes without a begin starts the pinch itself, and its step then holds both the
  // start and the update. With transforms off, pinching_ stays false and nothing is reported.
  if (!pinching_) {
    step = pinchBegin(position);
    if (!pinching_)
      return step;
  }
  // Steps multiply, so two of 0.1 give 1.21. A delta of -1 or less would make the scale zero or
  // negative and is ignored.
  if (std::isfinite(delta) && delta > -1)
    pinchScale_ = std::clamp(pinchScale_ * (1 + delta), 1e-3, 1e3);
  step.update = Update{position - lastFocal_, pinchScale_, pinchRotation_};
  lastFocal_ = position;
  return step;
}

StoryTextGesture::Step StoryTextGesture::pinchRotate(qreal degrees, QPointF position)
{
  Step step;
  if (!pinching_) {
    step = pinchBegin(position);
    if (!pinching_)
      return step;
  }
  if (std::isfinite(degrees))
    pinchRotation_ += wrapped(degrees * std::numbers::pi / 180);
  step.update = Update{position - lastFocal_, pinchScale_, pinchRotation_};
  lastFocal_ = position;
  return step;
}

void StoryTextGesture::pinchEnd()
{
  pinching_ = false;
}

} // namespace quorel
