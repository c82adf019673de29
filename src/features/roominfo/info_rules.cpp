/*
 * Decides what the info pages of rooms and people show, and which texts go with it. The functions
 * work only on their arguments, including the current time and the user's own id, so the same
 * input gives the same view. roomInfoView() builds on isAdmin() and isMuted(), and
 * botChatCandidates() and noBotChatText() take the permissions that botJoin() reads from a bot's
 * profile.
 */
#include "features/roominfo/info_rules.h"

#include <QJsonArray>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace quorel::roominfo {

namespace {

bool directKind(const QString& type)
{
  return type == u"dm" || type == u"secret";
}

/// A member that is a text, else "".
QString text(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  return v.isString() ? v.toString() : QString();
}

} // namespace

bool isAdmin(const db::Room& room)
{
  return room.role == u"owner" || room.role == u"admin";
}

// The level "none" mutes without an end. Otherwise the mute time must be valid and later than now:
// a mute until 12:00 is over at 12:00 exactly.
bool isMuted(const db::Room& room, const QDateTime& now)
{
  return room.notifyLevel == u"none" ||
         (room.muteUntil && room.muteUntil->isValid() && *room.muteUntil > now);
}

RoomInfoView roomInfoView(const db::Room& room, qint64 me, bool protectedChat, const QDateTime& now)
{
  RoomInfoView v;
  v.admin = isAdmin(room);
  v.muted = isMuted(room, now);
  v.edit = v.admin;
  const bool group = room.type == u"group";
  const bool channel = room.type == u"channel";
  v.actionRow = group || channel;
  v.addMembers = v.actionRow && v.admin;
  // In an ordinary group everyone may start one; in a read-only group or a channel only admins
  // may.
  v.videoChat = v.actionRow && ((group && !room.readOnly) || v.admin);
  v.inviteSection = v.admin && room.type != u"dm";
  // The section can show without this row when the room has no key yet.
  v.inviteRow = v.inviteSection && room.inviteKey && !room.inviteKey->isEmpty();
  v.networkBadge = room.type == u"bridged" && !room.bridgeNetwork.isEmpty();
  const bool direct = directKind(room.type);
  // A channel's member list is for its admins only; other rooms that are not direct chats show it
  // to everyone.
  v.membersRow = !direct && (!channel || v.admin);
  v.mentionsRow = !direct;
  v.notificationsRow = !protectedChat;
  v.chatLockRow = room.type != u"saved" && room.type != u"secret";
  // A user cannot leave their own personal room: with me = 7, personalOf = 7 hides the section,
  // while a room without personalOf compares as 0 and keeps it. The delete row follows, so an
  // owner cannot delete a personal room from here either.
  v.leaveSection = !direct && room.personalOf.value_or(0) != me;
  v.deleteRow = v.leaveSection && room.role == u"owner";
  return v;
}

// "all" has no branch in notifyLevelLabel(); it gets its text from the fallback there, as an
// unknown level does.
QStringList notifyLevels()
{
  return {u"all"_s, u"mentions"_s, u"none"_s};
}

QString notifyLevelLabel(const QString& level, const S& s)
{
  if (level == u"mentions")
    return s.t(u"Mentions only"_s, u"فقط منشن\u200Cها"_s);
  if (level == u"none")
    return s.t(u"Nothing"_s, u"هیچ"_s);
  return s.t(u"All messages"_s, u"همه\u200Cی پیام\u200Cها"_s);
}

QString notifyLevelText(const QString& level, const S& s)
{
  return notifyLevelLabel(level, s);
}

QString leaveQuestion(const QString& name, const S& s)
{
  return s.t(u"Are you sure you want to leave "_s + name + u"?"_s,
             u"آیا مطمئن هستید که می\u200Cخواهید "_s + name + u" را ترک کنید؟"_s);
}

QString deleteQuestion(const QString& name, const S& s)
{
  return s.t(u"Delete "_s + name + u" for everyone?"_s, name + u" برای همه حذف شود؟"_s);
}

