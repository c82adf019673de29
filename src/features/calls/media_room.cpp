/*
 * Reads the media page's JSON into participants and errors, and provides the factory that makes
 * the window's rooms. A participant is read all or nothing: the helpers tell an absent member,
 * which gets a default, from one of the wrong type, which makes the whole participant none. Errors
 * are read leniently instead, so there is always one to throw.
 */
#include "features/calls/media_room.h"

#include "features/calls/web_media_room.h"
#include "platform/web/media_host.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

std::optional<QString> textOf(const QJsonObject& o, QStringView key)
{
  const QJsonValue v = o.value(key);
  // An absent or null member gives an empty string, not none; none is kept for a wrong type, so
  // callers can reject on it.
  if (v.isUndefined() || v.isNull())
    return QString();
  if (!v.isString())
    return std::nullopt;
  return v.toString();
}

std::optional<bool> flagOf(const QJsonObject& o, QStringView key)
{
  const QJsonValue v = o.value(key);
  if (v.isUndefined() || v.isNull())
    return false;
  if (!v.isBool())
    return std::nullopt;
  return v.toBool();
}

class PageRooms final : public MediaRoomFactory
{
public:
  explicit PageRooms(Scope& scope)
      : scope_(scope)
  {}

  std::unique_ptr<MediaRoom> make() override
  {
    // The host is read for each room: it is new with each account.
    return std::make_unique<WebMediaRoom>(&scope_.read(mediaHostProvider));
  }

private:
  Scope& scope_;
};

} // namespace

bool MediaTrack::showsCamera() const
{
  // A video track of source "unknown" counts as a camera too: only screen shares are ruled out.
  return kind == "video"_L1 && source != "screen_share"_L1 && !muted;
}

bool MediaParticipant::showsCamera() const
{
  return std::any_of(tracks.begin(), tracks.end(),
                     [](const MediaTrack& t) { return t.showsCamera(); });
}

std::optional<MediaParticipant> MediaParticipant::fromJson(const QJsonValue& json, bool local)
{
  if (!json.isObject())
    return std::nullopt;
  const QJsonObject o = json.toObject();
  const auto identity = textOf(o, u"identity");
  const auto name = textOf(o, u"name");
  const auto speaking = flagOf(o, u"speaking");
  const QJsonValue level = o.value(u"level");
  const QJsonValue tracks = o.value(u"tracks");
  // Stricter than the helpers for these two: "level" and "tracks" may be absent, but an explicit
  // null rejects the participant.
  if (!identity || !name || !speaking || !(level.isDouble() || level.isUndefined()) ||
      !(tracks.isArray() || tracks.isUndefined()))
    return std::nullopt;
  MediaParticipant p{.identity = *identity,
                     .name = *name,
                     .local = local,
                     .speaking = *speaking,
                     .audioLevel = level.toDouble(0)};
  // An absent "tracks" gives an empty array here, so the participant simply has no tracks.
  for (const QJsonValue entry : tracks.toArray()) {
    if (!entry.isObject())
      return std::nullopt;
    const QJsonObject t = entry.toObject();
    const auto sid = textOf(t, u"sid");
    const auto kind = textOf(t, u"kind");
    const auto source = textOf(t, u"source");
    const auto muted = flagOf(t, u"muted");
    const auto subscribed = flagOf(t, u"subscribed");
    // One malformed track drops the participant, not just the track.
    if (!sid || !kind || !source || !muted || !subscribed)
      return std::nullopt;
    p.tracks.append({.sid = *sid,
                     .kind = *kind,
                     .source = *source,
                     .muted = *muted,
                     .subscribed = *subscribed});
  }
  return p;
}

// describe() reads the other three members, so what_ must stay declared last in the class. Keeping
// the bytes as a member lets what() return a pointer that lives as long as the error.
MediaError::MediaError(Kind kind, QString errorClass, QString reason)
    : kind_(kind)
    , class_(std::move(errorClass))
    , reason_(std::move(reason))
    , what_(describe().toUtf8())
{}

MediaError MediaError::fromJson(const QJsonObject& error)
{
  // A missing or non-string kind reads as an empty string and so ends as Other.
  const QString kind = error.value(u"kind").toString();
  return MediaError(kind == "media"_L1    ? Kind::Media
                    : kind == "signal"_L1 ? Kind::Signal
                                          : Kind::Other,
                    error.value(u"class").toString(), error.value(u"reason").toString());
}

QString MediaError::describe() const
{
  const QString kind = kind_ == Kind::Media    ? u"media"_s
                       : kind_ == Kind::Signal ? u"signal"_s
                                               : u"other"_s;
  // Signal with no class and the reason "timeout" gives "signal Error timeout".
  QString line = kind + u' ' + (class_.isEmpty() ? u"Error"_s : class_);
  if (!reason_.isEmpty())
    line += u' ' + reason_;
  return line;
}

const Provider<MediaRoomFactory> mediaRoomFactoryProvider{
    [](Scope& s) -> std::unique_ptr<MediaRoomFactory> { return std::make_unique<PageRooms>(s); },
    "mediaRoomFactory"};

} // namespace quorel
