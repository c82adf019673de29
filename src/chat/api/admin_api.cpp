/*
 * Builds one HTTP request under /admin for each administration call and returns the task that
 * waits for its answer. Calls that need the answer pass it through api::readReply with a reader
 * that checks its shape; changes go through api::ignoreReply, so the caller learns only whether
 * the request succeeded. The two paged lists share pageQuery and AdminPage::fromJson. The methods
 * are plain functions rather than coroutines: path, query and body are built before they return,
 * so reference arguments are not read later.
 */
#include "chat/api/admin_api.h"

#include "chat/api/api_reply.h"
#include "chat/request_parts.h"
#include "net/api_client.h"
#include "net/http_client.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// The query of a list page: the text searched for, the list's own filter, the page.
QUrlQuery pageQuery(const QString& q, const QString& filterKey, const QString& filter,
                    qint64 offset)
{
  QUrlQuery query;
  requests::addText(query, u"q"_s, q);
  requests::addText(query, filterKey, filter);
  // The offset counts records, not pages: with a page size of 50 the third page is
  // limit=50&offset=100.
  query.addQueryItem(u"limit"_s, QString::number(AdminApi::kPageSize));
  query.addQueryItem(u"offset"_s, QString::number(offset));
  return query;
}

} // namespace

AdminPage AdminPage::fromJson(const QJsonValue& json)
{
  const QJsonObject o = json::object(json, u"admin list");
  const QJsonValue items = o.value("items"_L1);
  // Tested apart from the list check so that an absent or null `items` is reported as missing; any
  // other non-list fails in readObjects as "not a list".
  if (items.isUndefined() || items.isNull())
    throw ApiError::format(u"`items` is missing"_s);
  // One entry that is no object fails the whole page, so a caller never gets a shortened one.
  // `total` is not compared with the number of entries.
  return {.total = json::requireInteger(o, "total"_L1),
          .items = api::readObjects(items, u"`items`")};
}

AdminApi::AdminApi(HttpClient& http)
    : http_(http)
{}

QCoro::Task<QJsonObject> AdminApi::settings(QObject* owner)
{
  return api::readReply(http_.get(u"/admin/settings"_s, {.owner = owner}),
                        [](const QJsonValue& reply) { return json::object(reply, u"settings"); });
}

QCoro::Task<> AdminApi::setSettings(OrderedJson settings, QObject* owner)
{
  return api::ignoreReply(http_.put(u"/admin/settings"_s, std::move(settings), {.owner = owner}));
}

QCoro::Task<> AdminApi::setSetting(const QString& key, OrderedJson value, QObject* owner)
{
  // Wraps the value in an object with a single member: key "a" with the value true sends {"a":
  // true}.
  OrderedJson one = OrderedJson::object();
  one.insert(key, std::move(value));
  return setSettings(std::move(one), owner);
}

QCoro::Task<QJsonObject> AdminApi::stats(QObject* owner)
{
  return api::readReply(http_.get(u"/admin/stats"_s, {.owner = owner}),
                        [](const QJsonValue& reply) { return json::object(reply, u"stats"); });
}

QCoro::Task<AdminPage> AdminApi::users(const QString& filter, qint64 offset, const QString& q,
                                       QObject* owner)
{
  // The order of arguments changes here: pageQuery takes the search text before the filter. Both
  // are QString, so a swap would still compile.
  return api::readReply(
      http_.get(u"/admin/users"_s,
                {.query = pageQuery(q, u"filter"_s, filter, offset), .owner = owner}),
      &AdminPage::fromJson);
}

QCoro::Task<AdminPage> AdminApi::rooms(qint64 offset, const QString& q, const QString& type,
                                       QObject* owner)
{
  // Same page as for users, but the filter travels under the key `type`.
  return api::readReply(http_.get(u"/admin/rooms"_s,
                                  {.query = pageQuery(q, u"type"_s, type, offset), .owner = owner}),
                        &AdminPage::fromJson);
}

QCoro::Task<QList<QJsonObject>> AdminApi::reports(QObject* owner)
{
  QUrlQuery query;
  query.addQueryItem(u"open"_s, u"0"_s);
  // This reply is a bare list without a `total`, so it is read by readObjects and not as an
  // AdminPage.
  return api::readReply(
      http_.get(u"/admin/reports"_s, {.query = std::move(query), .owner = owner}),
      [](const QJsonValue& reply) { return api::readObjects(reply, u"reports"); });
}

QCoro::Task<> AdminApi::resolveReport(qint64 reportId, bool remove, QObject* owner)
{
  // `remove` is sent even when false: report 7 posts {"remove": false} to
  // /admin/reports/7/resolve.
  return api::ignoreReply(
      http_.post(u"/admin/reports/"_s + QString::number(reportId) + u"/resolve"_s,
                 OrderedJson::object().insert("remove", remove), {.owner = owner}));
}

QCoro::Task<> AdminApi::updateUser(qint64 userId, OrderedJson changes, QObject* owner)
{
  return api::ignoreReply(http_.patch(u"/admin/users/"_s + QString::number(userId),
                                      std::move(changes), {.owner = owner}));
}

QCoro::Task<> AdminApi::setVerified(const QString& kind, qint64 id, const QString& badge,
                                    QObject* owner)
{
  // An empty badge is sent as "" and not left out, because the empty text is what takes the badge
  // away.
  return api::ignoreReply(
      http_.put(u"/admin/verify"_s,
                OrderedJson::object().insert("kind", kind).insert("id", id).insert("badge", badge),
                {.owner = owner}));
}

QCoro::Task<> AdminApi::verifyHandle(const QString& username, const QString& badge, QObject* owner)
{
  // Same path as setVerified; only the body's members tell the two requests apart.
  return api::ignoreReply(http_.put(
      u"/admin/verify"_s, OrderedJson::object().insert("username", username).insert("badge", badge),
      {.owner = owner}));
}

QCoro::Task<> AdminApi::deleteBot(qint64 botId, QObject* owner)
{
  return api::ignoreReply(
      http_.del(u"/admin/bots/"_s + QString::number(botId), OrderedJson(), {.owner = owner}));
}

QCoro::Task<> AdminApi::deleteRoom(qint64 roomId, QObject* owner)
{
  return api::ignoreReply(
      http_.del(u"/admin/rooms/"_s + QString::number(roomId), OrderedJson(), {.owner = owner}));
}

// The object keeps just a reference to the scope's API client, so that client must be alive
// whenever a method is called.
const Provider<AdminApi> adminApiProvider{
    [](Scope& s) { return std::make_unique<AdminApi>(s.read(apiClientProvider)); }, "adminApi"};

} // namespace quorel
