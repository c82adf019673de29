#pragma once

// The rules of a room's info page and a person's info page, without any view: which parts
// show for a room's type and the user's role in it, what a profile record says (with every
// key checked for its type), the groups two people share, and the chats a bot can be added to.
//
//   const RoomInfoView shown = roomInfoView(room, me, repo->isProtectedChat(room), now);
//   const UserInfoView page = userInfoView({.userId = 7, .me = me, .profile = profile}, s);
//   const CommonGroups groups = commonGroups(ids, rooms, expanded);

#include "l10n/s.h"
#include "store/records.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace quorel::roominfo {

/// "owner" and "admin" manage a room.
bool isAdmin(const db::Room& room);
/// The level is "none", or a mute time lies after `now`.
bool isMuted(const db::Room& room, const QDateTime& now);

/// What a room's info page shows of one room for the signed-in user `me`.
struct RoomInfoView
{
  bool admin = false;
  bool muted = false;
  /// The page bar's edit icon and the header's "Edit" chip.
  bool edit = false;
  /// The row of big buttons (groups and channels only), and which of its buttons show.
  bool actionRow = false;
  bool addMembers = false;
  bool videoChat = false;
  /// The invite section, and its one row (only with an invite key).
  bool inviteSection = false;
  bool inviteRow = false;
  /// The outside network's badge on the avatar (a bridged room with its network).
  bool networkBadge = false;
  // The lists section.
  bool membersRow = false;
  bool mentionsRow = false;
  // The user's own settings.
  bool notificationsRow = false;
  bool chatLockRow = false;
  /// Leave (and Delete room for the owner), unless it is a direct chat or the user's own
  /// channel.
  bool leaveSection = false;
  bool deleteRow = false;

  bool operator==(const RoomInfoView&) const = default;
};

RoomInfoView roomInfoView(const db::Room& room, qint64 me, bool protectedChat,
                          const QDateTime& now);

/// The notification row's subtitle for a level: "Mentions only", "Nothing" or "All messages".
QString notifyLevelText(const QString& level, const S& s);
/// The three levels in the order the sheet offers them.
QStringList notifyLevels();
QString notifyLevelLabel(const QString& level, const S& s);

/// "Are you sure you want to leave <name>?" and "Delete <name> for everyone?".
QString leaveQuestion(const QString& name, const S& s);
QString deleteQuestion(const QString& name, const S& s);

// ---- a person's or a bot's page ----

/// What a person's page is built from.
struct UserInfoInputs
{
  qint64 userId = 0;
  /// The signed-in user.
  qint64 me = 0;
  /// The record of GET /users/<id>; none until it arrives.
  std::optional<QJsonObject> profile = {};
  /// The cached user row.
  std::optional<db::User> row = {};
  /// The last-seen text of the profile's `last_seen_at` (none when it gives none).
  std::optional<QString> lastSeen = {};
  /// The bot is one of the server's protected bots.
  bool protectedBot = false;
};

/// What a person's page shows.
struct UserInfoView
{
  QString name;
  /// The picture address as the server gave it ("" for none).
  QString avatar;
  bool me = false;
  bool bot = false;
  bool loaded = false;
  /// "@username • Online" (parts left out when empty; none before the profile).
  QString subtitle;
  bool presenceDot = false;
  bool online = false;
  QString presence;
  // The action row.
  bool secretButton = false;
  bool callButton = false;
  bool profileButton = false;
  /// The page bar's More button (the user menu).
  bool moreMenu = false;
  /// A bot's main app ("" for none).
  QString mainApp;
  QString bio;
  QString aboutTitle;
  bool noteSection = false;
  QString note;
  QString status;
  QString email;
  QString phone;
  bool commonGroups = false;
  bool botSection = false;
  /// The Stop/Restart row (not for a protected bot).
  bool stopRow = false;
  bool blocked = false;

  bool operator==(const UserInfoView&) const = default;
};

UserInfoView userInfoView(const UserInfoInputs& in, const S& s);

/// A copy of the profile with `key` set (the page's own copy after block, stop or a note).
QJsonObject withKey(QJsonObject profile, const QString& key, const QJsonValue& value);

/// The groups two people share, as a person's page lists them.
struct CommonGroups
{
  /// The rooms shown (the first 5 unless expanded).
  QList<db::Room> shown;
  /// The rooms found in the local list.
  qsizetype count = 0;
  /// The "Show all" row.
  bool showAll = false;
};

/// The server's ids in its order, each the local room with that id; ids without a local
/// room are left out.
CommonGroups commonGroups(const QList<qint64>& ids, const QList<db::Room>& rooms, bool expanded);
constexpr int kCommonGroupsShown = 5;

/// Where a bot may go, by its profile's `bot_info` (both allowed unless it says false).
struct BotJoin
{
  bool groups = true;
  bool channels = true;
};
BotJoin botJoin(const QJsonObject& profile);
/// The rooms the user manages that the bot may join: groups, and channels that are nobody's
/// personal channel, in the given order.
QList<db::Room> botChatCandidates(const QList<db::Room>& rooms, BotJoin join);
/// The toast when there is no candidate.
QString noBotChatText(BotJoin join, const S& s);

} // namespace quorel::roominfo

namespace quorel::roominfo {

/// The toast of a failed adding of members: "This group is full" for "limit_reached", else the
/// federation problem the error names, else "Something went wrong".
QString addMembersFailure(const std::exception& error, const S& s);
/// "Something went wrong" / "مشکلی پیش آمد".
QString somethingWrong(const S& s);

} // namespace quorel::roominfo
