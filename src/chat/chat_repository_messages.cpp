// ChatRepository: message operations that need the repository.
//
// An edit seals a secret room's new body and makes no local row: the server's realtime events
// bring the change into the cache. Locations, story replies and polls store the server's
// reply (the new message) at once. Every failure reaches the caller; nothing local changes on
// failure. (Deletions, forwards, reactions, bot buttons and votes are MessagesApi's.)

#include "chat/chat_repository.h"
#include "net/json_read.h"

#include <QUuid>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QString newClientId()
{
  return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

QString ChatRepository::messagePath(qint64 roomId, qint64 seq, QStringView tail) const
{
  return roomPath(roomId, u"/messages/"_s + QString::number(seq) + tail.toString());
}

QCoro::Task<> ChatRepository::edit(qint64 roomId, qint64 seq, QString body)
{
  // In a secret room every new body goes sealed, an empty one too.
  body = co_await sealBody(roomId, body, BodyUse::Edit);
  co_await live(api_.patch(messagePath(roomId, seq), OrderedJson::object().insert(u"body"_s, body),
                           requestOptions()));
}

QCoro::Task<> ChatRepository::sendLocation(qint64 roomId, double latitude, double longitude,
                                           std::optional<double> accuracy,
                                           std::optional<qint64> parentSeq)
{
  OrderedJson location =
      OrderedJson::object().insert(u"lat"_s, latitude).insert(u"lng"_s, longitude);
  if (accuracy && *accuracy > 0)
    location.insert(u"accuracy"_s, *accuracy);
  const OrderedJson body =
      OrderedJson::object()
          .insert(u"client_msg_id"_s, newClientId())
          .insert(u"body"_s, u""_s)
          .insert(u"parent_seq"_s, parentSeq ? OrderedJson(*parentSeq) : OrderedJson())
          .insert(u"location"_s, location);
  co_await postAndStore(roomPath(roomId, u"/messages"), body);
}

QCoro::Task<> ChatRepository::sendStoryReply(qint64 roomId, QString body, StoryRef story)
{
  OrderedJson ref = OrderedJson::object().insert(u"id"_s, story.id);
  if (story.thumb)
    ref.insert(u"thumb"_s, *story.thumb);
  if (story.video)
    ref.insert(u"video"_s, true);
  if (!story.caption.isEmpty())
    ref.insert(u"caption"_s, story.caption);
  const OrderedJson request = OrderedJson::object()
                                  .insert(u"client_msg_id"_s, newClientId())
                                  .insert(u"body"_s, body)
                                  .insert(u"story"_s, ref);
  co_await postAndStore(roomPath(roomId, u"/messages"), request);
}

QCoro::Task<> ChatRepository::createPoll(qint64 roomId, PollDraft poll)
{
  OrderedJson options = OrderedJson::array();
  for (const QString& o : std::as_const(poll.options))
    options.append(o);
  OrderedJson body = OrderedJson::object()
                         .insert(u"client_msg_id"_s, newClientId())
                         .insert(u"question"_s, poll.question)
                         .insert(u"options"_s, options)
                         .insert(u"multiple"_s, poll.multiple)
                         .insert(u"anonymous"_s, poll.anonymous)
                         .insert(u"results"_s, poll.results);
  if (poll.closesAt)
    body.insert(u"closes_at"_s, poll.closesAt->toUTC().toString(Qt::ISODateWithMs));
  co_await postAndStore(roomPath(roomId, u"/polls"), body);
}

QCoro::Task<> ChatRepository::postAndStore(QString path, OrderedJson body)
{
  const Received reply = co_await receive("POST", path, body, requestOptions());
  co_await upsertMsg(json::object(reply.json, u"message record"), reply.text);
}

} // namespace quorel
