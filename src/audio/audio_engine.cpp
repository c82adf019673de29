/*
 * Holds the shared idle snapshot and the one setter that stores a snapshot before announcing it.
 */
#include "audio/audio_engine.h"

namespace quorel {

const AudioSnapshot& AudioSnapshot::idle()
{
  static const AudioSnapshot value;
  return value;
}

void AudioEngine::setSnapshot(const AudioSnapshot& snapshot)
{
  if (snapshot == snapshot_)
    return;
  snapshot_ = snapshot;
  emit snapshotChanged();
}

} // namespace quorel
