// ChatRepository: chat locks and the server's protected bots.
//
// The server keeps every lock code and checks it; this device only knows which rooms are
// locked and which of them were opened with their code since the application was last in
// the background. Every change is announced on lockChanged(), after the state changed.

#include "account/session.h"
#include "base/ordered_json.h"
#include "chat/chat_repository.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// "removes_at" as local time; none when absent, null or not a time.
std::optional<QDateTime> removalOf(const QJsonObject& o)
{
  const std::optional<QString> text = json::optNullableText(o, u"removes_at");
  if (!text)
    return std::nullopt;
  const QDateTime at = parseIsoInstant(*text);
  if (!at.isValid())
    return std::nullopt;
  return at.toLocalTime();
}

/// The error code of a refused lock request: the body's "error" (its "code" when it is an
/// object), "wait:<seconds>" for too many wrong codes, "error" when there is none.
QString lockErrorCode(const QJsonValue& body)
{
  QString code;
  if (body.isObject()) {
    const QJsonValue error = body.toObject().value(u"error");
    const QJsonValue inner = error.isObject() ? error.toObject().value(u"code") : error;
    if (inner.isString())
      code = inner.toString();
  }
  if (code.isEmpty())
    return u"error"_s;
  if (code == u"wait") {
    const qint64 seconds =
        json::truncatedInteger(body.toObject().value(u"retry_after")).value_or(60);
    return u"wait:"_s + QString::number(seconds);
  }
  return code;
}

} // namespace

bool ChatRepository::isLocked(qint64 roomId) const
{
  return roomLocks_.contains(roomId) && !unlockedRooms_.contains(roomId);
}

bool ChatRepository::isProtectedChat(const db::Room& room) const
{
  return room.type == u"dm" && room.peerId && protectedBots_.contains(*room.peerId);
}

void ChatRepository::announceLocks()
{
  if (streamsOpen())
    emit lockChanged();
}

QCoro::Task<> ChatRepository::refreshLocks()
{
  QHash<qint64, std::optional<QDateTime>> locks;
  try {
    const QJsonArray list = co_await getList(u"/me/locks"_s, u"locks");
    for (const QJsonValue v : list) {
      const QJsonObject entry = json::object(v, u"lock");
      locks.insert(json::requireInteger(entry, u"room_id"), removalOf(entry));
    }
  } catch (const RepositoryDisposed&) {
    throw;
  } catch (...) {
    co_return; // the table stays as it was
  }
  roomLocks_ = std::move(locks);
  // A lock removed and set again asks for its code again.
  for (auto it = unlockedRooms_.begin(); it != unlockedRooms_.end();) {
    if (roomLocks_.contains(*it))
      ++it;
    else
      it = unlockedRooms_.erase(it);
  }
  announceLocks();
}

QCoro::Task<> ChatRepository::refreshProtectedBots()
{
  QSet<qint64> bots;
  try {
    const QJsonArray list = co_await getList(u"/bots/protected"_s, u"protected bots");
    for (const QJsonValue v : list) {
      const std::optional<qint64> id = json::exactInteger(v);
      if (!id)
        throw ApiError::format(u"a protected bot is not an id"_s);
      bots.insert(*id);
    }
  } catch (const RepositoryDisposed&) {
    throw;
  } catch (...) {
    co_return;
  }
  protectedBots_ = std::move(bots);
  announceLocks();
}

QCoro::Task<std::optional<QString>> ChatRepository::lockCall(QByteArray method, QString path,
                                                             OrderedJson body)
{
  HttpRequest request;
  request.method = method;
  request.path = std::move(path);
  request.json = std::move(body);
  request.owner = requests_.get();
  try {
    co_await live(api_.send(std::move(request)));
  } catch (const ApiError& e) {
    if (!e.isHttpError())
      throw;
    co_return lockErrorCode(e.body());
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> ChatRepository::unlockRoom(qint64 roomId, QString code)
{
  const OrderedJson body = OrderedJson::object().insert("pin", code);
  const std::optional<QString> error =
      co_await lockCall("POST", roomPath(roomId, u"/lock/verify"), body);
  if (!error) {
    unlockedRooms_.insert(roomId);
    announceLocks();
  }
  co_return error;
}

QCoro::Task<std::optional<QString>> ChatRepository::setRoomLock(qint64 roomId, QString code,
                                                                std::optional<QString> current)
{
  OrderedJson body = OrderedJson::object().insert("pin", code);
  if (current)
    body.insert("current_pin", *current);
  const std::optional<QString> error = co_await lockCall("PUT", roomPath(roomId, u"/lock"), body);
  if (!error) {
    // Whoever just set the code is not asked for it.
    unlockedRooms_.insert(roomId);
    co_await refreshLocks();
  }
  co_return error;
}

QCoro::Task<std::optional<QString>> ChatRepository::removeRoomLock(qint64 roomId, QString code)
{
  const OrderedJson body = OrderedJson::object().insert("pin", code);
  const std::optional<QString> error =
      co_await lockCall("POST", roomPath(roomId, u"/lock/remove"), body);
  if (!error)
    co_await refreshLocks();
  co_return error;
}

QCoro::Task<std::optional<QDateTime>> ChatRepository::forgotRoomLock(qint64 roomId)
{
  QJsonValue reply;
  try {
    reply = co_await live(
        api_.post(roomPath(roomId, u"/lock/forgot"), OrderedJson(), requestOptions()));
  } catch (const RepositoryDisposed&) {
    throw;
  } catch (...) {
    co_return std::nullopt;
  }
  co_await refreshLocks();
  co_return removalOf(reply.toObject());
}

void ChatRepository::relock()
{
  if (unlockedRooms_.isEmpty())
    return;
  unlockedRooms_.clear();
  announceLocks();
}

} // namespace quorel
