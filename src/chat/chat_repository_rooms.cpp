// ChatRepository: rooms, members and invites, and the messages of a room that the screens ask
// the server about (search, receipts, pins, mentions, stars, files, links, previews, bot
// commands). A room that comes back is stored; a deleted or left room's row goes, its
// messages stay.

#include "account/session.h"
#include "base/ordered_json.h"
#include "chat/chat_repository.h"
#include "chat/request_parts.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// The entries of the reply's "not_added", each as text; empty for any other reply.
QStringList notAddedOf(const QJsonValue& reply)
{
  QStringList out;
  for (const QJsonValue v : reply.toObject().value(u"not_added").toArray()) {
    if (v.isString())
      out.append(v.toString());
    else
      out.append(QString::fromUtf8(OrderedJson(v).toJson()));
  }
  return out;
}

QString memberPath(qint64 userId, QStringView tail = {})
{
  return u"/members/"_s + QString::number(userId) + tail.toString();
}

} // namespace

QCoro::Task<qint64> ChatRepository::storeRoomReply(Received reply)
{
  const QJsonObject record = json::object(reply.json, u"room record");
  const qint64 id = json::requireInteger(record, u"id");
  co_await storeRoom(record, std::move(reply.text));
  co_return id;
}

// ---- rooms ----

QCoro::Task<qint64> ChatRepository::openDirect(qint64 userId)
{
  if (userId == myId_)
    co_return co_await savedRoom();
  const OrderedJson body = OrderedJson::object().insert("user_id", userId);
  Received reply = co_await receive("POST", u"/rooms/dm"_s, body, requestOptions());
  co_return co_await storeRoomReply(std::move(reply));
}

QCoro::Task<qint64> ChatRepository::createRoom(QString type, QString name, QList<qint64> members,
                                               NotAddedCallback onNotAdded, NewRoomOptions options)
{
  OrderedJson body = OrderedJson::object()
                         .insert("type", type)
                         .insert("name", name)
                         .insert("description", options.description)
                         .insert("privacy", options.privacy)
                         .insert("members", requests::idList(members))
                         .insert("read_only", options.readOnly.value_or(type == u"channel"));
  for (qsizetype i = 0; i < options.extra.size(); ++i)
    body.insert(options.extra.keys().at(i), options.extra.at(i));
  const Received reply = co_await receive("POST", u"/rooms"_s, body, requestOptions());
  const qint64 id = co_await storeRoomReply(reply);
  const QStringList notAdded = notAddedOf(reply.json);
  if (!notAdded.isEmpty() && onNotAdded)
    onNotAdded(notAdded);
  co_return id;
}

QCoro::Task<> ChatRepository::updateRoom(qint64 roomId, OrderedJson fields)
{
  co_await live(api_.patch(roomPath(roomId), std::move(fields), requestOptions()));
  co_await refreshRoom(roomId);
}

QCoro::Task<> ChatRepository::setRoomAvatar(qint64 roomId, std::optional<Upload> upload)
{
  co_await sendAvatar(roomPath(roomId, u"/avatar"), std::move(upload));
  co_await refreshRoom(roomId);
}

QCoro::Task<> ChatRepository::deleteRoom(qint64 roomId)
{
  co_await live(api_.del(roomPath(roomId), OrderedJson(), requestOptions()));
  const QVariantList args{roomId};
  co_await live(db_->rooms().remove(u"\"id\" = ?"_s, args));
  co_await failWaiting(roomId);
}

QCoro::Task<> ChatRepository::leaveRoom(qint64 roomId)
{
  co_await live(api_.post(roomPath(roomId, u"/leave"), OrderedJson(), requestOptions()));
  const QVariantList args{roomId};
  co_await live(db_->rooms().remove(u"\"id\" = ?"_s, args));
  co_await failWaiting(roomId);
}

// ---- members and invites ----

QCoro::Task<QJsonArray> ChatRepository::members(qint64 roomId)
{
  QUrlQuery query;
  query.addQueryItem(u"limit"_s, u"500"_s);
  co_return co_await getList(roomPath(roomId, u"/members"), u"members", std::move(query));
}

QCoro::Task<QStringList> ChatRepository::addMembers(qint64 roomId, QList<qint64> userIds)
{
  const OrderedJson body = OrderedJson::object().insert("user_ids", requests::idList(userIds));
  const QJsonValue reply =
      co_await live(api_.post(roomPath(roomId, u"/members"), body, requestOptions()));
  co_return notAddedOf(reply);
}

QCoro::Task<> ChatRepository::removeMember(qint64 roomId, qint64 userId)
{
  co_await live(api_.del(roomPath(roomId, memberPath(userId)), OrderedJson(), requestOptions()));
}

