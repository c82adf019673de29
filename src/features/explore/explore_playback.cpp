/*
 * Holds a window's mute flag and speed, signalling only real changes, with the rules for speed
 * steps, labels and video fit.
 */
#include "features/explore/explore_playback.h"

#include <array>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

constexpr std::array<double, 4> exploreSpeedCycle{1.0, 1.5, 2.0, 0.5};

} // namespace

void ExplorePlayback::setMuted(bool muted)
{
  if (muted_ == muted)
    return;
  muted_ = muted;
  emit mutedChanged();
}

// Written as a negated test so that NaN is refused along with zero and negative speeds.
void ExplorePlayback::setSpeed(double speed)
{
  if (speed_ == speed || !(speed > 0))
    return;
  speed_ = speed;
  emit speedChanged();
}

// Exact comparison works because all four speeds are exact in binary; the modulo takes 0.5 back to
// 1.
double nextExploreSpeed(double speed)
{
  for (std::size_t i = 0; i < exploreSpeedCycle.size(); ++i)
    if (exploreSpeedCycle[i] == speed)
      return exploreSpeedCycle[(i + 1) % exploreSpeedCycle.size()];
  return 1.0;
}

QString exploreSpeedLabel(double speed)
{
  // 'g' writes a whole number without decimals and the others with as many as they need.
  return QString::number(speed, 'g', 4) + u"×"_s;
}

// In a window 1000 high, a 0.5625 video covers an area of 700 but not one of 600.
bool exploreVideoCovers(double aspect, double areaHeight, double windowHeight)
{
  return aspect > 0 && aspect <= 1 && areaHeight > 0.6 * windowHeight;
}

const Provider<ExplorePlayback> explorePlaybackProvider{
    [](Scope&) { return std::make_unique<ExplorePlayback>(); }, "explorePlayback"};

} // namespace quorel
