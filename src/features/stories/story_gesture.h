#pragma once

// What the pointers on one text box of a slide mean, apart from any view: a tap, or a gesture
// that moves, scales and turns the text (one pointer drags; two pointers, or a trackpad's pinch
// and rotation, also scale and turn).
//
//   StoryTextGesture gesture({.slop = 10, .taps = true, .transforms = true});
//   const auto step = gesture.move(id, framePoint);
//   if (step.started) ...                        // a gesture begins on this text
//   if (step.update) apply(step.update->focalDelta, step.update->scale, step.update->rotation);
//
// Positions are in frame pixels. A gesture starts once the pointers' centre has moved past the
// slop or their spread has changed by more than it, or at once when a second pointer comes or
// a trackpad pinch begins; its scale and rotation run from where it started. When a pointer
// comes or goes while it runs, it starts again from there (reported as a new start), so the
// text never jumps. The end of a gesture reports nothing. Without `transforms` no gesture is
// recognised at all; without `taps` no tap is.

#include <QPointF>

#include <optional>
#include <vector>

namespace quorel {

class StoryTextGesture
{
public:
  struct Options
  {
    /// How far the pointers may move before a press stops being a tap and starts a gesture.
    qreal slop = 10;
    bool taps = false;
    bool transforms = false;
  };
  struct Update
  {
    /// The focal point's movement since the last update (since the press for the first).
    QPointF focalDelta;
    /// Since the gesture started.
    qreal scale = 1;
    /// Since the gesture started, in radians, positive clockwise.
    qreal rotation = 0;
  };
  struct Step
  {
    bool tapped = false;
    bool started = false;
    std::optional<Update> update;
  };

  explicit StoryTextGesture(Options options)
      : options_(options)
  {}

  const Options& options() const { return options_; }
  bool active() const { return started_; }
  int pointerCount() const { return int(pointers_.size()); }

  Step down(int id, QPointF position);
  Step move(int id, QPointF position);
  Step up(int id, QPointF position);
  /// The pointers were taken away (another item grabbed them): nothing more is reported.
  void cancel();

  /// A trackpad pinch at `position`.
  Step pinchBegin(QPointF position);
  /// The pinch zoomed by `delta` (0.1: ten per cent larger than the step before).
  Step pinchZoom(qreal delta, QPointF position);
  /// The pinch turned by `degrees`, positive clockwise.
  Step pinchRotate(qreal degrees, QPointF position);
  void pinchEnd();

private:
  struct Pointer
  {
    int id;
    QPointF position;
  };
  QPointF focal() const;
  qreal span() const;
  /// The angle of the line through the first two pointers.
  std::optional<qreal> angle() const;
  /// Takes the pointers as they are now as the gesture's start.
  void rebase();
  /// The update for the pointers as they are now (the turn followed from the last one).
  Update advance(QPointF delta);

  Options options_;
  std::vector<Pointer> pointers_;
  QPointF pressFocal_;
  QPointF lastFocal_;
  qreal startSpan_ = 0;
  std::optional<qreal> lastAngle_;
  /// The turn since the start, followed across the half turn.
  qreal rotation_ = 0;
  bool started_ = false;
  bool tapPossible_ = false;
  bool pinching_ = false;
  qreal pinchScale_ = 1;
  qreal pinchRotation_ = 0;
};

} // namespace quorel
