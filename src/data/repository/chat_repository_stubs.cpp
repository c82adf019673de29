// ChatRepository: operations that other parts of the repository own, in their plainest form
// until those parts arrive. Each later file takes its operation over and removes it here.
//
//   refreshLocks,         chat locks and protected bots: nothing locked yet
//   refreshProtectedBots
//   user                  account operations: the record of GET /users/{id}
//   registerPush          account operations: PUT /me/push-token

#include "data/json_read.h"
#include "data/push/push_service.h"
#include "data/repository/chat_repository.h"

using namespace Qt::StringLiterals;

namespace quorel {

// STUB: chat locks arrive with the lock operations; nothing is locked until then.
QCoro::Task<> ChatRepository::refreshLocks()
{
  co_return;
}

// STUB: protected bots arrive with the lock operations.
QCoro::Task<> ChatRepository::refreshProtectedBots()
{
  co_return;
}

// STUB (plain form): the account operations own it.
QCoro::Task<QJsonObject> ChatRepository::user(qint64 userId)
{
  const QJsonValue reply =
      co_await live(api_.get(u"/users/"_s + QString::number(userId), requestOptions()));
  co_return json::object(reply, u"user record");
}

// STUB (plain form): the account operations own it.
QCoro::Task<> ChatRepository::registerPush(QString platform, QString token)
{
  co_await live(api_.put(u"/me/push-token"_s,
                         OrderedJson::object().insert("platform", platform).insert("token", token),
                         requestOptions()));
}

} // namespace quorel
