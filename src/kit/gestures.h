#pragma once

// The state behind the kit's pointer gestures, apart from any view: swiping a page back,
// pinch zoom, the guard against stuck pointers, and the fling speed of a drag.

#include <QHash>
#include <QList>
#include <QPointF>

#include <vector>

namespace quorel {

/// The horizontal speed of a drag from its recent positions, in pixels per second.
class VelocityTracker
{
public:
  void reset() { samples_.clear(); }
  void add(qint64 timeMs, qreal x);
  /// The speed over the last 100 ms before the latest sample; 0 when the pointer rested for
  /// more than 40 ms before `releaseMs`, or without two samples.
  qreal velocity(qint64 releaseMs) const;

private:
  struct Sample
  {
    qint64 t;
    qreal x;
  };
  std::vector<Sample> samples_;
};

/// Dragging a page to the right to close it.
///
/// `wholePage`: the chat page of the narrow layout; a rightward drag anywhere on it. Released,
/// it closes on a flick right faster than 600 px/s, or past a third of the width unless flicked
/// back left faster than 300 px/s.
/// `edge`: the transition of every pushed page; a drag that starts within 20 pixels of the
/// left edge (in both reading directions). Released, a flick of at least one page width per
/// second decides by its direction; otherwise it closes past half the width.
class SwipeBackModel
{
public:
  enum class Policy
  {
    wholePage,
    edge
  };
  enum class Release
  {
    close,
    springBack
  };

  static constexpr qreal kEdgeWidth = 20;
  static constexpr qreal kDefaultTouchSlop = 18;
  static constexpr int kShowMs = 320;
  static constexpr int kSpringBackMs = 200;

  explicit SwipeBackModel(Policy policy = Policy::wholePage);

  Policy policy() const { return policy_; }
  /// 0: the page at rest; 1: the page fully off to the right.
  qreal offset() const { return offset_; }
  void setOffset(qreal offset);
  qreal width() const { return width_; }
  void setWidth(qreal width);
  bool dragging() const { return dragging_; }
  bool closing() const { return closing_; }

  /// Whether a drag may start at `x` (the edge policy wants the left edge).
  bool startsAt(qreal x) const;
  /// Whether a drag that has moved `dx` pixels (signed, rightwards positive) wins over the
  /// page's own gestures: only rightward movement past the slop does (1 pixel for a mouse,
  /// else the device's touch slop, 18 when it has none).
  static bool wins(qreal dx, bool mouse, qreal touchSlop = 0);

  /// A drag was accepted; ignored once closing has begun. Returns whether dragging.
  bool start();
  /// Moves the page by `dx` pixels while dragging.
  void update(qreal dx);
  /// The drag ended with a fling speed of `vx` (pixels per second, rightwards positive).
  Release end(qreal vx);
  /// The drag was cancelled: the page springs back.
  void cancel() { dragging_ = false; }
  /// Starts closing; false when closing had already begun.
  bool beginClose();
  /// The closing animation's length from the current offset: (1 - v) * 260 + 40 ms.
  int closeMs() const;

private:
  Policy policy_;
  qreal offset_ = 1;
  qreal width_ = 1;
  bool dragging_ = false;
  bool closing_ = false;
};

/// Two-finger zoom of a picture: scale follows the fingers between 1 and 4, the content pans
/// with their centre, and both spring back when the fingers lift.
class PinchZoomModel
{
public:
  enum class Change
  {
    none,
    zoomStarted,
    zoomEnded
  };
  static constexpr qreal kMaxScale = 4;
  static constexpr int kSpringBackMs = 220;

  Change down(int id, QPointF position);
  /// Returns whether the transform changed.
  bool move(int id, QPointF position);
  Change up(int id);
  /// One step of the spring-back, `t` running from 0 to 1 (eased here).
  void springTo(qreal t);

  qreal scale() const { return scale_; }
  QPointF pan() const { return pan_; }
  QPointF origin() const { return origin_; }
  bool zooming() const { return zooming_; }
  int pointerCount() const { return int(pointers_.size()); }

private:
  struct Pointer
  {
    int id;
    QPointF position;
  };
  qreal distance() const;
  QPointF centre() const;

  std::vector<Pointer> pointers_;
  qreal startDistance_ = 0;
  QPointF startCentre_;
  qreal scale_ = 1;
  QPointF pan_;
  QPointF origin_;
  bool zooming_ = false;
  qreal releaseScale_ = 1;
  QPointF releasePan_;
};

/// The pointers that are down, with the time of their last event. A pointer quiet for more
/// than 10 seconds when another goes down is taken for one whose release never arrived.
class PointerTable
{
public:
  static constexpr qint64 kStaleMs = 10'000;

  /// A pointer went down at `nowMs`: returns the stale pointers to cancel (forgotten here),
  /// then tracks the new one.
  QList<qint64> down(qint64 id, qint64 nowMs);
  void move(qint64 id, qint64 nowMs);
  void up(qint64 id) { remove(id); }
  /// Every tracked pointer, forgotten (the application's lifecycle changed).
  QList<qint64> takeAll();
  bool tracks(qint64 id) const;

private:
  void remove(qint64 id);
  struct Entry
  {
    qint64 id;
    qint64 lastMs;
  };
  std::vector<Entry> entries_;
};

} // namespace quorel
