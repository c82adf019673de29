#pragma once

// One video of the media viewer: its player, opened when the page is made, plays at once when
// it becomes ready while its page is current; clicks, the Space key (current page only) and
// the control bar play and pause it. Playing takes the window's media focus, so whatever else
// sounded stops, and another player taking the focus pauses this one. Leaving the current page
// pauses it; the page's end stops and frees the player.
//
//   VideoPage page(focus, space, factory.make(url), item);
//   page.setActive(true);
//   page.start();

#include "audio/media_focus.h"
#include "features/media/media_item.h"
#include "features/media/space_toggle.h"
#include "features/media/video_controller.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace quorel {

class VideoPage : public QObject
{
  Q_OBJECT
  Q_PROPERTY(bool ready READ ready NOTIFY changed)
  Q_PROPERTY(bool failed READ failed NOTIFY changed)
  Q_PROPERTY(bool playing READ playing NOTIFY changed)
  Q_PROPERTY(bool muted READ muted NOTIFY changed)
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
  /// Width / height of the box the video is laid out in.
  Q_PROPERTY(double ratio READ ratio NOTIFY changed)
  Q_PROPERTY(double position READ positionMs NOTIFY changed)
  Q_PROPERTY(double duration READ durationMs NOTIFY changed)
  Q_PROPERTY(double buffered READ bufferedMs NOTIFY changed)
  Q_PROPERTY(QString positionText READ positionText NOTIFY changed)
  Q_PROPERTY(QString durationText READ durationText NOTIFY changed)

public:
  explicit VideoPage(QObject* parent = nullptr);
  /// Disposal: the Space slot and the media focus are let go, the player stopped and freed.
  ~VideoPage() override;

  /// The window's services and the video; before start().
  void setUp(MediaFocus* focus, SpaceToggle* space, std::unique_ptr<VideoController> controller,
             MediaItem item);
  /// Opens the player and takes the Space slot when current.
  void start();

  bool ready() const { return ready_; }
  bool failed() const { return failed_; }
  bool playing() const;
  bool muted() const;
  bool active() const { return active_; }
  void setActive(bool active);
  double ratio() const;
  double positionMs() const;
  double durationMs() const;
  double bufferedMs() const;
  QString positionText() const;
  QString durationText() const;
  VideoController* controller() const { return controller_.get(); }

  /// Play or pause; nothing until ready.
  Q_INVOKABLE void toggle();
  Q_INVOKABLE void play();
  /// Pause when playing; the action other players call when they take the focus.
  Q_INVOKABLE void pause();
  Q_INVOKABLE void seek(double ms);
  /// Mute (volume 0) or unmute (volume 1).
  Q_INVOKABLE void toggleMute();
  Q_INVOKABLE void setVideoOutput(QObject* output);

signals:
  void changed();
  void activeChanged();

private:
  void startFailed();

  MediaFocus* focus_ = nullptr;
  SpaceToggle* space_ = nullptr;
  std::unique_ptr<VideoController> controller_;
  /// Where the picture goes, when it was given before the player.
  QPointer<QObject> output_;
  MediaItem item_;
  bool started_ = false;
  bool ready_ = false;
  bool failed_ = false;
  bool active_ = false;
  /// The muted retry of the current start is under way.
  bool retrying_ = false;
};

} // namespace quorel
