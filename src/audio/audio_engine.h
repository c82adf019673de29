#pragma once

// The back end under the window's audio player: it plays one source at a time and publishes
// what it is doing as an immutable AudioSnapshot.
//
//   std::unique_ptr<AudioEngine> engine = createAudioEngine();
//   QObject::connect(engine.get(), &AudioEngine::snapshotChanged, [&] {
//     const AudioSnapshot& s = engine->snapshot(); // s.playing, s.position, s.completed ...
//   });
//   engine->open(u"https://example.org/voice.m4a"_s);
//
// Snapshots compare by value and snapshotChanged fires only on a real change, so listeners
// run only when something they show moved. Tests use a fake engine (tests/audio).

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace quorel {

using Micros = std::chrono::microseconds;

struct AudioSnapshot
{
  /// The source described; none when nothing is loaded.
  std::optional<QString> url;
  /// The player plays and has not reached the end.
  bool playing = false;
  /// The player is loading or buffering the source.
  bool loading = false;
  /// The player reached the end of the source; never set while looping.
  bool completed = false;
  /// Opening the source failed.
  bool failed = false;
  Micros position{0};
  /// The source's length, once the player knows it.
  std::optional<Micros> duration;

  bool operator==(const AudioSnapshot&) const = default;

  /// Nothing loaded: no url, every flag clear, position zero, no duration.
  static const AudioSnapshot& idle();
};

class AudioEngine : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;

  const AudioSnapshot& snapshot() const { return snapshot_; }

  /// Starts playing `url`. The snapshot says at once that this url is starting (playing and
  /// loading); a failure to load shows up later as `failed`. Results of an earlier source that
  /// arrive after a newer open or an unload are dropped.
  virtual void open(const QString& url) = 0;
  /// Plays the current source; a completed source starts over. Nothing without a source.
  virtual void play() = 0;
  virtual void pause() = 0;
  /// Moves within the current source, clamped to 0 and, when known, the duration.
  virtual void seek(Micros position) = 0;
  /// Volume between 0 and 1 (clamped).
  virtual void setVolume(double volume) = 0;
  virtual void setSpeed(double speed) = 0;
  /// With loop on the source repeats and never reports completion.
  virtual void setLoop(bool on) = 0;
  /// Forgets the source and stops; the snapshot goes idle.
  virtual void unload() = 0;

signals:
  void snapshotChanged();

protected:
  /// Replaces the snapshot; emits snapshotChanged only when it differs.
  void setSnapshot(const AudioSnapshot& snapshot);

private:
  AudioSnapshot snapshot_;
};

/// The engine of this platform (Qt Multimedia).
std::unique_ptr<AudioEngine> createAudioEngine();

} // namespace quorel
