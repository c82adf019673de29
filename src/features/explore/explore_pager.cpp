/*
 * Computes the pager's motion in closed form: each frame needs only the time since release, so
 * skipped frames add no error.
 */
#include "features/explore/explore_pager.h"

#include <algorithm>
#include <cmath>

namespace quorel {

namespace {

/// √(stiffness / mass): the spring's natural frequency, per second.
double explorePagerOmega()
{
  return std::sqrt(ExploreSpring::stiffness / ExploreSpring::mass);
}

} // namespace

double ExploreSpring::damping()
{
  return 2.0 * std::sqrt(mass * stiffness);
}

double ExploreSpring::at(double ms) const
{
  // Critical damping: x(t) = (x0 + (v0 + ωx0)t)e^(−ωt), x being the distance from the target.
  const double t = std::max(0.0, ms) / 1000.0;
  const double w = explorePagerOmega();
  const double x0 = from - to;
  return to + (x0 + (velocity + w * x0) * t) * std::exp(-w * t);
}

// The derivative of at(): with b = velocity + ωx0, time 0 gives b − ωx0, the starting velocity
// again.
double ExploreSpring::velocityAt(double ms) const
{
  const double t = std::max(0.0, ms) / 1000.0;
  const double w = explorePagerOmega();
  const double x0 = from - to;
  const double b = velocity + w * x0;
  return (b - w * (x0 + b * t)) * std::exp(-w * t);
}

// Both tests are needed: a spring released close to its target may still be moving fast.
bool ExploreSpring::done(double ms) const
{
  return std::abs(at(ms) - to) < 0.5 && std::abs(velocityAt(ms)) < 1.0;
}

// At position 2.3 a velocity of 0.8 gives page 3, −0.8 gives 2, and 0 rounds to 2. The early
// return keeps the clamp's upper bound from falling below 0.
int explorePageTarget(double position, double velocity, int count)
{
  if (count <= 0)
    return 0;
  double page = std::round(position);
  if (velocity > 0.5)
    page = std::floor(position) + 1;
  else if (velocity < -0.5)
    page = std::ceil(position) - 1;
  return int(std::clamp(page, 0.0, double(count - 1)));
}

void ExploreCommentsOpen::set(bool value)
{
  if (value_ == value)
    return;
  value_ = value;
  emit changed();
}

const Provider<ExploreCommentsOpen> exploreCommentsOpenProvider{
    [](Scope&) { return std::make_unique<ExploreCommentsOpen>(); }, "exploreCommentsOpen"};

} // namespace quorel
