// ChatRepository: the account (devices, password, profile and its picture, privacy, push) and
// other users
// (look-ups, blocking, notes, reports). Each is one request; nothing here touches the cache.

#include "base/ordered_json.h"
#include "chat/chat_repository.h"
#include "chat/request_parts.h"
#include "chat/upload_form.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QString userPath(qint64 userId, QStringView tail = {})
{
  return u"/users/"_s + QString::number(userId) + tail.toString();
}

QUrlQuery textQuery(const QString& key, const QString& value)
{
  QUrlQuery query;
  requests::addText(query, key, value);
  return query;
}

} // namespace

// ---- shared by the operations ----

QCoro::Task<QJsonArray> ChatRepository::getList(QString path, QStringView what, QUrlQuery query)
{
  const QJsonValue reply = co_await live(api_.get(path, requestOptions(std::move(query))));
  if (!reply.isArray())
    throw ApiError::format(what.toString() + u" is not a list"_s);
  co_return reply.toArray();
}

QCoro::Task<QJsonObject> ChatRepository::getObject(QString path, QStringView what)
{
  const QJsonValue reply = co_await live(api_.get(path, requestOptions()));
  co_return json::object(reply, what);
}

// ---- the account ----

QCoro::Task<QJsonArray> ChatRepository::sessions()
{
  co_return co_await getList(u"/auth/sessions"_s, u"sessions");
}

QCoro::Task<> ChatRepository::endSession(QString deviceId)
{
  co_await live(
      api_.del(u"/auth/sessions/"_s + pathSegment(deviceId), OrderedJson(), requestOptions()));
}

QCoro::Task<> ChatRepository::changePassword(QString oldPassword, QString newPassword)
{
  const OrderedJson body =
      OrderedJson::object().insert("old_password", oldPassword).insert("new_password", newPassword);
  co_await live(api_.put(u"/me/password"_s, body, requestOptions()));
}

QCoro::Task<> ChatRepository::registerPush(QString platform, QString token)
{
  const OrderedJson body =
      OrderedJson::object().insert("platform", platform).insert("token", token);
  co_await live(api_.put(u"/me/push-token"_s, body, requestOptions()));
}

QCoro::Task<QJsonObject> ChatRepository::updateProfile(OrderedJson fields)
{
  const QJsonValue reply = co_await live(api_.patch(u"/me"_s, std::move(fields), requestOptions()));
  co_return json::object(reply, u"user record");
}

QCoro::Task<QJsonValue> ChatRepository::sendAvatar(QString path, std::optional<Upload> upload)
{
  if (!upload)
    co_return co_await live(api_.del(path, OrderedJson(), requestOptions()));
  HttpRequest request = fileForm("PUT", std::move(path), *upload);
  request.owner = requests_.get();
  const HttpResponse response = co_await live(api_.send(std::move(request)));
  co_return response.json;
}

QCoro::Task<QJsonObject> ChatRepository::setAvatar(std::optional<Upload> upload)
{
  const QJsonValue reply = co_await sendAvatar(u"/me/avatar"_s, std::move(upload));
  co_return json::object(reply, u"user record");
}

QCoro::Task<QJsonObject> ChatRepository::privacy()
{
  co_return co_await getObject(u"/me/privacy"_s, u"privacy record");
}

QCoro::Task<QJsonObject> ChatRepository::setPrivacy(QString lastSeen, QList<qint64> hideFrom,
                                                    QList<qint64> showTo)
{
  const OrderedJson body = OrderedJson::object()
                               .insert("last_seen", lastSeen)
                               .insert("hide_from", requests::idList(hideFrom))
                               .insert("show_to", requests::idList(showTo));
  const QJsonValue reply = co_await live(api_.put(u"/me/privacy"_s, body, requestOptions()));
  co_return json::object(reply, u"privacy record");
}

QCoro::Task<QJsonArray> ChatRepository::blocks()
{
  co_return co_await getList(u"/me/blocks"_s, u"blocked users");
}

QCoro::Task<QJsonArray> ChatRepository::starredAll()
{
  co_return co_await getList(u"/me/starred"_s, u"starred messages");
}

// ---- other users ----

QCoro::Task<QJsonObject> ChatRepository::user(qint64 userId)
{
  co_return co_await getObject(userPath(userId), u"user record");
}

QCoro::Task<QJsonArray> ChatRepository::searchUsers(QString query)
{
  const QJsonArray found = co_await getList(u"/users"_s, u"users", textQuery(u"q"_s, query));
  QJsonArray others;
  for (const QJsonValue v : found) {
    if (json::exactInteger(v.toObject().value(u"id")) != myId_)
      others.append(v);
  }
  co_return others;
}

QCoro::Task<QJsonArray> ChatRepository::directoryUsers(QString query)
{
  QUrlQuery q = textQuery(u"q"_s, query);
  q.addQueryItem(u"bots"_s, u"1"_s);
  q.addQueryItem(u"limit"_s, u"200"_s);
  co_return co_await getList(u"/directory/users"_s, u"directory", std::move(q));
}

QCoro::Task<> ChatRepository::setBlocked(qint64 userId, bool blocked)
{
  const QString path = userPath(userId, u"/block");
  if (blocked)
    co_await live(api_.put(path, OrderedJson(), requestOptions()));
  else
    co_await live(api_.del(path, OrderedJson(), requestOptions()));
}

QCoro::Task<> ChatRepository::setUserNote(qint64 userId, QString note)
{
  const OrderedJson body = OrderedJson::object().insert("note", note);
  co_await live(api_.put(userPath(userId, u"/note"), body, requestOptions()));
}

QCoro::Task<> ChatRepository::report(qint64 userId, QString subject, QString reason,
                                     std::optional<qint64> room, std::optional<qint64> seq)
{
  OrderedJson body = OrderedJson::object().insert("subject", subject).insert("reason", reason);
  if (room)
    body.insert("room", *room);
  if (seq)
    body.insert("seq", *seq);
  co_await live(api_.post(userPath(userId, u"/report"), body, requestOptions()));
}

} // namespace quorel
