#pragma once

// CallsApi: the calls of rooms and the desk phone, one request each; nothing here touches the
// cache.
//
//   CallsApi& calls = scope.read(callsApiProvider);
//   const CallJoin call = co_await calls.joinCall(roomId, /*ring=*/true, /*video=*/false, this);
//
// Every call throws ApiError; a reply of the wrong shape is ApiError::format here.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace quorel {

class HttpClient;

/// POST /rooms/<id>/call: where the room's call runs on the media server.
struct CallJoin
{
  QString url;
  QString token;
  bool listenOnly = false;

  /// Requires the texts `url` and `token`.
  static CallJoin fromJson(const QJsonValue& json);
};

class CallsApi
{
public:
  explicit CallsApi(HttpClient& http);

  // `owner`: its destruction cancels the request (the caller resumes with a cancellation).
  QCoro::Task<CallJoin> joinCall(qint64 roomId, bool ring, bool video, QObject* owner = nullptr);
  QCoro::Task<> endCall(qint64 roomId, QObject* owner = nullptr);
  QCoro::Task<> pingCall(qint64 roomId, QObject* owner = nullptr);
  /// The account's calls, as the server sent them.
  QCoro::Task<QJsonArray> callLog(QObject* owner = nullptr);
  /// The account's desk-phone account, as the server sent it.
  QCoro::Task<QJsonObject> sipAccount(QObject* owner = nullptr);
  /// The display name of the extension's owner ("" when the server gives none).
  QCoro::Task<QString> sipWho(const QString& extension, QObject* owner = nullptr);

private:
  HttpClient& http_;
};

extern const Provider<CallsApi> callsApiProvider;

} // namespace quorel
