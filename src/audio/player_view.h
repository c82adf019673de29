#pragma once

// What the player's views show, worked out from the player's state: the voice card's state,
// the now-playing bar's texts and rules. Pure functions; the views in Quorel.Audio bind to
// view models that call them.

#include "audio/audio_controller.h"
#include "audio/audio_engine.h"
#include "audio/track.h"

#include <QString>

#include <optional>

namespace quorel {

/// The state a voice card shows.
struct VoiceCardView
{
  /// The card is current and the snapshot is about its track.
  bool active = false;
  bool playing = false;
  qint64 positionMs = 0;
  qint64 lengthMs = 0;
  /// Position over length, within 0..1; 0 without a length.
  double progress = 0;
  /// The time shown: the position once the current card has moved past zero, else the length.
  qint64 timeMs = 0;

  bool operator==(const VoiceCardView&) const = default;
};

/// The card of `track`. `current`: the player's current track has this url. `remote`: what the
/// main window plays, for a card of a room window that relays its requests; none otherwise.
VoiceCardView voiceCardView(const Track& track, bool current, const AudioSnapshot& snapshot,
                            const std::optional<ElsewhereState>& remote);

/// The length of the current track in milliseconds: the engine's duration once known, else
/// the track's own; 0 when neither is known.
qint64 trackLengthMs(const AudioSnapshot& snapshot, const Track& track);

/// The speed chip: "1×", "2×", "0.5×", "1.25×" (Latin digits, shortest decimal form).
QString speedLabel(double speed);

enum class VolumeIcon
{
  off,
  down,
  up,
};

/// Off when muted or at 0, up from 0.5, down below.
VolumeIcon volumeIcon(double volume, bool muted);

/// The bar drops Previous, Next, the playlist and the volume buttons below 520 px.
bool barIsCompact(double width);

/// The bar's second line: the subtitle, the position and length (a left-to-right isolate), and
/// "2 of 3" ("۲ از ۳") when the queue holds more than one track, joined by "  ·  ".
QString barDetailLine(const Track& track, qint64 positionMs, qint64 lengthMs, int index,
                      int queueLength, bool fa);

/// A playlist row's second line: the known length and the subtitle, joined by "  ·  ".
QString playlistRowDetail(const Track& track, bool fa);

/// A touch at `x` over a zone `width` wide, as a fraction within 0..1.
double touchFraction(double x, double width);

} // namespace quorel
