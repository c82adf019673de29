/*
 * Decides from a single room's row whether and how the picker shows it, and edits a caller's tick
 * list. Nothing here keeps state: the filter, strings and ticks are passed in. offeredChat()
 * compares the filter with the words chatKind() returns, so the two must stay in step.
 */
#include "features/chatpicker/chat_picker_rules.h"

using namespace Qt::StringLiterals;

namespace quorel::chatpicker {

QString chatKind(const db::Room& room)
{
  if (room.type == u"group" || room.type == u"community")
    return u"groups"_s;
  if (room.type == u"channel")
    return u"channels"_s;
  if (room.peerIsBot)
    return u"bots"_s;
  return u"users"_s;
}

bool offeredChat(const db::Room& room, const std::optional<QSet<QString>>& allow)
{
  if (room.type == u"secret")
    return false;
  // The user cannot post where the room is read-only and they are a plain member.
  if (room.readOnly && room.role == u"member")
    return false;
  // No filter admits every kind, while an empty set admits none.
  return !allow || allow->contains(chatKind(room));
}

QString pickerTitle(const db::Room& room, const S& s)
{
  if (room.type == u"dm" || room.type == u"secret")
    return room.peerName.value_or(QString());
  if (room.type == u"saved")
    return s.t(u"Saved Messages"_s, u"پیام‌های ذخیره‌شده"_s);
  return room.name;
}

bool titleMatches(const QString& title, const QString& query)
{
  return query.isEmpty() || title.toLower().contains(query.toLower());
}

QString titleIconKind(const db::Room& room)
{
  // A "community" falls through, unlike in chatKind(), and gets no icon unless its peer is a bot.
  if (room.type == u"group" || room.type == u"channel")
    return room.type;
  if (room.peerIsBot)
    return u"bot"_s;
  return {};
}

QString titleVerified(const db::Room& room)
{
  return room.type == u"dm" ? room.peerVerified : room.verified;
}

bool toggleTick(QList<qint64>& ticks, qint64 roomId)
{
  // Removal comes before the limit check, so a full list can still shrink.
  if (ticks.removeOne(roomId))
    return true;
  if (ticks.size() >= kMaxChats)
    return false;
  ticks.append(roomId);
  return true;
}

} // namespace quorel::chatpicker
