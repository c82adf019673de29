/*
 * Requests the account's packs and checks only that the reply is a list; the entries are passed on
 * unread, so a malformed pack goes unnoticed until the caller parses it.
 */
#include "pickers/stickers_api.h"

#include "chat/api/api_reply.h"
#include "net/api_error.h"
#include "net/http_client.h"

using namespace Qt::StringLiterals;

namespace quorel {

StickersApi::StickersApi(HttpClient& http)
    : http_(http)
{}

QCoro::Task<QJsonArray> StickersApi::mine(QObject* owner)
{
  return api::readReply(http_.get(u"/stickers/mine"_s, {.owner = owner}),
                        [](const QJsonValue& reply) {
                          if (!reply.isArray())
                            throw ApiError::format(u"sticker packs is not a list"_s);
                          return reply.toArray();
                        });
}

} // namespace quorel
