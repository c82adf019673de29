/*
 * Converts a Track to JSON and back, and finds tracks by their url. Writing turns each missing
 * optional into null, and reading takes null and an absent key alike, so optionals survive the
 * round trip. Reading checks types strictly through the two read helpers; the first mismatch
 * throws, and the partly filled local track is lost with it.
 */
#include "audio/track.h"

#include <QJsonArray>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

OrderedJson optionalInteger(const std::optional<qint64>& value)
{
  // Tests presence, not value: a stored 0 is written as 0.
  return value ? OrderedJson(*value) : OrderedJson();
}

OrderedJson optionalText(const std::optional<QString>& value)
{
  return value ? OrderedJson(*value) : OrderedJson();
}

std::optional<qint64> readInteger(const QJsonObject& object, const QString& key)
{
  const QJsonValue value = object.value(key);
  if (value.isNull() || value.isUndefined())
    return std::nullopt;
  if (!value.isDouble())
    throw TrackJsonError("track: " + key.toStdString() + " is not an integer");
  const double number = value.toDouble();
  // 4100.0 passes, 4100.5 does not. The limit lies below 2^53, up to which a double holds every
  // integer exactly, and it must be checked before the cast to qint64, which is undefined for
  // values out of range.
  if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > 9.0e15)
    throw TrackJsonError("track: " + key.toStdString() + " is not an integer");
  return value.toInteger(qint64(number));
}

std::optional<QString> readText(const QJsonObject& object, const QString& key)
{
  const QJsonValue value = object.value(key);
  if (value.isNull() || value.isUndefined())
    return std::nullopt;
  // Unlike `url`, a number is not turned into text here.
  if (!value.isString())
    throw TrackJsonError("track: " + key.toStdString() + " is not a text");
  return value.toString();
}

} // namespace

OrderedJson Track::toJson() const
{
  return OrderedJson::object()
      .insert(u"url"_s, url)
      .insert(u"title"_s, title)
      .insert(u"subtitle"_s, subtitle)
      .insert(u"room_id"_s, optionalInteger(roomId))
      .insert(u"seq"_s, optionalInteger(seq))
      .insert(u"duration_ms"_s, optionalInteger(durationMs))
      .insert(u"waveform"_s, optionalText(waveform))
      .insert(u"cover"_s, optionalText(cover));
}

Track Track::fromJson(const QJsonValue& json)
{
  if (!json.isObject())
    throw TrackJsonError("track: not an object");
  const QJsonObject object = json.toObject();
  Track track;
  const QJsonValue url = object.value(u"url"_s);
  // The number 42 becomes "42"; a null, absent, array or object url reaches the throw. An empty
  // string is accepted, and valid() is then false.
  if (url.isString())
    track.url = url.toString();
  else if (url.isDouble())
    track.url = url.toVariant().toString();
  else if (url.isBool())
    track.url = url.toBool() ? u"true"_s : u"false"_s;
  else
    throw TrackJsonError("track: url is missing");
  track.title = readText(object, u"title"_s).value_or(QString());
  track.subtitle = readText(object, u"subtitle"_s).value_or(QString());
  track.roomId = readInteger(object, u"room_id"_s);
  track.seq = readInteger(object, u"seq"_s);
  track.durationMs = readInteger(object, u"duration_ms"_s);
  track.waveform = readText(object, u"waveform"_s);
  track.cover = readText(object, u"cover"_s);
  return track;
}

qsizetype indexOfUrl(const QList<Track>& tracks, const QString& url)
{
  for (qsizetype i = 0; i < tracks.size(); ++i) {
    // The comparison is exact and case-sensitive.
    if (tracks[i].url == url)
      return i;
  }
  return -1;
}

} // namespace quorel
