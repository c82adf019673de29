#pragma once

// PromosApi: the promotions the server shows the signed-in account, what the account did with
// one (views, clicks, dismissals), and the administrators' list of every promotion with its
// editing. Links in the promotions read are made absolute against `server`.
//
//   const Promos promos = co_await PromosApi(scope.read(apiClientProvider)).promos(server, this);
//   co_await PromosApi(api).adminSavePromo(edited, std::nullopt, this);   // a new one
//
// Every call throws ApiError (a reply of the wrong shape, or a promotion that breaks the reading
// rules, is ApiError::format); the administrators' calls are refused (403) to anyone else.

#include "base/ordered_json.h"
#include "features/promos/promos.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace quorel {

class HttpClient;

class PromosApi
{
public:
  explicit PromosApi(HttpClient& http);

  /// GET /promos.
  QCoro::Task<Promos> promos(const QString& server, QObject* owner = nullptr);
  /// POST /promos/<id>/event.
  QCoro::Task<> report(qint64 id, const QString& event, QObject* owner = nullptr);

  /// GET /admin/promos: every promotion, in the server's order.
  QCoro::Task<QList<Promo>> adminPromos(const QString& server, QObject* owner = nullptr);
  /// A new promotion (POST /admin/promos) without `promoId`, else PUT /admin/promos/<id>; the
  /// editor's object is sent as it built it.
  QCoro::Task<> adminSavePromo(OrderedJson promo, std::optional<qint64> promoId,
                               QObject* owner = nullptr);
  QCoro::Task<> adminDeletePromo(qint64 promoId, QObject* owner = nullptr);

private:
  HttpClient& http_;
};

} // namespace quorel
