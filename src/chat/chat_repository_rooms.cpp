// ChatRepository: the room operations that go through the cache: a room that comes back is
// stored, a changed room read again, a deleted or left room's row goes (its messages stay,
// those still waiting to go end failed); and stars, shown at once.

#include "base/ordered_json.h"
#include "chat/api/members_api.h"
#include "chat/chat_repository.h"
#include "chat/request_parts.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

// Callers get the id only after storeRoom has finished, so a room they go on to open has already
// been through the cache. The id is read before the store starts.
QCoro::Task<qint64> ChatRepository::storeRoomReply(Received reply)
{
  const QJsonObject record = json::object(reply.json, u"room record");
  const qint64 id = json::requireInteger(record, u"id");
  // The parsed record is an object of its own, so the raw text can be moved out of the reply here.
  co_await storeRoom(record, std::move(reply.text));
  co_return id;
}

// ---- rooms ----

QCoro::Task<qint64> ChatRepository::openDirect(qint64 userId)
{
  // A chat with oneself is the saved room; no direct room is asked for.
  if (userId == myId_)
    co_return co_await savedRoom();
  const OrderedJson body = OrderedJson::object().insert("user_id", userId);
  Received reply = co_await receive("POST", u"/rooms/dm"_s, body, requestOptions());
  co_return co_await storeRoomReply(std::move(reply));
}

QCoro::Task<qint64> ChatRepository::createRoom(QString type, QString name, QList<qint64> members,
                                               NotAddedCallback onNotAdded, NewRoomOptions options)
{
  // An explicit readOnly wins; without one the type decides: "channel" sends read_only true, any
  // other type false.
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
  // Passed as a copy, because the reply's JSON is read again below for the members who were not
  // added.
  const qint64 id = co_await storeRoomReply(reply);
  const QStringList notAdded = notAddedOf(reply.json);
  // The callback runs after the room is stored and before the caller has its id, and not at all
  // when nobody was left out.
  if (!notAdded.isEmpty() && onNotAdded)
    onNotAdded(notAdded);
  co_return id;
}

QCoro::Task<> ChatRepository::updateRoom(qint64 roomId, OrderedJson fields)
{
  // The answer to the patch is not used; the cached row changes through the refresh that follows.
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
  // The server goes first: a refused request throws here, and the room's row and its waiting
  // messages stay untouched.
  co_await live(api_.del(roomPath(roomId), OrderedJson(), requestOptions()));
  // A named value, since GCC 12 may destroy a temporary of a co_await expression twice.
  const QVariantList args{roomId};
  co_await live(db_->rooms().remove(u"\"id\" = ?"_s, args));
  co_await failWaiting(roomId);
}

QCoro::Task<> ChatRepository::leaveRoom(qint64 roomId)
{
  // Same order as in deleteRoom: nothing local goes until the server has accepted the leave.
  co_await live(api_.post(roomPath(roomId, u"/leave"), OrderedJson(), requestOptions()));
  const QVariantList args{roomId};
  co_await live(db_->rooms().remove(u"\"id\" = ?"_s, args));
  co_await failWaiting(roomId);
}

// ---- invites ----

QCoro::Task<QString> ChatRepository::rotateInvite(qint64 roomId)
{
  const QJsonValue reply = co_await live(
      api_.post(roomPath(roomId, u"/invite/rotate"), OrderedJson(), requestOptions()));
  const QString key = json::requireText(json::object(reply, u"invite"), u"invite_key");
  co_await refreshRoom(roomId);
  co_return key;
}

// ---- messages of a room ----

QCoro::Task<> ChatRepository::setStarred(qint64 roomId, qint64 seq, bool starred)
{
  // Shown at once; a refused request puts the old value back.
  const std::optional<db::Message> before = co_await live(db_->message(roomId, seq));
  co_await live(db_->patchMessage(roomId, seq, db::MessagesCompanion{.starred = starred}));
  const QString path = messagePath(roomId, seq, u"/star");
  // Holds the error beyond the handler, because C++ allows no co_await inside a catch block and
  // putting the value back needs one.
  std::optional<ApiError> refused;
  try {
    if (starred)
      co_await live(api_.put(path, OrderedJson(), requestOptions()));
    else
      co_await live(api_.del(path, OrderedJson(), requestOptions()));
  } catch (const ApiError& e) {
    refused = e;
  }
  if (!refused)
    co_return;
  // Starring an unstarred message writes true first; a refusal writes the earlier false back. A
  // cancelled request keeps the new value, and a message that was not in the cache has no old
  // value to restore.
  if (before && !refused->isCancelled())
    co_await live(
        db_->patchMessage(roomId, seq, db::MessagesCompanion{.starred = before->starred}));
  // The caller learns of the failure whether or not the old value was put back.
  throw *refused;
}

} // namespace quorel
