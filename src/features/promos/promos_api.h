#pragma once

// PromosApi: the promotions the server shows the signed-in account, and what the account did
// with one (views, clicks, dismissals).
//
//   const Promos promos = co_await PromosApi(scope.read(apiClientProvider)).promos(server, this);

#include "features/promos/promos.h"

#include <QCoro/QCoroTask>

namespace quorel {

class HttpClient;

class PromosApi
{
public:
  explicit PromosApi(HttpClient& http);

  /// GET /promos; links in them are made absolute against `server`. Throws ApiError (a reply
  /// that is not an object is ApiError::format).
  QCoro::Task<Promos> promos(const QString& server, QObject* owner = nullptr);
  /// POST /promos/<id>/event.
  QCoro::Task<> report(qint64 id, const QString& event, QObject* owner = nullptr);

private:
  HttpClient& http_;
};

} // namespace quorel
