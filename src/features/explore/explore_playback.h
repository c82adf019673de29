#pragma once

// What every explore video of a window shares: the mute flag and the playback speed. Both
// live in memory for the window's life (never saved); a change of the speed reaches every
// player at once, the mute flag only the players that start after it.
//
//   ExplorePlayback& playback = scope.read(explorePlaybackProvider);
//   playback.setSpeed(nextExploreSpeed(playback.speed()));   // 1 → 1.5 → 2 → 0.5 → 1
//   exploreSpeedLabel(1.5);                                 // "1.5×"

#include "base/scope.h"

#include <QObject>
#include <QString>

namespace quorel {

class ExplorePlayback : public QObject
{
  Q_OBJECT
public:
  /// Videos that start playing begin without sound.
  bool muted() const { return muted_; }
  void setMuted(bool muted);
  /// The speed of every explore video: one of 1, 1.5, 2 and 0.5.
  double speed() const { return speed_; }
  void setSpeed(double speed);

signals:
  void mutedChanged();
  void speedChanged();

private:
  bool muted_ = false;
  double speed_ = 1;
};

/// The speed after `speed` in the cycle 1, 1.5, 2, 0.5; any other value goes to 1.
double nextExploreSpeed(double speed);
/// The speed and "×": "1×", "2×", "1.5×", "0.5×" (Latin digits, decimals only when needed).
QString exploreSpeedLabel(double speed);
/// Whether a video of `aspect` (width / height) covers its area rather than showing whole: a
/// portrait or square video, in an area taller than 60 % of the window's height.
bool exploreVideoCovers(double aspect, double areaHeight, double windowHeight);

/// The window's explore playback settings.
extern const Provider<ExplorePlayback> explorePlaybackProvider;

} // namespace quorel
