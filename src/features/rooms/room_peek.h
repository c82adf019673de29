#pragma once

// The room peek: a quick look into a room without opening it. A long press on a row of the
// chats list in a narrow window lays a blurred layer over the window with the room's last
// messages on a card and the room's menu entries under it; tapping the card opens the room, an
// entry closes the peek and runs it (its submenus as sheets), a tap outside closes it.
//
//   showRoomPeek(scope, roomId, context);
//   const QList<PeekLine> lines = peekLines(newestFirst, me, s);   // what the card shows
//
// The peek marks nothing read and stores nothing: a room never synced on this device
// (`synced_seq` 0) is previewed from the server, every other from the cache. A secret chat's
// bodies show only as opened on this device ("🔒" until then); a locked chat shows none of its
// messages until it is unlocked.

#include "base/scope.h"
#include "store/records.h"

#include <QCoro/QCoroTask>
#include <QPointer>

namespace quorel {

class S;
class SealedBodies;

/// One message line of the peek.
struct PeekLine
{
  /// The message's client id, else its room and seq.
  QString key;
  /// The signed-in user wrote it (end side, outgoing colours).
  bool own = false;
  /// A sticker: its picture alone, no bubble and no author.
  bool sticker = false;
  QString stickerUrl;
  QString stickerMime;
  QString text;
  /// Another person's name above the text; "" for the user's own lines and stickers.
  QString author;

  bool operator==(const PeekLine&) const = default;
};

/// The room is previewed from the server (never synced here), not from the cache.
bool peekFromServer(const db::Room& room);

/// "📷 Photo", "🎤 Voice message", "🎬 Video" or "📎 File" by the first attachment's mime; ""
/// when the list is empty or cannot be read.
QString attachmentLabel(const QString& attachmentsJson, const S& s);

/// A secret chat's sealed body shows as `sealed` opened it in this run, else "🔒" (also without a
/// store).
PeekLine peekLine(const db::Message& message, qint64 me, const S& s,
                  const SealedBodies* sealed = nullptr);
/// The lines of a newest-first list, system messages left out, newest first.
QList<PeekLine> peekLines(const QList<db::Message>& newestFirst, qint64 me, const S& s,
                          const SealedBodies* sealed = nullptr);

/// Shows the peek of the room and acts on how it closed: the card opens the room, an entry
/// runs. Nothing shows while signed out or for a room not in the cache.
QCoro::Task<> showRoomPeek(Scope& scope, qint64 roomId, QPointer<QObject> context = {});

} // namespace quorel
