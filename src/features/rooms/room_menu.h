#pragma once

// The room menu: the one list of actions on a single room, shown at the pointer from the chats
// list, as a sheet under the room peek and from the room info page (without what that page
// offers itself); and moving a channel between the chats list and the Explore feed.
//
//   const RoomMenuFacts facts = roomMenuFacts(scope, room);        // frozen for this showing
//   QList<RoomMenuOption> options = roomMenuOptions(room, facts, s); // the entries, in order
//   showRoomMenu(scope, roomId, QPointF(x, y), {}, context);        // menu, then the chosen work
//   moveChannel(scope, roomId, true, context);                      // to Explore, with a toast
//
// The entries' submenus (mute durations, the folder list, the lock options) open at the menu's
// position, or as bottom sheets when it has none (the peek). Work that follows a choice runs
// after the menu has closed; its toasts and navigation happen only while `context` (the item
// that asked) is still there.

#include "base/scope.h"
#include "features/rooms/folders.h"
#include "store/records.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QPointF>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <optional>

namespace quorel {

class S;

/// The entries of the room menu, in their order.
enum class RoomMenuEntry
{
  OpenWindow,
  ShowProfile,
  AddToFolder,
  AddToChats,
  Pin,
  Lock,
  Bot,
  Read,
  Mute,
  Archive,
  Leave,
};

/// What is fixed about a room when its menu is built (a change while it shows does not
/// relabel it).
struct RoomMenuFacts
{
  /// Unread messages, else the room's "marked unread" flag.
  bool unreadLooking = false;
  /// Notifications off, or muted until a time still ahead.
  bool muted = false;
  /// A direct chat with one of the server's protected bots.
  bool protectedChat = false;
  bool locked = false;
  /// The bot peer's loaded profile says it is blocked (a profile not loaded: not stopped).
  bool botStopped = false;
  /// Not a direct, secret or Saved Messages chat, nor the user's own personal channel.
  bool leavable = false;

  bool operator==(const RoomMenuFacts&) const = default;
};

/// One entry as shown: its stable id ("mute", "leave", ...), label, icon and danger flag.
struct RoomMenuOption
{
  RoomMenuEntry entry;
  QString id;
  QString label;
  QString icon;
  bool danger = false;
  /// It leads to a further list (mute durations, folders).
  bool submenu = false;
};

/// Whether the room has a bot peer.
bool hasBotPeer(const db::Room& room);

/// The facts from their sources. `botBlocked`: the bot peer's profile `blocked`, when loaded.
RoomMenuFacts roomMenuFacts(const db::Room& room, const QDateTime& now, qint64 me,
                            bool protectedChat, bool locked, std::optional<bool> botBlocked);
/// The facts as the window's repository, profiles, session and clock hold them now.
RoomMenuFacts roomMenuFacts(Scope& scope, const db::Room& room);

/// The room's entries, in order. `inProfile`: asked from the room info page.
QList<RoomMenuOption> roomMenuOptions(const db::Room& room, const RoomMenuFacts& facts, const S& s,
                                      bool inProfile = false);
/// The entries as a menu or sheet takes them (label, icon, danger, submenu, key).
QVariantList shownOptions(const QList<RoomMenuOption>& options);

/// The page "Show profile" opens.
struct ProfileTarget
{
  enum Kind
  {
    None,
    User,
    Room
  } kind = None;
  /// The user (User) or the room (Room).
  qint64 id = 0;
  /// User: the direct chat it is opened from, when there is one.
  std::optional<qint64> room = {};

  bool operator==(const ProfileTarget&) const = default;
};
ProfileTarget profileTarget(const db::Room& room);

/// Opens the profile panel of `target` beside `context` (the item the menu was asked from).
/// The view layer sets it; without one the entry does nothing.
using ProfileOpener = std::function<void(const ProfileTarget& target, QObject* context)>;
void setProfileOpener(ProfileOpener opener);

/// The mute durations: their ids ("1h", "8h", "2d", "off"), labels and icons.
QList<RoomMenuOption> muteOptions(const S& s);
/// The mute-until time of a duration chosen at `now`; none for "off" (notifications off) or an
/// unknown id.
std::optional<QDateTime> muteUntilFor(const QString& id, const QDateTime& now);

/// The location shows this room's chat: exactly "rooms" and a segment naming the room.
bool isRoomOpen(const QString& location, qint64 roomId,
                const std::function<qint64(const QString&)>& roomOf);

/// The folder's own rooms with `roomId` taken out when it was there, else added at the end.
/// `added` tells which.
QList<qint64> toggledRooms(const QList<qint64>& rooms, qint64 roomId, bool* added);

/// The body of PATCH /rooms/{id}/prefs that moves a channel to the feed (true) or back.
QJsonObject moveChannelBody(bool feedOnly);

/// Builds the room's menu and shows it at `at` (a sheet without it); the chosen entry's work
/// follows. Nothing shows while signed out or for a room not in the cache.
QCoro::Task<> showRoomMenu(Scope& scope, qint64 roomId, std::optional<QPointF> at = {},
                           bool inProfile = false, QPointer<QObject> context = {});
/// The work of one entry of a menu built for `room` with `facts`; its submenus open at `at`.
QCoro::Task<> runRoomMenuEntry(Scope& scope, db::Room room, RoomMenuFacts facts, QString id,
                               std::optional<QPointF> at, QPointer<QObject> context);
/// PATCH prefs with `feed_only`, then the room list again, then a toast (failures too).
QCoro::Task<> moveChannel(Scope& scope, qint64 roomId, bool feedOnly,
                          QPointer<QObject> context = {});
/// The folder list with a check on the folders that hold the room by hand, then "New folder";
/// a folder chosen takes the room in or lets it go.
QCoro::Task<> addToFolder(Scope& scope, db::Room room, std::optional<QPointF> at,
                          QPointer<QObject> context = {});

} // namespace quorel
