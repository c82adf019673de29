#pragma once

// The window's one audio player: voice notes and music of messages, "Read aloud" speech and
// play requests relayed from room windows all go through it.
//
//   AudioController& audio = scope.read(audioProvider);
//   audio.toggle(track, [=]() -> QCoro::Task<QList<Track>> { co_return co_await run(); });
//   connect(&audio, &AudioController::changed, ...);         // track, queue, speed, volume...
//   connect(&audio, &AudioController::playbackChanged, ...); // audio.playback(): the snapshot
//   connect(&audio, &AudioController::failed, ...);          // a track that could not play
//
// It keeps a queue of tracks, the index of the current one, a repeat mode, a speed and a
// volume with mute, and plays the current track through its AudioEngine. Speed, volume, mute
// and repeat live as long as the controller; nothing is stored.
//
// Room windows do not play audio themselves. Their shell sets a PlaybackRelay: play requests
// then go to the main window (whose controller calls playFrom), and the main window's state
// comes back through setElsewhere. When the relay cannot deliver, it is dropped for good and
// the request plays here. See relay_lines.h for the lines that cross.

#include "audio/audio_engine.h"
#include "audio/media_focus.h"
#include "audio/now_playing.h"
#include "audio/track.h"
#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace quorel {

/// Loads the run of tracks around a pressed one (the surrounding audio messages).
using TrackQueueLoader = std::function<QCoro::Task<QList<Track>>()>;

/// A room window's link to the main window's player.
class PlaybackRelay
{
public:
  virtual ~PlaybackRelay() = default;
  /// Hands the request on; true when it was delivered.
  virtual QCoro::Task<bool> play(Track track, QList<Track> queue) = 0;
};

/// What the main window plays, as last reported to a room window.
struct ElsewhereState
{
  bool playing = false;
  QString url;
  bool operator==(const ElsewhereState&) const = default;
};

/// What the main window reports to room windows: the current track's url (none when nothing
/// is current) and whether it plays (false without a url).
struct NowState
{
  std::optional<QString> url;
  bool playing = false;
  bool operator==(const NowState&) const = default;
};

class AudioController : public QObject
{
  Q_OBJECT
public:
  AudioController(std::unique_ptr<AudioEngine> engine, MediaFocus& focus, NowPlaying& nowPlaying,
                  QObject* parent = nullptr);
  ~AudioController() override;

  // ---- state ----
  /// The track at the current index, or none.
  const std::optional<Track>& current() const { return current_; }
  const QList<Track>& queue() const { return queue_; }
  /// Position of the current track in the queue; -1 when none.
  int index() const { return index_; }
  TrackRepeat repeat() const { return repeat_; }
  double speed() const { return speed_; }
  double volume() const { return volume_; }
  bool muted() const { return muted_; }
  /// 0 when muted or at volume 0, else the volume.
  double effectiveVolume() const { return muted_ || volume_ == 0 ? 0.0 : volume_; }
  /// Number of playlist panels open; while one is, the end of the queue rewinds instead of
  /// clearing the player.
  int openPanels() const { return openPanels_; }
  /// The engine's snapshot.
  const AudioSnapshot& playback() const { return engine_->snapshot(); }
  bool hasNext() const { return index_ >= 0 && index_ + 1 < queue_.size(); }
  bool isCurrent(const QString& url) const { return current_ && current_->url == url; }

  // ---- operations ----
  /// Plays `track` within `list` (the main window's entry for relayed requests). The current
  /// track pauses or resumes instead, and the list is ignored.
  void playFrom(const Track& track, const QList<Track>& list);
  /// The play/pause entry of voice cards and "Read aloud". A new track starts at once, alone;
  /// the queue from `loader` is adopted when it arrives, if the track is still the current one.
  /// With a relay set, the request goes to the main window instead.
  QCoro::Task<> toggle(Track track, TrackQueueLoader loader = {});
  void pauseOrResume();
  void resume();
  void pause();
  /// Plays queue entry `i`; the current one pauses or resumes.
  void playAt(int i);
  void next();
  /// Back a track when at most 3 s in (and not the first), else to the start of this one.
  void previous();
  void seek(Micros position);
  /// Volume clamped to 0..1; unmutes.
  void setVolume(double volume);
  void toggleMute();
  void cycleRepeat();
  /// 0.5, 1, 1.5, 2, then 0.5 again; a speed off these steps goes to 0.5.
  void cycleSpeed();
  void setSpeed(double speed);
  /// Stops and forgets the queue.
  void stop();
  /// A command of the system's media keys or display.
  void command(const QString& word, std::optional<qint64> milliseconds = std::nullopt);

  void panelOpened();
  void panelClosed();

  // ---- between windows ----
  void setRelay(std::shared_ptr<PlaybackRelay> relay);
  bool hasRelay() const { return relay_ != nullptr; }
  /// What the main window plays, in a room window; none otherwise.
  const std::optional<ElsewhereState>& elsewhere() const { return elsewhere_; }
  void setElsewhere(const std::optional<ElsewhereState>& state);
  /// Applies a report of the main window: none when its url is none.
  void applyNow(const NowState& now);
  /// This window's state as reported to room windows.
  NowState now() const;

  AudioEngine& engine() { return *engine_; }

signals:
  /// The current track, the queue, the index, speed, volume, mute or repeat changed (also
  /// sent when the current track stays the same): watchers re-read them.
  void changed();
  /// The engine's snapshot changed (position ticks included).
  void playbackChanged();
  /// A track failed to play; the player has been cleared.
  void failed(const quorel::Track& track);
  void relayChanged();
  void elsewhereChanged();

private:
  void open(int i);
  void clear();
  void publish();
  void yieldFocus();
  void onEngine();
  void onEnded();
  /// Back to the start of the current track.
  void restart();
  QCoro::Task<> toggleLocal(Track track, TrackQueueLoader loader);
  QCoro::Task<> toggleRemote(Track track, TrackQueueLoader loader);

  std::unique_ptr<AudioEngine> engine_;
  MediaFocus& focus_;
  NowPlaying& nowPlaying_;
  std::optional<Track> current_;
  QList<Track> queue_;
  int index_ = -1;
  TrackRepeat repeat_ = TrackRepeat::off;
  double speed_ = 1.0;
  double volume_ = 1.0;
  bool muted_ = false;
  int openPanels_ = 0;
  bool ended_ = false;
  bool publishedPlaying_ = false;
  std::shared_ptr<PlaybackRelay> relay_;
  std::optional<ElsewhereState> elsewhere_;
};

/// The window's audio player, built on first read with the platform's engine.
extern const Provider<AudioController> audioProvider;

} // namespace quorel
