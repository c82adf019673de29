/*
 * Sends the requests for room calls, the call log and the desk phone, and turns each answer into a
 * CallJoin, raw JSON or a text. The three room requests take their address from callPath, and
 * replies are checked in the reader given to api::readReply. No call state is kept here: joining,
 * pinging and ending are independent requests, and their order is up to the caller.
 */
#include "chat/api/calls_api.h"

#include "base/ordered_json.h"
#include "chat/api/api_reply.h"
#include "net/api_client.h"
#include "net/http_client.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// `tail` brings its own slash: room 12 gives /rooms/12/call, and with u"/end" /rooms/12/call/end.
QString callPath(qint64 roomId, QStringView tail = {})
{
  return u"/rooms/"_s + QString::number(roomId) + u"/call"_s + tail.toString();
}

} // namespace

CallJoin CallJoin::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"call");
  return {.url = json::requireText(o, u"url"),
          .token = json::requireText(o, u"token"),
          .listenOnly = json::isTrue(o, u"listen_only")};
}

CallsApi::CallsApi(HttpClient& http)
    : http_(http)
{}

QCoro::Task<CallJoin> CallsApi::joinCall(qint64 roomId, bool ring, bool video, QObject* owner)
{
  const OrderedJson body = OrderedJson::object().insert("ring", ring).insert("video", video);
  return api::readReply(http_.post(callPath(roomId), body, {.owner = owner}), &CallJoin::fromJson);
}

QCoro::Task<> CallsApi::endCall(qint64 roomId, QObject* owner)
{
  return api::ignoreReply(http_.post(callPath(roomId, u"/end"), OrderedJson(), {.owner = owner}));
}

QCoro::Task<> CallsApi::pingCall(qint64 roomId, QObject* owner)
{
  return api::ignoreReply(http_.post(callPath(roomId, u"/ping"), OrderedJson(), {.owner = owner}));
}

QCoro::Task<QJsonArray> CallsApi::callLog(QObject* owner)
{
  return api::readReply(http_.get(u"/calls"_s, {.owner = owner}), [](const QJsonValue& reply) {
    // QJsonValue::toArray() turns a non-list into an empty array, so without this test a malformed
    // reply would pass for an empty call log. The entries themselves are not checked.
    if (!reply.isArray())
      throw ApiError::format(u"calls is not a list"_s);
    return reply.toArray();
  });
}

QCoro::Task<QJsonObject> CallsApi::sipAccount(QObject* owner)
{
  return api::readReply(http_.get(u"/me/sip"_s, {.owner = owner}), [](const QJsonValue& reply) {
    return json::object(reply, u"phone account");
  });
}

QCoro::Task<QString> CallsApi::sipWho(const QString& extension, QObject* owner)
{
  // The extension is free text, unlike the numeric ids in other paths, so it goes through
  // pathSegment before it joins the address.
  return api::readReply(http_.get(u"/sip/extensions/"_s + pathSegment(extension), {.owner = owner}),
                        [](const QJsonValue& reply) {
                          return json::optText(json::object(reply, u"extension"), u"display_name");
                        });
}

const Provider<CallsApi> callsApiProvider{
    [](Scope& s) { return std::make_unique<CallsApi>(s.read(apiClientProvider)); }, "callsApi"};

} // namespace quorel