// Also works before the profile arrives. An empty object then stands in, so its lookups give empty
// texts and false, and name, avatar and online state can still come from the cached row.
UserInfoView userInfoView(const UserInfoInputs& in, const S& s)
{
  UserInfoView v;
  const QJsonObject p = in.profile.value_or(QJsonObject());
  // Taken from the input rather than from p, since a profile that arrived empty still counts as
  // loaded.
  v.loaded = in.profile.has_value();
  v.me = in.userId == in.me;
  v.bot = p.value("is_bot"_L1).toBool(false);
  v.name = text(p, "display_name"_L1);
  if (v.name.isEmpty() && in.row)
    v.name = in.row->displayName;
  // A text in the profile wins even when it is empty; the row's picture is used only if the member
  // is missing or not a text.
  if (p.value("avatar_url"_L1).isString())
    v.avatar = p.value("avatar_url"_L1).toString();
  else if (in.row && in.row->avatarUrl)
    v.avatar = *in.row->avatarUrl;
  v.online = in.row && in.row->online;
  v.presence = text(p, "presence"_L1);
  v.presenceDot = !v.bot;
  // A person with the username "sam" who is online gets "@sam • Online". When offline, the
  // last-seen text takes the second place, if there is one. A bot shows its username alone.
  if (v.loaded) {
    QStringList parts;
    const QString username = text(p, "username"_L1);
    if (!username.isEmpty())
      parts << u"@"_s + username;
    if (!v.bot) {
      if (v.online)
        parts << s.t(u"Online"_s, u"آنلاین"_s);
      else if (in.lastSeen && !in.lastSeen->isEmpty())
        parts << *in.lastSeen;
    }
    v.subtitle = parts.join(u" • "_s);
  }
  v.secretButton = v.loaded && !v.bot && !v.me;
  // Before the profile arrives a person is assumed: Call shows, except on the user's own page.
  v.callButton = !v.bot && !v.me;
  // Unlike the secret chat button, this one also shows on the user's own page.
  v.profileButton = v.loaded && !v.bot;
  v.moreMenu = v.loaded && !v.bot;
  const QJsonValue botInfo = p.value("bot_info"_L1);
  if (v.bot && botInfo.isObject())
    v.mainApp = text(botInfo.toObject(), "main_app"_L1);
  v.bio = text(p, "bio"_L1).trimmed();
  v.aboutTitle =
      v.bot ? s.t(u"About"_s, u"درباره\u200Cی ربات"_s) : s.t(u"About me"_s, u"درباره من"_s);
  v.noteSection = v.loaded && !v.bot && !v.me;
  v.note = text(p, "note"_L1);
  v.status = text(p, "status_text"_L1);
  v.email = text(p, "email"_L1);
  v.phone = text(p, "phone"_L1);
  v.commonGroups = v.loaded && !v.bot && !v.me;
  v.botSection = v.bot;
  v.stopRow = v.bot && !in.protectedBot;
  v.blocked = p.value("blocked"_L1).toBool(false);
  return v;
}

// Works on its own copy, so the caller's profile stays as it was. An existing key is overwritten.
QJsonObject withKey(QJsonObject profile, const QString& key, const QJsonValue& value)
{
  profile.insert(key, value);
  return profile;
}

// The result follows the order of ids, not of rooms. Ids without a matching room are skipped, so
// count can be lower than the number of ids given.
CommonGroups commonGroups(const QList<qint64>& ids, const QList<db::Room>& rooms, bool expanded)
{
  CommonGroups out;
  QList<db::Room> found;
  for (qint64 id : ids) {
    const auto it =
        std::find_if(rooms.cbegin(), rooms.cend(), [id](const db::Room& r) { return r.id == id; });
    if (it != rooms.cend())
      found.append(*it);
  }
  out.count = found.size();
  // Finding exactly kCommonGroupsShown groups needs no button, as all of them are already visible.
  // mid() copes with shorter lists.
  out.showAll = !expanded && found.size() > kCommonGroupsShown;
  out.shown = expanded ? found : found.mid(0, kCommonGroupsShown);
  return out;
}

BotJoin botJoin(const QJsonObject& profile)
{
  BotJoin join;
  const QJsonValue info = profile.value("bot_info"_L1);
  if (!info.isObject())
    return join;
  const QJsonObject o = info.toObject();
  // Only an explicit false forbids joining. A missing member is undefined, which differs from
  // false, so the bot may join.
  join.groups = o.value("can_join_groups"_L1) != QJsonValue(false);
  join.channels = o.value("can_join_channels"_L1) != QJsonValue(false);
  return join;
}

// Keeps the rooms the user administers and the bot may join, in their given order. Personal
// channels are left out, and so are types other than group and channel.
QList<db::Room> botChatCandidates(const QList<db::Room>& rooms, BotJoin join)
{
  QList<db::Room> out;
  for (const db::Room& r : rooms) {
    if (!isAdmin(r))
      continue;
    if ((r.type == u"group" && join.groups) ||
        (r.type == u"channel" && !r.personalOf && join.channels))
      out.append(r);
  }
  return out;
}

// The last sentence serves both remaining cases: the bot may join groups and channels, or neither.
QString noBotChatText(BotJoin join, const S& s)
{
  if (join.groups && !join.channels)
    return s.t(u"You don't manage any group yet."_s, u"هنوز مدیر هیچ گروهی نیستید."_s);
  if (join.channels && !join.groups)
    return s.t(u"You don't manage any channel yet."_s, u"هنوز مدیر هیچ کانالی نیستید."_s);
  return s.t(u"You don't manage any group or channel yet."_s,
             u"هنوز مدیر هیچ گروه یا کانالی نیستید."_s);
}

} // namespace quorel::roominfo

#include "features/chat/federation.h"
#include "net/api_error.h"

namespace quorel::roominfo {

QString somethingWrong(const S& s)
{
  return s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
}

// The full-group code is tested first, then the federation texts. An empty text from fedProblem()
// means it has nothing to say about this error, so the general sentence is used.
QString addMembersFailure(const std::exception& error, const S& s)
{
  if (apiErrorCode(error) == u"limit_reached")
    return s.t(u"This group is full"_s, u"ظرفیت این گروه پر است"_s);
  const QString federation = chat::fedProblem(s, error);
  return federation.isEmpty() ? somethingWrong(s) : federation;
}

} // namespace quorel::roominfo
