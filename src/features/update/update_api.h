#pragma once

// UpdateApi: the release the account's server offers (GET /app/release).

#include <QCoro/QCoroTask>
#include <QJsonObject>

namespace quorel {

class HttpClient;

class UpdateApi
{
public:
  explicit UpdateApi(HttpClient& http);

  /// The release record as the server sent it. Throws ApiError (a reply that is not an object
  /// is ApiError::format); its members are read by the update notifier.
  QCoro::Task<QJsonObject> release(QObject* owner = nullptr);

private:
  HttpClient& http_;
};

} // namespace quorel
