/*
 * Works out what the voice card, the bar and the playlist rows display, from values passed in and
 * without keeping state. Snapshot times arrive in microseconds and are cut to whole milliseconds.
 * The engine may be reporting on another track, so a snapshot's position and duration count for a
 * track only when the urls match.
 */
#include "audio/player_view.h"

#include "l10n/format.h"
#include "l10n/text_direction.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

const QString kJoin = u"  ·  "_s;

qint64 millis(Micros value)
{
  return value.count() / 1000;
}

} // namespace

VoiceCardView voiceCardView(const Track& track, bool current, const AudioSnapshot& snapshot,
                            const std::optional<ElsewhereState>& remote)
{
  VoiceCardView view;
  view.active = current && snapshot.url == track.url;
  // A remote state, when given, alone decides whether the card plays; position and length still
  // come from the local snapshot or the track.
  view.playing =
      remote ? remote->url == track.url && remote->playing : view.active && snapshot.playing;
  view.positionMs = view.active ? millis(snapshot.position) : 0;
  view.lengthMs =
      view.active && snapshot.duration ? millis(*snapshot.duration) : track.knownDurationMs();
  view.progress = view.lengthMs > 0
                      ? std::clamp(double(view.positionMs) / double(view.lengthMs), 0.0, 1.0)
                      : 0.0;
  // At 5000 of 65000 ms the card shows 5000; at 0 it shows the length, 65000.
  view.timeMs = current && view.positionMs > 0 ? view.positionMs : view.lengthMs;
  return view;
}

qint64 trackLengthMs(const AudioSnapshot& snapshot, const Track& track)
{
  if (snapshot.duration && snapshot.url == track.url)
    return millis(*snapshot.duration);
  return track.knownDurationMs();
}

QString speedLabel(double speed)
{
  // Whole speeds print as integers, 2.0 as "2×"; others use the fewest digits that read back as
  // the same double.
  if (speed == std::trunc(speed))
    return QString::number(qint64(speed)) + u"×"_s;
  return QString::number(speed, 'g', QLocale::FloatingPointShortest) + u"×"_s;
}

VolumeIcon volumeIcon(double volume, bool muted)
{
  if (muted || volume == 0)
    return VolumeIcon::off;
  return volume >= 0.5 ? VolumeIcon::up : VolumeIcon::down;
}

bool barIsCompact(double width)
{
  return width < 520;
}

QString barDetailLine(const Track& track, qint64 positionMs, qint64 lengthMs, int index,
                      int queueLength, bool fa)
{
  QStringList parts;
  if (!track.subtitle.isEmpty())
    parts << track.subtitle;
  parts << ltrIsolate(formatDuration(std::chrono::milliseconds(positionMs), fa) + u" / "_s +
                      formatDuration(std::chrono::milliseconds(lengthMs), fa));
  if (queueLength > 1) {
    // The index counts from 0, so index 1 in a queue of 3 reads "2 of 3".
    const QString counter = fa ? persianDigits(u"%1 از %2"_s.arg(index + 1).arg(queueLength))
                               : u"%1 of %2"_s.arg(index + 1).arg(queueLength);
    parts << counter;
  }
  return parts.join(kJoin);
}

QString playlistRowDetail(const Track& track, bool fa)
{
  QStringList parts;
  if (track.durationMs)
    parts << formatDuration(std::chrono::milliseconds(*track.durationMs), fa);
  if (!track.subtitle.isEmpty())
    parts << track.subtitle;
  return parts.join(kJoin);
}

double touchFraction(double x, double width)
{
  // Written as a negation so that a NaN width also gives 0.
  if (!(width > 0))
    return 0;
  return std::clamp(x / width, 0.0, 1.0);
}

} // namespace quorel
