#pragma once

// The strip under a playing video story (VideoSeek.qml): it shows how far the video is and
// scrubs it. A touch or drag pauses the viewer and moves the shown point; the video seeks only
// when the finger lifts, and the viewer goes on.
//
//   StoryVideoSeek { id: seek; player: viewer.player; onScrub: (on) => viewer.pause(on) }
//   TapHandler { onPressedChanged: pressed ? seek.begin(x, width) : seek.end() }

#include "features/media/video_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

class StoryVideoSeek : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  /// The video's player (a VideoController); nothing is shown or sought without one.
  Q_PROPERTY(QObject* player READ player WRITE setPlayer NOTIFY changed)
  /// The fraction shown: the scrub's while scrubbing, else the player's position.
  Q_PROPERTY(double fraction READ fraction NOTIFY changed)
  Q_PROPERTY(bool scrubbing READ scrubbing NOTIFY changed)

public:
  using QObject::QObject;

  QObject* player() const { return player_; }
  void setPlayer(QObject* player);
  double fraction() const;
  bool scrubbing() const { return scrub_.has_value(); }

  /// A touch went down (or a drag began) at `x` of the strip's `width`.
  Q_INVOKABLE void begin(double x, double width);
  Q_INVOKABLE void move(double x, double width);
  /// The touch lifted or was cancelled: the video seeks to the scrub, and the viewer goes on.
  Q_INVOKABLE void end();

signals:
  void changed();
  /// True when scrubbing starts, false when it ends.
  void scrub(bool on);

private:
  QPointer<VideoController> player_;
  std::optional<double> scrub_;
};

} // namespace quorel
