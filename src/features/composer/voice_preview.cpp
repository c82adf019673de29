/*
 * Plays one voice draft through an audio engine that is created on first use and then kept for
 * later drafts. toggle() opens the path given to setSource(), and loaded_ tells whether the engine
 * currently holds that take. Progress and play state are read from the engine's snapshot, whose
 * changes are passed on as changed().
 */
#include "features/composer/voice_preview.h"

#include <algorithm>

namespace quorel {

VoicePreview::VoicePreview(EngineFactory make, QObject* parent)
    : QObject(parent)
    , make_(std::move(make))
{}

VoicePreview::~VoicePreview() = default;

AudioEngine& VoicePreview::engine()
{
  if (!engine_) {
    engine_ = make_ ? make_() : createAudioEngine();
    connect(engine_.get(), &AudioEngine::snapshotChanged, this, &VoicePreview::changed);
  }
  return *engine_;
}

void VoicePreview::setSource(const QString& path, qint64 durationMs)
{
  stop();
  path_ = path;
  durationMs_ = durationMs;
  emit changed();
}

void VoicePreview::stop()
{
  if (engine_ && loaded_)
    engine_->unload();
  loaded_ = false;
  emit changed();
}

bool VoicePreview::playing() const
{
  if (!engine_ || !loaded_)
    return false;
  const AudioSnapshot& s = engine_->snapshot();
  return s.playing && !s.completed;
}

double VoicePreview::lengthMicros() const
{
  // The player's own duration wins once it is known and positive; until then a draft of 3500 ms
  // counts as 3,500,000 microseconds.
  if (engine_ && engine_->snapshot().duration && engine_->snapshot().duration->count() > 0)
    return double(engine_->snapshot().duration->count());
  return double(durationMs_) * 1000.0;
}

double VoicePreview::progress() const
{
  if (!engine_ || !loaded_)
    return 0;
  const double length = lengthMicros();
  if (length <= 0)
    return 0;
  // Position 1,750,000 in a length of 3,500,000 gives 0.5; the clamp covers a position beyond an
  // estimated length.
  return std::clamp(double(engine_->snapshot().position.count()) / length, 0.0, 1.0);
}

void VoicePreview::toggle()
{
  if (path_.isEmpty())
    return;
  AudioEngine& player = engine();
  if (!loaded_) {
    // Set before open() so that a snapshot change raised during that call already finds the take
    // loaded.
    loaded_ = true;
    player.open(path_);
    emit changed();
    return;
  }
  const AudioSnapshot& s = player.snapshot();
  if (s.playing && !s.completed) {
    player.pause();
    return;
  }
  if (s.completed)
    player.seek(Micros(0));
  player.play();
}

void VoicePreview::seek(double fraction)
{
  if (!loaded_ || !engine_)
    return;
  const double at = std::clamp(fraction, 0.0, 1.0) * lengthMicros();
  engine_->seek(Micros(qint64(at)));
}

} // namespace quorel
