#pragma once

// Global search's rules, pure: when typing searches, how stored rooms match a query, and the
// result list (section titles, chat rows of stored rooms, rows of the server's people, rooms and
// bots, message rows) for the kind selected.
//
//   const QString needle = search::needleOf(u" @News "_s);          // "news"
//   const QList<search::Row> rows = search::sections(rooms, needle, lists, context);
//
// Matching lower-cases with QString::toLower and tests with contains: no other folding (no
// Arabic and Persian letter variants, no digits of other scripts).

#include "chat/api/directory_api.h"
#include "store/records.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace quorel {

class AppCalendar;
class S;
class SealedBodies;

namespace search {

/// Typing is searched this long after the last keystroke.
inline constexpr int kPauseMs = 350;
/// Under "all", each section shows this many rows.
inline constexpr int kSectionPreview = 3;

/// The kinds of result, in the order of the chips.
enum class SearchKind
{
  all,
  chats,
  messages,
  channels,
  groups,
  bots,
  people,
};

QList<SearchKind> allKinds();
/// "all", "chats", "messages", "channels", "groups", "bots", "people".
QString kindId(SearchKind kind);
std::optional<SearchKind> kindFromId(const QString& id);
/// The chip's label, also the section's title.
QString kindLabel(SearchKind kind, const S& s);

/// The text trimmed, with its first "@" (wherever it stands) removed.
QString withoutAt(const QString& text);
/// Typing `text` starts a search: trimmed and without its first "@" it keeps 2 characters.
bool searchable(const QString& text);
/// What stored rooms are matched against: withoutAt, lower-cased.
QString needleOf(const QString& query);

/// The room's shown name for matching: `peer_name` for direct and secret chats, else `name`.
QString shownName(const db::Room& room);
/// The room (not Saved Messages) has the needle in its shown name, public name or peer's
/// public name, lower-cased. The needle is lower-case.
bool matches(const db::Room& room, const QString& needle);
/// Indexes of the matching rooms, in the order given; none for a needle under 2 characters.
QList<qsizetype> localMatches(const QList<db::Room>& rooms, const QString& needle);

/// One message result: the room it is in and the message as the server sent it.
struct MessageHit
{
  qint64 roomId = 0;
  QString roomName;
  QJsonObject message;

  bool operator==(const MessageHit&) const = default;
};
/// The hits of a message search reply; entries without a `message` object, or without an
/// integer room id (the entry's `room_id`, else the message's), are left out.
QList<MessageHit> messageHits(const QList<QJsonObject>& reply);

/// What the server answered last, per list.
struct Lists
{
  QList<DirectoryPerson> users;
  QList<DirectoryRoom> rooms;
  QList<DirectoryPerson> bots;
  QList<MessageHit> messages;
};

/// What a row is.
enum class RowKind
{
  /// A section's title (its kind's label), with "Show all" when rows are hidden.
  title,
  /// A stored room, drawn as the chats list draws it.
  chat,
  person,
  bot,
  publicRoom,
  message,
};

/// The trailing button of a server row.
enum class RowAction
{
  none,
  /// A bot's mini app.
  open,
  /// A bot not started yet.
  start,
  /// Join or follow a public room.
  join,
};

/// One row of the result list.
struct Row
{
  QString key;
  RowKind kind = RowKind::title;
  SearchKind section = SearchKind::all;
  /// Title rows: the section's label. Server rows: the name. Message rows: the author.
  QString title;
  /// Title rows: "Show all" selects the section's kind.
  bool showAll = false;
  /// Chat rows: the stored room.
  db::Room room;
  /// Person, bot and public-room rows: the item's id. Message rows: the room's id.
  qint64 id = 0;
  /// Absolute; "" for none.
  QString avatar;
  QString verified;
  QString business;
  QString subtitle;
  bool subtitleLtr = false;
  RowAction action = RowAction::none;
  QString actionLabel;
  bool actionBusy = false;
  /// Public rooms: "channel" or "group".
  QString roomType;
  /// Public rooms: the user is in it (a tap opens its chat).
  bool joined = false;
  /// Public rooms: what its public page opens with.
  QJsonObject item;
  /// Message rows.
  qint64 seq = 0;
  QString roomName;
  QString body;
  QString time;
  QVariantList attachments;

  bool operator==(const Row&) const = default;
};

/// What the result list depends on besides rooms, needle and lists.
struct Context
{
  SearchKind kind = SearchKind::all;
  /// Rooms joined from the screen since it opened, and those whose join is in flight.
  QSet<qint64> joined;
  QSet<qint64> joining;
  /// The bot has a menu-button mini app.
  std::function<bool(qint64)> botHasApp;
  /// Makes a server address absolute; none without a repository (no pictures then).
  std::function<QString(const QString&)> absolute;
  const S* s = nullptr;
  /// Dates of message rows (none: no dates).
  const AppCalendar* calendar = nullptr;
  QDateTime now;
  /// The chat is locked (not opened with its code in this run): its message hits are left out.
  std::function<bool(qint64 roomId)> locked;
  /// Opens a secret chat's sealed bodies of message rows ("🔒" until opened; all without one).
  const SealedBodies* sealed = nullptr;
};

/// The public room's audience: its member count in the interface language's number format
/// with " subscribers" for a channel, " members" otherwise.
QString audience(const DirectoryRoom& room, const S& s);

/// The result list: for each section built (all of them under "all", else the selected one)
/// that has rows, its title and its rows (3 under "all"). The message hits of a locked chat
/// are left out while it is locked; a secret chat's bodies show only as opened here.
QList<Row> sections(const QList<db::Room>& rooms, const QString& needle, const Lists& lists,
                    const Context& context);

} // namespace search
} // namespace quorel
