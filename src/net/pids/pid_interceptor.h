#pragma once

// The public-id step of the API client: rewrites each request's path and body to pids where
// known, and learns from every JSON reply.

#include "net/http_interceptor.h"
#include "net/pids/pids.h"

#include <QPointer>

namespace quorel {

class PidInterceptor : public HttpInterceptor
{
public:
  explicit PidInterceptor(Pids& pids)
      : pids_(&pids)
  {}

  QCoro::Task<> onRequest(HttpRequest& request) override;
  void onResponse(const HttpRequest& request, HttpResponse& response) override;
  /// Only a body that may teach the ids something: see the definition.
  bool needsJson(const QByteArray& body) const override;

private:
  QPointer<Pids> pids_;
};

} // namespace quorel
