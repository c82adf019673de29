#pragma once

// CommentsApi: the comments under a post, one request each.
//
//   CommentsApi& comments = scope.read(commentsApiProvider);
//   const QJsonObject page = co_await comments.page(room, seq, before, this);
//   co_await comments.remove(reply.rootRoom, reply.id, this);
//
// A post is named by its room and seq, a comment by the post's room and the comment's id, all
// integers. Replies are kept as the server sent them (the comments view draws from the maps
// and writes its own keys into them). Every call throws ApiError; a reply that is not a JSON
// object is ApiError::format.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace quorel {

class HttpClient;

class CommentsApi
{
public:
  /// Top-level comments a page asks for.
  static constexpr int kPageSize = 30;
  /// Held replies asked for at once.
  static constexpr int kHeldSize = 100;

  explicit CommentsApi(HttpClient& http)
      : http_(http)
  {}

  /// GET /rooms/<room>/messages/<seq>/comments?limit=30&tree=1[&before=<id>]: {items (newest
  /// first, each with its `replies` tree), more, enabled, can_pin, held}.
  QCoro::Task<QJsonObject> page(qint64 roomId, qint64 seq, std::optional<qint64> before,
                                QObject* owner = nullptr);
  /// GET the same path with tree=1, held=1, limit=100: the replies held after reports
  /// ({items}).
  QCoro::Task<QJsonObject> held(qint64 roomId, qint64 seq, QObject* owner = nullptr);
  /// POST the same path {body, tree: true[, parent_id]}: the comment made.
  QCoro::Task<QJsonObject> send(qint64 roomId, qint64 seq, QString body,
                                std::optional<qint64> parentId, QObject* owner = nullptr);
  /// GET /rooms/<room>/comments/<comment>/replies?after=<id>: {items, more}.
  QCoro::Task<QJsonObject> replies(qint64 roomId, qint64 commentId, qint64 after,
                                   QObject* owner = nullptr);
  /// POST /rooms/<room>/comments/<comment>/like: the like turned, {liked, likes}.
  QCoro::Task<QJsonObject> like(qint64 roomId, qint64 commentId, QObject* owner = nullptr);
  /// PUT (pinned) or DELETE /rooms/<room>/comments/<comment>/pin.
  QCoro::Task<> pin(qint64 roomId, qint64 commentId, bool pinned, QObject* owner = nullptr);
  /// DELETE /rooms/<room>/comments/<comment>: the comment is deleted for good. `owner`: its
  /// destruction cancels the request.
  QCoro::Task<> remove(qint64 roomId, qint64 commentId, QObject* owner = nullptr);

private:
  HttpClient& http_;
};

/// The window's CommentsApi on its API client.
extern const Provider<CommentsApi> commentsApiProvider;

} // namespace quorel
