#include "features/resolve/chat_actions.h"

#include "core/ordered_json.h"
#include "data/repository/chat_repository.h"

#include <QUuid>

using namespace Qt::StringLiterals;

namespace quorel {

// PLACEHOLDER: the repository's openDirect (room operations) takes this over.
QCoro::Task<qint64> openDirectChat(ChatRepository& repo, qint64 user)
{
  if (user == repo.myId()) {
    auto saved = repo.savedRoom();
    co_return co_await saved;
  }
  auto opening = repo.api().post(u"/rooms/dm"_s, OrderedJson::object().insert("user_id", user),
                                 {.owner = &repo});
  const QJsonObject room = (co_await opening).toObject();
  auto storing = repo.storeRoom(room);
  co_await storing;
  co_return room.value(u"id"_s).toInteger();
}

// PLACEHOLDER: the repository's send (with its outbox and attachments) takes this over.
QCoro::Task<> sendText(ChatRepository& repo, qint64 room, QString text, QString authorName)
{
  Q_UNUSED(authorName)
  const QString clientMsgId = QUuid::createUuid().toString(QUuid::WithoutBraces);
  auto sending = repo.api().post(
      u"/rooms/"_s + QString::number(room) + u"/messages"_s,
      OrderedJson::object().insert(u"client_msg_id"_s, clientMsgId).insert(u"body"_s, text),
      {.owner = &repo});
  co_await sending;
}

} // namespace quorel
