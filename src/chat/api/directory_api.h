#pragma once

// DirectoryApi: the server's directory of public rooms, one request at a time: a room as the
// directory shows it to the account, and joining it. Nothing here touches the cache.
//
//   DirectoryApi& directory = scope.read(directoryApiProvider);
//   const DirectoryRoom room = co_await directory.room(roomId, this);
//   co_await directory.join(roomId, this);
//
// Every call throws ApiError; a reply of the wrong shape is ApiError::format here.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace quorel {

class HttpClient;

/// GET /directory/rooms/<id>: a public room as the directory shows it. Names, handles and
/// descriptions are the server's text, to be shown as plain text.
struct DirectoryRoom
{
  /// "channel", "group", "community", ...
  QString type = {};
  /// The account is already a member.
  bool member = false;
  QString name = {};
  QString username = {};
  /// As sent (relative to the server, or absolute); empty without a picture.
  QString avatarUrl = {};
  /// 0 when absent or not a whole number.
  qint64 memberCount = 0;
  /// A person's personal channel.
  bool personal = false;
  QString description = {};

  /// Requires an object; every member is optional, and one of the wrong type counts as absent.
  static DirectoryRoom fromJson(const QJsonValue& json);
};

class DirectoryApi
{
public:
  explicit DirectoryApi(HttpClient& http);

  // `owner`: its destruction cancels the request (the caller resumes with a cancellation).
  QCoro::Task<DirectoryRoom> room(qint64 roomId, QObject* owner = nullptr);
  /// POST /directory/rooms/<id>/join, with no body.
  QCoro::Task<> join(qint64 roomId, QObject* owner = nullptr);

private:
  HttpClient& http_;
};

extern const Provider<DirectoryApi> directoryApiProvider;

} // namespace quorel
