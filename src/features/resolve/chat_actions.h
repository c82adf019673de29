#pragma once

// The two chat operations the resolve page and share-in need of the account's repository:
// opening a direct chat and sending a message as the user (through the repository's outbox).
// Opening calls the repository's own operation once it has one; until then it speaks to the
// server directly.
//
//   const qint64 room = co_await openDirectChat(*repo, userId);
//   co_await sendText(*repo, room, u"/start ref1"_s, QString());

#include "data/repository/upload.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace quorel {

class ChatRepository;

/// The direct chat with `user` (Saved Messages for oneself), stored in the cache; its id.
/// Throws ApiError (a 403 when the person accepts no messages).
QCoro::Task<qint64> openDirectChat(ChatRepository& repo, qint64 user);

/// Sends `text` (and `files`) to `room` as the user; throws when the server refused it or a
/// file could not be uploaded. A text that cannot reach the server now waits in the outbox.
QCoro::Task<> sendText(ChatRepository& repo, qint64 room, QString text, QString authorName,
                       QList<Upload> files = {});

} // namespace quorel
