#pragma once

// Hooks towards the system's now-playing display, its media keys and its audio session.
//
// The base class does nothing. The main window replaces it with MprisNowPlaying
// (mpris_now_playing.h), which shows the playing track in the desktop's media controls and
// takes its media keys; room windows keep the silent base, since their audio plays in the main
// window. Tests subclass it to watch what is published. Media commands arrive through the
// handler given to onCommand: "play", "pause", "toggle", "stop", "next", "previous", and "seek"
// with milliseconds.

#include "base/scope.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace quorel {

class NowPlaying
{
public:
  using CommandHandler =
      std::function<void(const QString& command, std::optional<qint64> milliseconds)>;

  struct Info
  {
    QString title;
    QString subtitle;
    std::optional<std::chrono::microseconds> duration;
    std::chrono::microseconds position{0};
    bool playing = false;
    double speed = 1.0;
    bool hasNext = false;
    bool hasPrevious = false;
    /// The track's address: what tells one track from another.
    QString url;
    /// The track's cover as a "data:image/...;base64," address; empty without one.
    QString cover;

    bool operator==(const Info&) const = default;
  };

  virtual ~NowPlaying() = default;

  virtual void update(const Info&) {}
  virtual void clear() {}
  virtual void prepareSession() {}
  /// Asks the platform's audio session to become active; errors are ignored.
  virtual void activate() {}
  virtual void onCommand(CommandHandler) {}
  /// Every report of the player about the current track, position ticks included (nothing is
  /// republished for them): for a display that answers questions about the live position.
  virtual void progress(std::chrono::microseconds /*position*/,
                        std::optional<std::chrono::microseconds> /*duration*/)
  {}
  /// The current track was moved to `position` (a seek or a restart) rather than playing there.
  virtual void seeked(std::chrono::microseconds /*position*/) {}
};

extern const Provider<NowPlaying> nowPlayingProvider;

} // namespace quorel
