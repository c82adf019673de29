#pragma once

// Hooks towards the system's now-playing display, its media keys and its audio session.
//
// This platform serves none of them: every call does nothing. The player still publishes
// through here, so a platform that has such a display only needs a subclass (tests use one
// to watch what is published). Media commands arrive through the handler given to onCommand:
// "play", "pause", "toggle", "next", "previous", and "seek" with milliseconds.

#include "core/scope.h"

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

    bool operator==(const Info&) const = default;
  };

  virtual ~NowPlaying() = default;

  virtual void update(const Info&) {}
  virtual void clear() {}
  virtual void prepareSession() {}
  /// Asks the platform's audio session to become active; errors are ignored.
  virtual void activate() {}
  virtual void onCommand(CommandHandler) {}
};

inline const Provider<NowPlaying> nowPlayingProvider{
    [](Scope&) { return std::make_unique<NowPlaying>(); }, "nowPlaying"};

} // namespace quorel
