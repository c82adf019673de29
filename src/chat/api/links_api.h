#pragma once

// LinksApi: what the names and codes of shared links lead to: a public name (a user or a
// room), a post's short code, and the public page of a name.
//
//   LinksApi& links = scope.read(linksApiProvider);
//   const ResolvedName found = co_await links.resolve(name, this);
//
// Every call but resolveName throws ApiError; a reply of the wrong shape is ApiError::format
// here.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace quorel {

class HttpClient;

/// GET /resolve/<name>: the user or the room of a public name.
struct ResolvedName
{
  enum class Kind
  {
    User,
    Room
  };
  Kind kind = Kind::Room;
  /// The user or room record as the server sent it; its `id` is an integer.
  QJsonObject record;

  qint64 id() const;
  /// Requires `type`: "user" with a `user` record, or anything else with a `room` record.
  static ResolvedName fromJson(const QJsonValue& json);
};

/// GET /posts/by-code/<code>: where a post is.
struct PostAddress
{
  qint64 room = 0;
  qint64 seq = 0;

  static PostAddress fromJson(const QJsonValue& json);
};

class LinksApi
{
public:
  explicit LinksApi(HttpClient& http);

  // `owner`: its destruction cancels the request (the caller resumes with a cancellation).
  QCoro::Task<ResolvedName> resolve(const QString& name, QObject* owner = nullptr);
  /// GET /resolve/<name> as the server answered it; none on any failure (a name no one has, an
  /// error, a reply that is no object, a cancellation). Never throws.
  QCoro::Task<std::optional<QJsonObject>> resolveName(QString name, QObject* owner = nullptr);
  QCoro::Task<PostAddress> postByCode(const QString& code, QObject* owner = nullptr);
  /// GET /pages/<name>: whether the name has a public page (a 404 says it has none). The
  /// reply teaches the public ids what the name is.
  QCoro::Task<> publicPage(const QString& name, QObject* owner = nullptr);

private:
  HttpClient& http_;
};

extern const Provider<LinksApi> linksApiProvider;

} // namespace quorel
