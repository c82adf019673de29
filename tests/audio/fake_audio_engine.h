#pragma once

// An audio engine for tests: every operation is recorded and moves the snapshot the way the
// platform's player does; the test drives positions, the end of a source and failures.

#include "audio/audio_controller.h"
#include "audio/audio_engine.h"
#include "base/scope.h"

#include <QStringList>

#include <algorithm>

namespace quorel::test {

class FakeAudioEngine final : public AudioEngine
{
public:
  QStringList opened;
  QList<Micros> seeks;
  int plays = 0;
  int pauses = 0;
  int unloads = 0;
  double volume = -1;
  double speed = -1;
  bool loop = false;
  /// Whether a seek takes a completed source out of its completed state.
  bool seekLeavesEnd = true;
  Micros length{10'000'000};

  void open(const QString& url) override
  {
    opened << url;
    AudioSnapshot s;
    s.url = url;
    s.playing = true;
    s.loading = true;
    setSnapshot(s);
  }
  void play() override
  {
    ++plays;
    AudioSnapshot s = snapshot();
    if (!s.url)
      return;
    if (s.completed) {
      s.completed = false;
      s.position = Micros(0);
    }
    s.playing = true;
    setSnapshot(s);
  }
  void pause() override
  {
    ++pauses;
    AudioSnapshot s = snapshot();
    s.playing = false;
    setSnapshot(s);
  }
  void seek(Micros position) override
  {
    seeks << position;
    AudioSnapshot s = snapshot();
    if (!s.url)
      return;
    s.position = std::max(Micros(0), s.duration ? std::min(position, *s.duration) : position);
    if (seekLeavesEnd)
      s.completed = false;
    setSnapshot(s);
  }
  void setVolume(double v) override { volume = v; }
  void setSpeed(double s) override { speed = s; }
  void setLoop(bool on) override { loop = on; }
  void unload() override
  {
    ++unloads;
    setSnapshot(AudioSnapshot::idle());
  }

  // ---- driven by the test ----

  /// The source loaded and plays at `position`.
  void reach(Micros position)
  {
    AudioSnapshot s = snapshot();
    s.loading = false;
    s.playing = true;
    s.duration = length;
    s.position = position;
    setSnapshot(s);
  }
  /// The source reached its end.
  void finish()
  {
    AudioSnapshot s = snapshot();
    s.loading = false;
    s.playing = false;
    s.completed = true;
    s.duration = length;
    s.position = length;
    setSnapshot(s);
  }
  void fail()
  {
    AudioSnapshot s = snapshot();
    s.loading = false;
    s.playing = false;
    s.failed = true;
    setSnapshot(s);
  }
  /// A report about another source (an earlier one still talking).
  void reportAbout(const QString& url, bool failed)
  {
    AudioSnapshot s;
    s.url = url;
    s.failed = failed;
    setSnapshot(s);
  }
};

/// A track at https://files.test/<name>.m4a, titled <name>.
inline Track testTrack(const QString& name, const QString& subtitle = {},
                       std::optional<qint64> durationMs = std::nullopt)
{
  Track t;
  t.url = QStringLiteral("https://files.test/") + name + QStringLiteral(".m4a");
  t.title = name;
  t.subtitle = subtitle;
  t.durationMs = durationMs;
  return t;
}

/// t0, t1, ... as a queue.
inline QList<Track> testTracks(int count, const QString& subtitle = {},
                               std::optional<qint64> durationMs = std::nullopt)
{
  QList<Track> list;
  for (int i = 0; i < count; ++i)
    list << testTrack(QStringLiteral("t%1").arg(i), subtitle, durationMs);
  return list;
}

/// Gives the window's player a fake engine; returns the engine.
inline FakeAudioEngine& installFakeAudio(Scope& scope)
{
  auto fake = std::make_unique<FakeAudioEngine>();
  FakeAudioEngine& engine = *fake;
  scope.override(audioProvider,
                 std::make_unique<AudioController>(std::move(fake), scope.read(mediaFocusProvider),
                                                   scope.read(nowPlayingProvider)));
  return engine;
}

} // namespace quorel::test
