#pragma once

// CommentsApi: the comments under a post, one request each.
//
//   CommentsApi& comments = scope.read(commentsApiProvider);
//   co_await comments.remove(reply.rootRoom, reply.id, this);
//
// Every call throws ApiError.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QObject>

namespace quorel {

class HttpClient;

class CommentsApi
{
public:
  explicit CommentsApi(HttpClient& http)
      : http_(http)
  {}

  /// DELETE /rooms/<room>/comments/<comment>: the comment is deleted for good. `owner`: its
  /// destruction cancels the request.
  QCoro::Task<> remove(qint64 roomId, qint64 commentId, QObject* owner = nullptr);

private:
  HttpClient& http_;
};

/// The window's CommentsApi on its API client.
extern const Provider<CommentsApi> commentsApiProvider;

} // namespace quorel
