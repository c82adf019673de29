#pragma once

// One playable item of the window's audio player, and its JSON form.
//
// Two tracks are the same track when their `url` texts are equal; every lookup of the player
// (the current track, a position in a queue, engine snapshots, failures, the other window's
// state) compares `url` and nothing else.
//
// The JSON form is what crosses between windows (a room window asks the main window to play):
//
//   {"url": "...", "title": "...", "subtitle": "...", "room_id": 7, "seq": 12,
//    "duration_ms": 4100, "waveform": "AAEC...", "cover": null}
//
// All eight keys are always written; a missing optional value is written as null.

#include "base/ordered_json.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>
#include <stdexcept>

namespace quorel {

/// A track's JSON broke the types of its members; the whole object is rejected.
class TrackJsonError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

class Track
{
public:
  /// What the engine opens: the file's download address, or an address of generated speech.
  QString url;
  /// First line of the bar and the playlist.
  QString title;
  /// Second line (the sender's name, or a fixed label for voice notes).
  QString subtitle;
  std::optional<qint64> roomId;
  std::optional<qint64> seq;
  /// Length as known from the message, until the engine reports the real one.
  std::optional<qint64> durationMs;
  /// Base64 level bytes of a voice note (see waveform_codec.h).
  std::optional<QString> waveform;
  /// A small cover picture as a data URI.
  std::optional<QString> cover;

  bool valid() const { return !url.isEmpty(); }
  qint64 knownDurationMs() const { return durationMs.value_or(0); }
  QString waveformData() const { return waveform.value_or(QString()); }
  QString coverData() const { return cover.value_or(QString()); }
  bool hasCover() const { return cover && !cover->isEmpty(); }

  bool operator==(const Track&) const = default;

  /// The JSON object with all eight keys, in the order above.
  OrderedJson toJson() const;
  /// Reads a track. `url` is taken in its text form (a string, or a number or boolean written
  /// out); a missing `title` or `subtitle` is empty; `room_id`, `seq` and `duration_ms` must be
  /// integers or null; `waveform` and `cover` text or null. Throws TrackJsonError otherwise.
  static Track fromJson(const QJsonValue& json);
};

/// The position of the first track with `url` in `tracks`, or -1.
qsizetype indexOfUrl(const QList<Track>& tracks, const QString& url);

/// How the queue goes on at its end, in the order the repeat button cycles through.
enum class TrackRepeat
{
  off, ///< play the queue once
  all, ///< start the queue over at its end
  one, ///< loop the current track
};

} // namespace quorel

Q_DECLARE_METATYPE(quorel::Track)
