#pragma once

// The video of one explore post page: its player, when it plays, and what its controls show.
//
//   ExploreVideoPlayer {
//       id: player
//       url: page.address; active: page.active && !viewer.commentsFull; near: page.near
//   }
//   VideoOutput { visible: player.ready; Component.onCompleted: player.setVideoOutput(this) }
//
// The player is made from the window's videoControllerFactoryProvider while the page is near
// (so going back to it resumes without loading again) and let go when it is not; it loops.
// Once ready it takes the window's mute flag and speed (explorePlaybackProvider) and plays
// while the page is active, not held by a long press and not paused by the user; each start
// takes the window's media focus, so whatever sounded before stops, and another player taking
// it pauses this one. A start the platform refuses is retried once without sound. The user's
// pause is forgotten when the page stops being active. A failed load shows nothing: the page
// keeps its poster. Seeking and speeds before the player is ready do nothing.

#include "base/screen_model.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class ExplorePlayback;
class MediaFocus;
class VideoController;

class ExploreVideoPlayer : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The video's address; only http(s) addresses play.
  Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY inputChanged)
  /// The page is current, the pager still and the comments not over the whole viewer.
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY inputChanged)
  /// The page is within two pages of the current one: the player is kept.
  Q_PROPERTY(bool near READ near WRITE setNear NOTIFY inputChanged)
  /// The user paused it with the pause button.
  Q_PROPERTY(bool paused READ paused NOTIFY changed)
  /// The player knows the video's size and length (the page then shows the video and its
  /// controls).
  Q_PROPERTY(bool ready READ ready NOTIFY changed)
  Q_PROPERTY(bool playing READ playing NOTIFY changed)
  /// A long press in the middle holds it paused.
  Q_PROPERTY(bool held READ held NOTIFY changed)
  /// A long press near a side plays at 2× (the badge shows, ready or not).
  Q_PROPERTY(bool fast READ fast NOTIFY changed)
  /// This player's volume is 0.
  Q_PROPERTY(bool muted READ muted NOTIFY changed)
  /// Width / height of the picture; 0 while unknown.
  Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY changed)
  Q_PROPERTY(double position READ positionMs NOTIFY changed)
  Q_PROPERTY(double duration READ durationMs NOTIFY changed)
  /// What is left to play, "mm:ss" in Latin digits, never below 0.
  Q_PROPERTY(QString timeLeft READ timeLeft NOTIFY changed)
  /// The window's speed as the speed button writes it ("1×", "1.5×").
  Q_PROPERTY(QString speedLabel READ speedLabel NOTIFY changed)

public:
  /// Where a long press counts as near a side: its x below this share of the width or above
  /// one minus it.
  static constexpr double sideShare = 0.28;

  explicit ExploreVideoPlayer(QObject* parent = nullptr);
  /// Gives up the media focus and frees the player.
  ~ExploreVideoPlayer() override;

  void attach(Scope& scope) override;

  QString url() const { return url_; }
  void setUrl(const QString& url);
  bool active() const { return active_; }
  void setActive(bool active);
  bool near() const { return near_; }
  void setNear(bool near);
  bool paused() const { return paused_; }
  bool ready() const { return ready_; }
  bool playing() const;
  bool held() const { return held_; }
  bool fast() const { return fast_; }
  bool muted() const;
  double aspectRatio() const;
  double positionMs() const;
  double durationMs() const;
  QString timeLeft() const;
  QString speedLabel() const;
  /// The player made for the page; null while none.
  VideoController* controller() const { return controller_.get(); }

  /// The pause button: flips the user's pause.
  Q_INVOKABLE void togglePause();
  /// The sound button: the window's mute flag becomes whether this one sounded, and this
  /// player follows; other players keep their volume.
  Q_INVOKABLE void toggleMute();
  /// The speed button: the window's speed moves on in its cycle.
  Q_INVOKABLE void cycleSpeed();
  /// A long press began at `x` of an area `width` wide: near a side plays at 2×, in the middle
  /// holds the video paused.
  Q_INVOKABLE void pressStart(double x, double width);
  /// The long press ended or was cancelled.
  Q_INVOKABLE void pressEnd();
  Q_INVOKABLE void seek(double ms);
  Q_INVOKABLE void setVideoOutput(QObject* output);
  /// Whether the video covers an area `areaHeight` high in a window `windowHeight` high
  /// (exploreVideoCovers over this video's size).
  Q_INVOKABLE bool covers(double areaHeight, double windowHeight) const;

  /// The seek line takes over: the video pauses until endSeek(); returns whether it played.
  bool beginSeek();
  /// The seek line let go; with `resume` the video plays again when the rule allows.
  void endSeek(bool resume);

signals:
  void inputChanged();

private:
  void ensurePlayer();
  void releasePlayer();
  void initialised(bool ok);
  void startFailed();
  /// Plays or pauses by the rule.
  void sync();
  void applySpeed();
  void pauseVideo();

  /// The window's media focus; null without a scope.
  MediaFocus* focus() const;
  QPointer<ExplorePlayback> playback_;
  std::unique_ptr<VideoController> controller_;
  QPointer<QObject> output_;
  QString url_;
  bool active_ = false;
  bool near_ = true;
  bool paused_ = false;
  bool ready_ = false;
  bool held_ = false;
  bool fast_ = false;
  bool seeking_ = false;
  /// The silent retry of the current start is under way.
  bool retrying_ = false;
};

/// The seek line of an explore video: the share played (or dragged to), and what a drag or a
/// tap does. The line is laid out left to right whatever the language.
///
///   SeekLineModel { id: line; player: page.player; width: bar.width }
///   Rectangle { width: bar.width * line.fraction }
class SeekLineModel : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(quorel::ExploreVideoPlayer* player READ player WRITE setPlayer NOTIFY changed)
  Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed)
  /// 0 to 1: the dragged point while dragging, else position ÷ duration (0 without a duration).
  Q_PROPERTY(double fraction READ fraction NOTIFY changed)
  Q_PROPERTY(bool dragging READ dragging NOTIFY changed)
  /// While dragging: the dragged time, " / " and the length ("0:12 / 0:40").
  Q_PROPERTY(QString label READ label NOTIFY changed)

public:
  explicit SeekLineModel(QObject* parent = nullptr);

  ExploreVideoPlayer* player() const { return player_; }
  void setPlayer(ExploreVideoPlayer* player);
  double width() const { return width_; }
  void setWidth(double width);
  double fraction() const;
  bool dragging() const { return drag_ >= 0; }
  QString label() const;

  /// The share of the width at `x`, clamped to 0 … 1 (0 for a line of no width).
  double fractionAt(double x) const;

  /// A drag began at `x`: the video pauses when it played.
  Q_INVOKABLE void start(double x);
  /// The drag moved to `x`: the video seeks there at once.
  Q_INVOKABLE void move(double x);
  /// The drag ended (or was cancelled): the final seek, and the video plays again when it
  /// played before.
  Q_INVOKABLE void end();
  /// A tap: a drag that starts and ends at `x`.
  Q_INVOKABLE void tap(double x);

signals:
  void changed();

private:
  QPointer<ExploreVideoPlayer> player_;
  double width_ = 0;
  /// The dragged share; below 0 while not dragging.
  double drag_ = -1;
  bool wasPlaying_ = false;
};

} // namespace quorel
