/*
 * Fetches what a guest link leads to: the reply of the link's server goes through api::readReply
 * into GuestLink::fromJson.
 */
#include "features/guest/guest_api.h"

#include "chat/api/api_reply.h"
#include "net/http_client.h"
#include "net/http_types.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

GuestLink GuestLink::fromJson(const QJsonValue& json)
{
  const QJsonValue name = json::object(json, u"guest link").value(u"name");
  // A missing name gives nullopt just as a number does, while an empty string still counts as a
  // name.
  return {.name = name.isString() ? std::optional<QString>(name.toString()) : std::nullopt};
}

GuestApi::GuestApi(HttpClient& http)
    : http_(http)
{}

QCoro::Task<GuestLink> GuestApi::link(const QString& server, const QString& key, QObject* owner)
{
  return api::readReply(
      http_.get(server + u"/api/v1/guest/"_s + pathSegment(key), {.owner = owner}),
      &GuestLink::fromJson);
}

} // namespace quorel
