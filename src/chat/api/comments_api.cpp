/*
 * Sends the requests for comments under a post, with two path helpers covering every address.
 * Reading a page, reading held replies and sending a comment address the post by its seq; replies,
 * like, pin and remove address a comment by its id. Replies that matter pass through
 * commentsReplyObject, which checks only that they are objects and leaves the members to the
 * caller.
 */
#include "chat/api/comments_api.h"

#include "chat/api/api_reply.h"
#include "net/api_client.h"
#include "net/http_client.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// Room 5 and seq 17 give /rooms/5/messages/17/comments.
QString commentsPathOf(qint64 roomId, qint64 seq)
{
  return u"/rooms/"_s + QString::number(roomId) + u"/messages/"_s + QString::number(seq) +
         u"/comments"_s;
}

// Takes the comment's id, not the post's seq: both are qint64, so the compiler does not notice a
// mix-up.
QString commentPathOf(qint64 roomId, qint64 commentId)
{
  return u"/rooms/"_s + QString::number(roomId) + u"/comments/"_s + QString::number(commentId);
}

QJsonObject commentsReplyObject(const QJsonValue& reply, QStringView what)
{
  // QJsonValue::toObject() would give an empty object for anything else, and a malformed reply
  // would look like one without members. `what` names the reply in the error.
  if (!reply.isObject())
    throw ApiError::format(what.toString() + u" is not an object"_s);
  return reply.toObject();
}

} // namespace

QCoro::Task<QJsonObject> CommentsApi::page(qint64 roomId, qint64 seq, std::optional<qint64> before,
                                           QObject* owner)
{
  QUrlQuery query;
  query.addQueryItem(u"limit"_s, QString::number(kPageSize));
  query.addQueryItem(u"tree"_s, u"1"_s);
  // Tests whether a value is present, not whether it is nonzero: 0 is still sent as before=0, and
  // only nullopt leaves the member out.
  if (before)
    query.addQueryItem(u"before"_s, QString::number(*before));
  return api::readReply(http_.get(commentsPathOf(roomId, seq), {.query = query, .owner = owner}),
                        [](const QJsonValue& v) { return commentsReplyObject(v, u"comments"); });
}

QCoro::Task<QJsonObject> CommentsApi::held(qint64 roomId, qint64 seq, QObject* owner)
{
  // No `before` is sent, so this method has no way to ask for held replies beyond the 100
  // requested.
  QUrlQuery query;
  query.addQueryItem(u"tree"_s, u"1"_s);
  query.addQueryItem(u"held"_s, u"1"_s);
  query.addQueryItem(u"limit"_s, QString::number(kHeldSize));
  return api::readReply(
      http_.get(commentsPathOf(roomId, seq), {.query = query, .owner = owner}),
      [](const QJsonValue& v) { return commentsReplyObject(v, u"held comments"); });
}

QCoro::Task<QJsonObject> CommentsApi::send(qint64 roomId, qint64 seq, QString body,
                                           std::optional<qint64> parentId, QObject* owner)
{
  QJsonObject json{{u"body"_s, body}, {u"tree"_s, true}};
  // A top-level comment leaves `parent_id` out altogether instead of sending null or 0.
  if (parentId)
    json.insert(u"parent_id"_s, *parentId);
  return api::readReply(http_.post(commentsPathOf(roomId, seq), json, {.owner = owner}),
                        [](const QJsonValue& v) { return commentsReplyObject(v, u"comment"); });
}

QCoro::Task<QJsonObject> CommentsApi::replies(qint64 roomId, qint64 commentId, qint64 after,
                                              QObject* owner)
{
  QUrlQuery query;
  query.addQueryItem(u"after"_s, QString::number(after));
  return api::readReply(
      http_.get(commentPathOf(roomId, commentId) + u"/replies"_s, {.query = query, .owner = owner}),
      [](const QJsonValue& v) { return commentsReplyObject(v, u"replies"); });
}

QCoro::Task<QJsonObject> CommentsApi::like(qint64 roomId, qint64 commentId, QObject* owner)
{
  // The request does not say which state is wanted; the resulting one is read from the reply.
  return api::readReply(
      http_.post(commentPathOf(roomId, commentId) + u"/like"_s, {}, {.owner = owner}),
      [](const QJsonValue& v) { return commentsReplyObject(v, u"like"); });
}

QCoro::Task<> CommentsApi::pin(qint64 roomId, qint64 commentId, bool pinned, QObject* owner)
{
  const QString path = commentPathOf(roomId, commentId) + u"/pin"_s;
  // The conditional evaluates just the chosen branch, so exactly one request starts, PUT or DELETE
  // on the same path.
  return api::ignoreReply(pinned ? http_.put(path, {}, {.owner = owner})
                                 : http_.del(path, {}, {.owner = owner}));
}

QCoro::Task<> CommentsApi::remove(qint64 roomId, qint64 commentId, QObject* owner)
{
  return api::ignoreReply(http_.del(commentPathOf(roomId, commentId), {}, {.owner = owner}));
}

const Provider<CommentsApi> commentsApiProvider{
    [](Scope& s) { return std::make_unique<CommentsApi>(s.read(apiClientProvider)); },
    "commentsApi"};

} // namespace quorel
