#include "chat/api/comments_api.h"

#include "chat/api/api_reply.h"
#include "net/api_client.h"
#include "net/http_client.h"

using namespace Qt::StringLiterals;

namespace quorel {

QCoro::Task<> CommentsApi::remove(qint64 roomId, qint64 commentId, QObject* owner)
{
  return api::ignoreReply(http_.del(u"/rooms/"_s + QString::number(roomId) + u"/comments/"_s +
                                        QString::number(commentId),
                                    {}, {.owner = owner}));
}

const Provider<CommentsApi> commentsApiProvider{
    [](Scope& s) { return std::make_unique<CommentsApi>(s.read(apiClientProvider)); },
    "commentsApi"};

} // namespace quorel
