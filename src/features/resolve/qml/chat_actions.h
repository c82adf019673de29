#pragma once

// Sending a message as the user (through the repository's outbox), as the resolve page and
// share-in need it; a refusal is reported. A direct chat is the repository's openDirect.
//
//   co_await sendText(*repo, room, u"/start ref1"_s, QString());

#include "chat/upload.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace quorel {

class ChatRepository;

/// Sends `text` (and `files`) to `room` as the user; throws when the server refused it or a
/// file could not be uploaded. A text that cannot reach the server now waits in the outbox.
QCoro::Task<> sendText(ChatRepository& repo, qint64 room, QString text, QString authorName,
                       QList<Upload> files = {});

} // namespace quorel
