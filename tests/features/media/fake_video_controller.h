#pragma once

// A video player driven by the test: it counts what it was asked to do, reports the figures it
// is given and settles when the test says so. The players made and not yet gone are listed in
// `made`, for views that make their own.

#include "features/media/video_controller.h"

#include <QList>

namespace quorel::test {

class FakeVideoController final : public VideoController
{
public:
  static inline QList<FakeVideoController*> made;

  int initialisations = 0;
  int plays = 0;
  int pauses = 0;
  double level = 1;
  bool isPlaying = false;
  /// Starts fail this many times (reported as the platform player does).
  int failingStarts = 0;
  qint64 positionMs = 0;
  qint64 durationMs = 3'725'000;
  qint64 bufferedMs = 0;
  double ratio = 0;
  /// Where seek() was last asked to go; -1 before any.
  qint64 sought = -1;
  bool looping = false;
  double rate = 1;
  /// Where the picture is drawn; null before any.
  QObject* output = nullptr;

  FakeVideoController() { made << this; }
  ~FakeVideoController() override { made.removeAll(this); }

  void initialise() override { ++initialisations; }
  void play() override
  {
    ++plays;
    if (failingStarts > 0) {
      --failingStarts;
      emit startFailed();
      return;
    }
    isPlaying = true;
    emit changed();
  }
  void pause() override
  {
    ++pauses;
    isPlaying = false;
    emit changed();
  }
  void seek(qint64 ms) override { sought = ms; }
  void setVolume(double v) override
  {
    level = v;
    emit changed();
  }
  double volume() const override { return level; }
  bool playing() const override { return isPlaying; }
  qint64 position() const override { return positionMs; }
  qint64 duration() const override { return durationMs; }
  double aspectRatio() const override { return ratio; }
  qint64 buffered() const override { return bufferedMs; }
  void setVideoOutput(QObject* o) override { output = o; }
  void setLooping(bool on) override { looping = on; }
  void setRate(double r) override
  {
    rate = r;
    emit changed();
  }

  void settle(bool ok) { emit initialised(ok); }
};

} // namespace quorel::test
