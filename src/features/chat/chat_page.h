#pragma once

// The rules of the chat page that need no view: what the bottom area holds, the heights the
// message list is inset by before anything was measured, the orders of a selection, the files
// of a drop, the rows of a server message list and the member load. The chat page's view
// model (qml/chat_view_model.h) applies them.

#include "chat/upload.h"
#include "store/records.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace quorel {

class ChatRepository;
class MembersApi;
struct MemberRecord;

// ---- the bottom area ----

/// What the bottom area holds, from the first case that applies.
enum class BottomArea
{
  /// Nothing (no room row).
  None,
  /// "You have blocked this user." with Unblock.
  Blocked,
  /// "Bot stopped" with Restart bot.
  BotStopped,
  /// The "Start" button of a bot chat with nothing written yet.
  Start,
  /// One of the secret-chat texts (SecretText).
  Secret,
  /// The composer (with the selection bar over it while something is selected).
  Composer,
  /// The selection bar alone.
  Selection,
  /// The mute button of a channel.
  Mute,
  /// "Only admins can write here".
  AdminsOnly,
};

enum class SecretText
{
  None,
  Ended,
  Waiting,
  OtherDevice,
};

struct BottomFacts
{
  bool hasRow = false;
  QString type;
  QString role;
  bool readOnly = false;
  bool peerIsBot = false;
  /// A direct chat whose peer's profile says blocked.
  bool blocked = false;
  /// The message query delivered; every message shown so far is a system message.
  bool loaded = false;
  bool onlySystem = false;
  bool selecting = false;
  /// A secret chat: the store's state of it, and whether this device holds its key.
  QString secretState;
  bool keyHere = false;
  /// The account has a secret-chat store; without one a secret chat that has not ended waits.
  bool secretStore = true;
};

bool isManager(const QString& role);
/// A row exists and it is not read-only, or the user manages it.
bool canPost(const BottomFacts& facts);
/// "secret", "composer" or "read-only"; "" without a row.
QString bottomKind(const BottomFacts& facts);
BottomArea bottomArea(const BottomFacts& facts);
SecretText secretText(const BottomFacts& facts);

/// The heights the list is inset by, for the whole program run: the last one measured of any
/// chat, and the resting bottom-area height of each kind. Before the first measurement they
/// hold a header bar's and a composer's height.
struct PageHeights
{
  static constexpr double initialHeader = 64;
  static constexpr double initialBottom = 64;

  double lastHeader = initialHeader;
  double lastBottom = initialBottom;
  QHash<qint64, QString> kindOf;
  QHash<QString, double> bottomByKind;

  /// The bottom height of a room before its own is measured.
  double bottomFor(const QString& kind) const { return bottomByKind.value(kind, lastBottom); }
  /// The window's one copy.
  static PageHeights& shared();
};

// ---- selection ----

/// The seqs handed to the server's delete: in the order they were selected.
QList<qint64> deleteOrder(const QList<qint64>& selected);
/// The seqs handed to the forward sheet: ascending.
QList<qint64> forwardOrder(const QList<qint64>& selected);

// ---- drops ----

/// The files of a drop of `urls` (a text/uri-list): local files only, directories left out;
/// the name is the path after its last "/", the type the one the drop reported (none here)
/// else the one its name's extension gives.
QList<Upload> droppedFiles(const QList<QUrl>& urls);

// ---- server message lists ----

/// One row of a list of server messages.
struct ServerListRow
{
  QJsonObject message;
  /// The element was a wrapper {"message": ..., "room_name": ...}.
  bool wrapped = false;
  QString roomName;
};

/// The rows of a list as the server sent it; the room name only for wrapped elements with
/// `showRoom`.
QList<ServerListRow> serverListRows(const QList<QJsonObject>& elements, bool showRoom);

// ---- members ----

/// A member record as a `users` row: defaults for what it lacks, the avatar made absolute on
/// the repository's server, online as the repository's presence says.
db::UsersCompanion memberRow(const MemberRecord& member, const ChatRepository& repo);

/// Loads the room's members (500 at most) into the `users` table; any failure ends the load
/// silently. `owner` going away cancels the request.
QCoro::Task<> loadMembers(ChatRepository* repo, MembersApi* api, qint64 roomId,
                          QObject* owner = nullptr);

} // namespace quorel
