/*
 * Builds the promotion requests and turns their replies into Promo values or plain completion.
 * Reads go through api::readReply with a parsing function, writes through api::ignoreReply, and
 * each request carries the caller's owner object. Nothing is kept between calls but the client
 * reference, so the HttpClient must outlive this object.
 */
#include "features/promos/promos_api.h"

#include "chat/api/api_reply.h"
#include "net/http_client.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

PromosApi::PromosApi(HttpClient& http)
    : http_(http)
{}

QCoro::Task<Promos> PromosApi::promos(const QString& server, QObject* owner)
{
  // The server address is captured by copy, as the parser runs once the reply is there, when the
  // caller's string may have gone.
  return api::readReply(http_.get(u"/promos"_s, {.owner = owner}),
                        [server](const QJsonValue& reply) {
                          return Promos::fromJson(json::object(reply, u"promos"), server);
                        });
}

QCoro::Task<> PromosApi::report(qint64 id, const QString& event, QObject* owner)
{
  return api::ignoreReply(http_.post(u"/promos/"_s + QString::number(id) + u"/event"_s,
                                     OrderedJson::object().insert("event", event),
                                     {.owner = owner}));
}

QCoro::Task<QList<Promo>> PromosApi::adminPromos(const QString& server, QObject* owner)
{
  return api::readReply(http_.get(u"/admin/promos"_s, {.owner = owner}),
                        [server](const QJsonValue& reply) {
                          return api::readList(reply, u"promotions", [&](const QJsonValue& entry) {
                            return Promo::fromJson(json::object(entry, u"promotion"), server);
                          });
                        });
}

QCoro::Task<> PromosApi::adminSavePromo(OrderedJson promo, std::optional<qint64> promoId,
                                        QObject* owner)
{
  // Presence decides, not the number: promoId 7 is a PUT to /admin/promos/7, and even 0 would be a
  // PUT; only an empty optional creates.
  if (promoId)
    return api::ignoreReply(http_.put(u"/admin/promos/"_s + QString::number(*promoId),
                                      std::move(promo), {.owner = owner}));
  return api::ignoreReply(http_.post(u"/admin/promos"_s, std::move(promo), {.owner = owner}));
}

QCoro::Task<> PromosApi::adminDeletePromo(qint64 promoId, QObject* owner)
{
  return api::ignoreReply(
      http_.del(u"/admin/promos/"_s + QString::number(promoId), OrderedJson(), {.owner = owner}));
}

} // namespace quorel
