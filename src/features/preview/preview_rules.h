#pragma once

// What the preview of a public room shows besides its messages: the audience line and the
// join button's label of its card, the room type its bubbles are drawn for, and which messages
// open a run.
//
//   const QString line = preview::audience(room, s);     // "1,234 subscribers", "1234 followers"
//   const QList<bool> first = preview::runStarts(messages, preview::roomType(room));

#include "chat/api/directory_api.h"
#include "store/records.h"

#include <QList>
#include <QString>

namespace quorel {

class S;

namespace preview {

/// The room's type, "channel" when the directory gives none.
QString roomType(const DirectoryRoomPage& room);

/// The card's audience line: for a personal channel the count in plain digits (Persian digits
/// in Persian, no grouping) and " followers"; otherwise the count in the language's number
/// format (grouped; Persian digits in Persian) and " subscribers" for a channel, " members"
/// for anything else.
QString audience(const DirectoryRoomPage& room, const S& s);

/// The join button: "Follow" for a personal channel, "Join channel" for a channel, else
/// "Join group".
QString joinLabel(const DirectoryRoomPage& room, const S& s);

/// For each message (newest first, as the list holds them from the bottom), whether it opens a
/// run: never in a channel; otherwise unless the next (older) message has the same author.
QList<bool> runStarts(const QList<db::Message>& messages, const QString& roomType);

} // namespace preview
} // namespace quorel
