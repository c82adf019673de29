#pragma once

// The rules of the chat page's header bar without a view: the title, the status line under it
// and its colour, the identity pill's pieces, which action buttons and room menu entries a room
// has, and which info page its pill opens. The header's view model (qml/chat_header_model.h)
// feeds them the room row, the peer's user row, who types and the peer's last-seen time.

#include "store/records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorel {

class S;

/// What the header is built from; every member may be missing while it loads or after it
/// failed.
struct HeaderInputs
{
  /// The room row; none while it has not loaded.
  std::optional<db::Room> room;
  /// The peer's `users` row (rooms with a peer id only).
  std::optional<db::User> peer;
  /// The display names of the users typing in the room, in the order they started; a user
  /// whose row is unknown gives an empty name. Empty while nobody types.
  QStringList typingNames;
  /// How many users type (names may be missing from the list above).
  int typingCount = 0;
  /// "Last active ..." of the peer's profile, for a direct chat with a person; empty when the
  /// profile has no usable time.
  QString lastSeen;
};

/// The status line under the title ("" for none) and whether it takes the accent colour.
struct HeaderSubtitle
{
  QString text;
  bool accent = false;
  bool operator==(const HeaderSubtitle&) const = default;
};

/// The action buttons beside the identity pill (search and the menu always show).
struct HeaderActions
{
  bool profile = false;
  bool call = false;
  bool videoCall = false;
  bool operator==(const HeaderActions&) const = default;
};

/// The entries of the room menu, in their order.
enum class RoomMenuEntry
{
  VideoCall,
  Files,
  Starred,
  /// Saved Messages only: the starred messages of every chat ("/system/starred").
  StarredAll,
  Pinned,
  Mentions,
  Members,
  SecretTimer,
  EndSecretChat,
  ChatInfo,
  AddToChats,
  /// The chat's lock: set one, or the options of a locked chat.
  ChatLock,
  Leave,
};

/// The info page a tap on the identity pill opens.
struct InfoPage
{
  enum class Kind
  {
    /// A person's page (`userId`), opened from the room `roomId`.
    User,
    /// The room's own page.
    Room,
  };
  Kind kind = Kind::Room;
  qint64 userId = 0;
  qint64 roomId = 0;
  bool operator==(const InfoPage&) const = default;
};

/// A direct chat ("dm") whose peer is a person, not a bot.
bool isPersonChat(const db::Room& room);
/// "owner" and "admin" manage a room.
bool managesRoom(const db::Room& room);

/// The title: the peer's name in direct and secret chats, the title of Saved Messages, else
/// the room's name; "" without a row.
QString headerTitle(const std::optional<db::Room>& room, const S& s);

/// The typing text: "is typing…" in a direct chat, else the typing users' names joined with
/// "، " followed by "is typing…" or, from two names on, "are typing…".
QString typingText(const QString& type, const QStringList& names, const S& s);

/// The status line under the title and its colour.
HeaderSubtitle headerSubtitle(const HeaderInputs& in, const S& s);

/// The avatar's presence dot: only for a direct chat with a person whose row says online.
bool peerShownOnline(const HeaderInputs& in);

/// The icon of the title line: "lock" for a secret chat, "kind" for the room kind's icon (a
/// group, a channel or a bot peer), "" for none.
QString titleIcon(const db::Room& room);

/// The verified mark of the title line: the peer's in a direct chat, else the room's.
QString verifiedMark(const db::Room& room);

/// Which action buttons show.
HeaderActions headerActions(const std::optional<db::Room>& room);

/// The room menu's entries, in order.
QList<RoomMenuEntry> roomMenu(const std::optional<db::Room>& room);

/// A menu entry's stable id ("files", "leave", ...), its label, its icon and whether it is
/// marked dangerous.
QString menuEntryId(RoomMenuEntry entry);
QString menuEntryLabel(RoomMenuEntry entry, const S& s);
QString menuEntryIcon(RoomMenuEntry entry);
bool menuEntryDanger(RoomMenuEntry entry);
std::optional<RoomMenuEntry> menuEntryOf(const QString& id);

/// Whether the identity pill reacts to taps: a loaded row that is not Saved Messages.
bool identityTappable(const std::optional<db::Room>& room);

/// The info page of a room: the person's page for a direct or secret chat with a peer id, else
/// the room's page.
InfoPage infoPageOf(const db::Room& room);

/// The address of the call screen for the room, ringing, with video or without.
QString callPath(qint64 roomId, bool video);

} // namespace quorel
