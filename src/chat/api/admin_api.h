#pragma once

// AdminApi: the server's settings, for an administrator account.
//
// Every call throws ApiError; a reply of the wrong shape is ApiError::format here.

#include "base/ordered_json.h"
#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>

namespace quorel {

class HttpClient;

class AdminApi
{
public:
  explicit AdminApi(HttpClient& http);

  // `owner`: its destruction cancels the request (the caller resumes with a cancellation).
  /// The settings as the server sent them.
  QCoro::Task<QJsonObject> settings(QObject* owner = nullptr);
  /// Changes the settings given; the others stay.
  QCoro::Task<> setSettings(OrderedJson settings, QObject* owner = nullptr);
  QCoro::Task<> setSetting(const QString& key, OrderedJson value, QObject* owner = nullptr);

private:
  HttpClient& http_;
};

extern const Provider<AdminApi> adminApiProvider;

} // namespace quorel
