/*
 * Requests the release record through an HttpClient that it only refers to, so the client must
 * outlive it, and accepts only a JSON object as the reply.
 */
#include "features/update/update_api.h"

#include "chat/api/api_reply.h"
#include "net/http_client.h"
#include "net/json_read.h"

using namespace Qt::StringLiterals;

namespace quorel {

UpdateApi::UpdateApi(HttpClient& http)
    : http_(http)
{}

QCoro::Task<QJsonObject> UpdateApi::release(QObject* owner)
{
  return api::readReply(http_.get(u"/app/release"_s, {.owner = owner}),
                        [](const QJsonValue& reply) { return json::object(reply, u"release"); });
}

} // namespace quorel
