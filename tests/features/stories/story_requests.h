#pragma once

// Nothing waits for a story's view report (nor for a window's own first loads), so a story test
// can end with a request on the wire: RequestsLand keeps the window until each one is answered,
// and closes no connection the loopback server is still writing to.

#include "net/api_client.h"
#include "net/http_interceptor.h"
#include "support/signed_in_window.h"

#include <memory>

namespace quorel::test {

/// Counts the requests of a window still waiting for their answer.
class OpenRequests : public HttpInterceptor
{
public:
  QCoro::Task<> onRequest(HttpRequest&) override
  {
    ++open;
    co_return;
  }
  void onResponse(const HttpRequest&, HttpResponse&) override { --open; }
  QCoro::Task<std::optional<HttpResponse>> onError(const ApiError&, HttpRequest&,
                                                   HttpClient&) override
  {
    --open;
    co_return std::nullopt;
  }

  int open = 0;
};

/// Waits, as it goes, for every request of the window to be answered.
struct RequestsLand
{
  explicit RequestsLand(SignedInWindow& window)
      : w(window)
      , requests(std::make_shared<OpenRequests>())
  {
    w.scope.read(apiClientProvider).addInterceptor(requests);
  }
  ~RequestsLand()
  {
    if (!w.waitUntil([this] { return requests->open <= 0; }))
      qWarning("a request is still unanswered as the window closes");
  }

  SignedInWindow& w;
  std::shared_ptr<OpenRequests> requests;
};

} // namespace quorel::test
