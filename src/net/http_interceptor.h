#pragma once

// HttpInterceptor: a step that every request of a client passes through (see http_client.h).
//
// The client runs, in the order the interceptors were added: every onRequest before the
// request goes out; every onResponse on a reply in 200..299; every onError on a failure,
// until one of them answers with a response. onError may also throw another error, which
// then fails the call. Cancellations skip onError.

#include "net/api_error.h"
#include "net/http_types.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace quorel {

class HttpClient;

class HttpInterceptor
{
public:
  virtual ~HttpInterceptor() = default;

  /// May change the request (path, body, headers) or throw to fail the call.
  virtual QCoro::Task<> onRequest(HttpRequest& request);
  virtual void onResponse(const HttpRequest& request, HttpResponse& response);
  /// Whether onResponse needs `body`, a reply's JSON body the caller would read itself
  /// (HttpRequest::callerReadsJson), parsed into `response.json`. By default it does.
  virtual bool needsJson(const QByteArray& body) const;
  /// A response to complete the call with instead of `error` (for example a replay through
  /// `client`), or none to pass the error on.
  virtual QCoro::Task<std::optional<HttpResponse>>
  onError(const ApiError& error, HttpRequest& request, HttpClient& client);
};

} // namespace quorel
