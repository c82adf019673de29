/*
 * Turns each request of a mini app into one HTTP call and checks the shape of the reply before the
 * caller sees it. Bodies are put together as OrderedJson, member by member. Replies that matter go
 * through api::readReply with a reader that rests on miniAppsReplyObject, and the others are
 * dropped by api::ignoreReply. Ids and slugs that come as text pass through pathSegment before
 * they join a path.
 */
#include "chat/api/mini_apps_api.h"

#include "chat/api/api_reply.h"
#include "net/api_client.h"
#include "net/http_client.h"
#include "net/http_types.h"
#include "net/json_read.h"
#include "shell/windows/mini_app_launch.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// `what` opens the error text: a null reply to invoice() fails with "invoice is not an object".
QJsonObject miniAppsReplyObject(const QJsonValue& reply, QStringView what)
{
  if (!reply.isObject())
    throw ApiError::format(what.toString() + u" is not an object"_s);
  return reply.toObject();
}

} // namespace

MiniAppStart MiniAppStart::fromJson(const QJsonValue& json)
{
  const QJsonObject o = miniAppsReplyObject(json, u"mini app start");
  // Only the type is required, with no fallback: a missing or null init_data throws, while an
  // empty text passes.
  const QJsonValue data = o.value(u"init_data");
  if (!data.isString())
    throw ApiError::format(u"mini app start has no init_data text"_s);
  // toObject() gives an empty object when `bot` is missing or of another type, so a missing name
  // ends as an empty botName and never fails the start.
  const QJsonValue name = o.value(u"bot").toObject().value(u"name");
  return {.initData = data.toString(), .botName = name.isString() ? name.toString() : QString()};
}

MiniAppsApi::MiniAppsApi(HttpClient& http)
    : http_(http)
{}

OrderedJson MiniAppsApi::initBody(const MiniAppLaunch& launch)
{
  OrderedJson body = OrderedJson::object();
  // Both arms of the choice are spelled as OrderedJson because a number and nullptr have no common
  // type. The member is written either way.
  body.insert(u"bot_id"_s, launch.botId)
      .insert(u"room_id"_s, launch.roomId ? OrderedJson(*launch.roomId) : OrderedJson(nullptr))
      .insert(u"url"_s, launch.url)
      .insert(u"from"_s, miniAppFromWire(launch.from));
  if (!launch.startParam.isEmpty())
    body.insert(u"start_param"_s, launch.startParam);
  return body;
}

QCoro::Task<MiniAppStart> MiniAppsApi::init(const MiniAppLaunch& launch, QObject* owner)
{
  // The body is complete before the request is made, so `launch` need not outlive this call.
  return api::readReply(http_.post(u"/webapp/init"_s, initBody(launch), {.owner = owner}),
                        &MiniAppStart::fromJson);
}

QCoro::Task<> MiniAppsApi::sendData(qint64 botId, const QString& data, const QString& buttonText,
                                    QObject* owner)
{
  OrderedJson body = OrderedJson::object();
  body.insert(u"bot_id"_s, botId).insert(u"data"_s, data).insert(u"button_text"_s, buttonText);
  return api::ignoreReply(http_.post(u"/webapp/data"_s, std::move(body), {.owner = owner}));
}

// `method` is passed on with whatever JSON type it has; nothing here requires a text.
QCoro::Task<QJsonObject> MiniAppsApi::storage(qint64 botId, const QJsonValue& method,
                                              const QJsonObject& params, QObject* owner)
{
  OrderedJson body = OrderedJson::object();
  body.insert(u"bot_id"_s, botId)
      .insert(u"method"_s, OrderedJson(method))
      .insert(u"params"_s, OrderedJson(QJsonValue(params)));
  return api::readReply(
      http_.post(u"/webapp/storage"_s, std::move(body), {.owner = owner}),
      [](const QJsonValue& v) { return miniAppsReplyObject(v, u"storage reply"); });
}

QCoro::Task<QJsonObject> MiniAppsApi::prepared(const QString& id, QObject* owner)
{
  return api::readReply(
      http_.get(u"/prepared/"_s + pathSegment(id), {.owner = owner}),
      [](const QJsonValue& v) { return miniAppsReplyObject(v, u"prepared message"); });
}

QCoro::Task<> MiniAppsApi::sendPrepared(const QString& id, const QList<qint64>& roomIds,
                                        QObject* owner)
{
  // The array is filled in the order of `roomIds`, duplicates included; no rooms give an empty
  // array, which is still posted.
  OrderedJson rooms = OrderedJson::array();
  for (const qint64 room : roomIds)
    rooms.append(room);
  OrderedJson body = OrderedJson::object();
  body.insert(u"room_ids"_s, std::move(rooms));
  return api::ignoreReply(http_.post(u"/prepared/"_s + pathSegment(id) + u"/send"_s,
                                     std::move(body), {.owner = owner}));
}

QCoro::Task<QJsonObject> MiniAppsApi::invoice(const QString& slug, QObject* owner)
{
  return api::readReply(http_.get(u"/invoices/link/"_s + pathSegment(slug), {.owner = owner}),
                        [](const QJsonValue& v) { return miniAppsReplyObject(v, u"invoice"); });
}

// Sends nothing. The slug is encoded just as in invoice(), so both paths name the same invoice.
QString MiniAppsApi::invoicePayPath(const QString& slug)
{
  return u"/invoices/link/"_s + pathSegment(slug) + u"/pay"_s;
}

const Provider<MiniAppsApi> miniAppsApiProvider{
    [](Scope& s) { return std::make_unique<MiniAppsApi>(s.read(apiClientProvider)); },
    "miniAppsApi"};

} // namespace quorel
