/*
 * Reads a preview's JSON into plain facts once, then derives the page, the redirect and the text
 * lines from those facts alone. Wrong types fall back to empty, false or zero rather than failing.
 */
#include "features/explore/room_profile.h"

#include "features/explore/topics.h"
#include "l10n/format.h"
#include "l10n/s.h"
#include "net/json_read.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace quorel::roomprofile {

namespace {

QString roomFactText(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  return v.isString() ? v.toString() : QString();
}

// Whatever exactInteger refuses, and a negative number, reads as 0, so the counts are never
// negative.
qint64 roomFactCount(const QJsonObject& o, QLatin1StringView key)
{
  const std::optional<qint64> n = json::exactInteger(o.value(key));
  return n && *n > 0 ? *n : 0;
}

} // namespace

RoomFacts roomFacts(const QJsonObject& preview)
{
  RoomFacts r;
  r.type = roomFactText(preview, "type"_L1);
  r.personal = preview.value("personal"_L1).toBool(false);
  // The owner's id goes into an address: only a positive whole number is taken.
  if (const std::optional<qint64> owner = json::exactInteger(preview.value("owner_id"_L1));
      owner && *owner > 0)
    r.ownerId = owner;
  r.member = preview.value("member"_L1).toBool(false);
  r.memberCount = roomFactCount(preview, "member_count"_L1);
  r.online = roomFactCount(preview, "online"_L1);
  r.category = roomFactText(preview, "category"_L1);
  r.name = roomFactText(preview, "name"_L1);
  r.avatarUrl = roomFactText(preview, "avatar_url"_L1);
  r.verified = roomFactText(preview, "verified"_L1);
  r.username = roomFactText(preview, "username"_L1);
  r.description = roomFactText(preview, "description"_L1);
  r.rules = roomFactText(preview, "rules"_L1);
  return r;
}

// The order decides: a group is elsewhere even when marked personal, and a personal room with an
// owner is a person before the community test. Without a usable owner id, a personal channel falls
// through to the channel page.
RoomPage roomPageOf(const RoomFacts& room)
{
  if (room.type == u"group" || (room.type == u"channel" && !room.personal))
    return RoomPage::elsewhere;
  if (room.personal && room.ownerId)
    return RoomPage::person;
  if (room.type == u"community")
    return RoomPage::community;
  return RoomPage::channel;
}

// An id of 0 or below gives no redirect, so no address is built from it.
std::optional<QString> roomRedirect(qint64 roomId, const RoomFacts& room)
{
  if (roomId <= 0 || roomPageOf(room) != RoomPage::elsewhere)
    return std::nullopt;
  return (room.member ? u"/rooms/"_s : u"/preview/"_s) + QString::number(roomId);
}

qint64 followerCount(const RoomFacts& room)
{
  // The owner counts as one member: 5 members give 4 followers, 1 or 0 give 0.
  return room.memberCount > 1 ? room.memberCount - 1 : 0;
}

QString communityStats(const RoomFacts& room, const S& s)
{
  QStringList parts;
  // Added even at 0, so the line is never empty.
  parts << compactCount(room.memberCount, s.isFa()) + s.t(u" members"_s, u" عضو"_s);
  if (room.online > 0)
    parts << compactCount(room.online, s.isFa()) + s.t(u" online"_s, u" آنلاین"_s);
  if (!room.category.isEmpty())
    parts << topicLabel(s, room.category);
  return parts.join(u" · "_s);
}

} // namespace quorel::roomprofile
