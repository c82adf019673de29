#include "chat/api/admin_api.h"

#include "chat/api/api_reply.h"
#include "net/api_client.h"
#include "net/http_client.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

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
  OrderedJson one = OrderedJson::object();
  one.insert(key, std::move(value));
  return setSettings(std::move(one), owner);
}

const Provider<AdminApi> adminApiProvider{
    [](Scope& s) { return std::make_unique<AdminApi>(s.read(apiClientProvider)); }, "adminApi"};

} // namespace quorel
