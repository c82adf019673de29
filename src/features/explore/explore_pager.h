#pragma once

// The physics of the explore viewer's pager and the window's "comments open" flag.
//
// The pager clamps at both ends (no bounce) and settles on a page with a critically damped
// spring (mass 0.4, stiffness 520): pages snap fast and never overshoot.
//
//   const int page = explorePageTarget(contentY / height, velocity / height, count);
//   ExploreSpring spring{contentY, page * height, velocity};
//   contentY = spring.at(elapsedMs);          // every frame, until spring.done(elapsedMs)
//
// `exploreCommentsOpenProvider` is true while the comments of a viewer's page are open: the
// viewer shrinks to the top of the window and its pages hide their overlay. One per window.

#include "base/scope.h"

#include <QObject>

namespace quorel {

/// A critically damped spring from `from` to `to`, starting at `velocity` (units per second).
struct ExploreSpring
{
  static constexpr double mass = 0.4;
  static constexpr double stiffness = 520.0;

  double from = 0;
  double to = 0;
  double velocity = 0;

  /// 2 × √(mass × stiffness): the damping that just avoids overshoot.
  static double damping();
  /// The position `ms` milliseconds after the start.
  double at(double ms) const;
  /// The velocity (units per second) `ms` milliseconds after the start.
  double velocityAt(double ms) const;
  /// Within half a unit of the target and slower than one unit a second.
  bool done(double ms) const;
};

/// The page a release at `position` (in pages) with `velocity` (pages a second, positive
/// towards later pages) settles on: a flick faster than half a page a second goes on to the
/// next whole page in its direction, else the nearest page; within 0 and `count` − 1.
int explorePageTarget(double position, double velocity, int count);

/// A window's flag: the comments of a viewer's page are open.
class ExploreCommentsOpen : public QObject
{
  Q_OBJECT
public:
  bool value() const { return value_; }
  void set(bool value);

signals:
  void changed();

private:
  bool value_ = false;
};

extern const Provider<ExploreCommentsOpen> exploreCommentsOpenProvider;

} // namespace quorel
