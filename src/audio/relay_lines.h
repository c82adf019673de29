#pragma once

// The lines of audio that cross between windows (one JSON object per line, members in the
// order written here):
//
//   room window -> main window   {"type":"hello","reply":"<room window's socket>"}
//   room window -> main window   {"type":"play","track":{...},"queue":[{...}],"reply":"..."}
//   main window -> room window   {"type":"now","url":"..." or null,"playing":true|false}
//
// The sockets that carry them belong to the window shell; this file only writes and reads the
// lines. A main window plays a request with
//
//   if (const auto request = readPlayLine(line)) audio.playFrom(request->track, request->queue);
//
// and a room window applies a report with
//
//   if (const auto now = readNowLine(line)) audio.applyNow(*now);

#include "audio/audio_controller.h"
#include "audio/track.h"

#include <QByteArray>
#include <QJsonObject>

#include <optional>

namespace quorel {

struct PlayRequest
{
  Track track;
  QList<Track> queue;
};

QByteArray helloLine(const QString& reply);
/// "reply" is written only when the room window has a socket of its own.
QByteArray playLine(const Track& track, const QList<Track>& queue,
                    const std::optional<QString>& reply);
QByteArray nowLine(const NowState& now);

/// The request of a "play" line; none for another type or when the track or an entry of the
/// queue does not read (a missing queue reads as empty).
std::optional<PlayRequest> readPlayLine(const QJsonObject& line);
/// The report of a "now" line; none for another type. "playing" counts only when true.
std::optional<NowState> readNowLine(const QJsonObject& line);

} // namespace quorel
