#pragma once

// The two chat operations the resolve page and share-in need of the account's repository:
// opening a direct chat and sending a text as the user. They call the repository's own
// operations once it has them; until then they speak to the server directly (no outbox: a
// send that returns was accepted by the server).
//
//   const qint64 room = co_await openDirectChat(*repo, userId);
//   co_await sendText(*repo, room, u"/start ref1"_s, QString());

#include <QCoro/QCoroTask>
#include <QString>

namespace quorel {

class ChatRepository;

/// The direct chat with `user` (Saved Messages for oneself), stored in the cache; its id.
/// Throws ApiError (a 403 when the person accepts no messages).
QCoro::Task<qint64> openDirectChat(ChatRepository& repo, qint64 user);

/// Sends `text` to `room` as the user; throws when the server did not accept it.
QCoro::Task<> sendText(ChatRepository& repo, qint64 room, QString text, QString authorName);

} // namespace quorel
