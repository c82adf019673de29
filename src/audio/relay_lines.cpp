/*
 * Writes and reads the JSON lines that carry playback between windows. The writers fix the order
 * of members by the order of their inserts; the readers check the type first and return nothing
 * for a line that does not fit, so a caller can try one after the other.
 */
#include "audio/relay_lines.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace quorel {

QByteArray helloLine(const QString& reply)
{
  return OrderedJson::object().insert(u"type"_s, u"hello"_s).insert(u"reply"_s, reply).toJson();
}

QByteArray playLine(const Track& track, const QList<Track>& queue,
                    const std::optional<QString>& reply)
{
  OrderedJson entries = OrderedJson::array();
  for (const Track& entry : queue)
    entries.append(entry.toJson());
  OrderedJson line = OrderedJson::object()
                         .insert(u"type"_s, u"play"_s)
                         .insert(u"track"_s, track.toJson())
                         .insert(u"queue"_s, std::move(entries));
  if (reply)
    line.insert(u"reply"_s, *reply);
  return line.toJson();
}

QByteArray nowLine(const NowState& now)
{
  // Without a url the line says null and not playing, whatever now.playing holds.
  return OrderedJson::object()
      .insert(u"type"_s, u"now"_s)
      .insert(u"url"_s, now.url ? OrderedJson(*now.url) : OrderedJson())
      .insert(u"playing"_s, now.url && now.playing)
      .toJson();
}

std::optional<PlayRequest> readPlayLine(const QJsonObject& line)
{
  if (line.value(u"type"_s) != u"play"_s)
    return std::nullopt;
  try {
    PlayRequest request{Track::fromJson(line.value(u"track"_s)), {}};
    const QJsonValue queue = line.value(u"queue"_s);
    if (!queue.isUndefined() && !queue.isNull()) {
      if (!queue.isArray())
        return std::nullopt;
      for (const QJsonValue entry : queue.toArray())
        request.queue.append(Track::fromJson(entry));
    }
    return request;
  } catch (const TrackJsonError&) {
    return std::nullopt;
  }
}

std::optional<NowState> readNowLine(const QJsonObject& line)
{
  if (line.value(u"type"_s) != u"now"_s)
    return std::nullopt;
  const QJsonValue url = line.value(u"url"_s);
  NowState now;
  // An explicit null means no track, but a missing url is undefined rather than null, so that line
  // is refused.
  if (url.isString())
    now.url = url.toString();
  else if (!url.isNull())
    return std::nullopt;
  // Compared with a JSON true, so 1 or "true" reads as not playing.
  now.playing = now.url && line.value(u"playing"_s) == QJsonValue(true);
  return now;
}

} // namespace quorel
