// ChatRepository: sending a sticker. Unlike a text, a sticker has no local row and is not
// retried: the server's reply (the new message) is stored at once, and a failure stores nothing
// and reaches the caller.

#include "chat/chat_repository.h"

#include <QUuid>

using namespace Qt::StringLiterals;

namespace quorel {

QCoro::Task<> ChatRepository::sendSticker(qint64 roomId, qint64 stickerId,
                                          std::optional<qint64> parentSeq)
{
  const OrderedJson body =
      OrderedJson::object()
          .insert(u"client_msg_id"_s, QUuid::createUuid().toString(QUuid::WithoutBraces))
          .insert(u"sticker_id"_s, stickerId)
          .insert(u"parent_seq"_s, parentSeq ? OrderedJson(*parentSeq) : OrderedJson());
  co_await postAndStore(roomPath(roomId, u"/messages"), body);
}

} // namespace quorel