QCoro::Task<> ChatRepository::setRole(qint64 roomId, qint64 userId, QString role)
{
  const OrderedJson body = OrderedJson::object().insert("role", role);
  co_await live(api_.put(roomPath(roomId, memberPath(userId, u"/role")), body, requestOptions()));
}

QCoro::Task<QJsonObject> ChatRepository::invitePreview(QString key)
{
  // The key comes from a link someone shared: it stays one segment of the path.
  co_return co_await getObject(u"/invites/"_s + pathSegment(key), u"invite");
}

QCoro::Task<qint64> ChatRepository::joinInvite(QString key)
{
  Received reply = co_await receive("POST", u"/invites/"_s + pathSegment(key) + u"/join"_s,
                                    OrderedJson(), requestOptions());
  co_return co_await storeRoomReply(std::move(reply));
}

QCoro::Task<QString> ChatRepository::rotateInvite(qint64 roomId)
{
  const QJsonValue reply = co_await live(
      api_.post(roomPath(roomId, u"/invite/rotate"), OrderedJson(), requestOptions()));
  const QString key = json::requireText(json::object(reply, u"invite"), u"invite_key");
  co_await refreshRoom(roomId);
  co_return key;
}

// ---- messages of a room ----

QCoro::Task<QJsonArray> ChatRepository::search(QString query, MessageSearch filter)
{
  QUrlQuery q;
  requests::addText(q, u"q"_s, query);
  if (filter.room)
    q.addQueryItem(u"room"_s, QString::number(*filter.room));
  if (filter.author)
    q.addQueryItem(u"author"_s, QString::number(*filter.author));
  if (filter.from)
    requests::addText(q, u"from"_s, isoUtc(*filter.from));
  if (filter.to)
    requests::addText(q, u"to"_s, isoUtc(*filter.to));
  co_return co_await getList(u"/search/messages"_s, u"search results", std::move(q));
}

QCoro::Task<QJsonArray> ChatRepository::seenBy(qint64 roomId, qint64 seq)
{
  co_return co_await getList(messagePath(roomId, seq, u"/seen-by"), u"readers");
}

QCoro::Task<QJsonArray> ChatRepository::pinned(qint64 roomId)
{
  co_return co_await getList(roomPath(roomId, u"/pins"), u"pinned messages");
}

QCoro::Task<QJsonArray> ChatRepository::mentioned(qint64 roomId)
{
  co_return co_await getList(roomPath(roomId, u"/mentions"), u"mentions");
}

QCoro::Task<QJsonArray> ChatRepository::starredIn(qint64 roomId)
{
  co_return co_await getList(roomPath(roomId, u"/starred"), u"starred messages");
}

QCoro::Task<> ChatRepository::setPinned(qint64 roomId, qint64 seq, bool pinned)
{
  const QString path = messagePath(roomId, seq, u"/pin");
  if (pinned)
    co_await live(api_.put(path, OrderedJson(), requestOptions()));
  else
    co_await live(api_.del(path, OrderedJson(), requestOptions()));
}

QCoro::Task<> ChatRepository::setStarred(qint64 roomId, qint64 seq, bool starred)
{
  // Shown at once; a failed request leaves the mark until the server's star event or the
  // next load of the room's stars says otherwise.
  co_await live(db_->patchMessage(roomId, seq, db::MessagesCompanion{.starred = starred}));
  const QString path = messagePath(roomId, seq, u"/star");
  if (starred)
    co_await live(api_.put(path, OrderedJson(), requestOptions()));
  else
    co_await live(api_.del(path, OrderedJson(), requestOptions()));
}

QCoro::Task<QJsonArray> ChatRepository::filesIn(qint64 roomId)
{
  co_return co_await getList(roomPath(roomId, u"/files"), u"files");
}

QCoro::Task<QJsonArray> ChatRepository::linksIn(qint64 roomId)
{
  co_return co_await getList(roomPath(roomId, u"/links"), u"links");
}

QCoro::Task<std::optional<QJsonObject>> ChatRepository::linkPreview(QString url)
{
  QUrlQuery query;
  requests::addText(query, u"url"_s, url);
  // A 204 decodes to nothing, which is not an object either.
  const QJsonValue reply = co_await live(api_.get(u"/link-preview"_s, requestOptions(query)));
  if (!reply.isObject())
    co_return std::nullopt;
  co_return reply.toObject();
}

QCoro::Task<QJsonArray> ChatRepository::botCommands(qint64 botId)
{
  co_return co_await getList(u"/bots/"_s + QString::number(botId) + u"/commands"_s,
                             u"bot commands");
}

} // namespace quorel
