#pragma once

// HttpClient: the application's HTTP client. One per window carries every call of the
// signed-in account to the server's REST API (apiClientProvider, api_client.h); the session
// keeps a plain one for sign-in. Nothing else constructs network requests.
//
//   HttpClient& api = scope.read(apiClientProvider);
//   const QJsonValue me = co_await api.get(u"/me"_s);
//   co_await api.post(u"/rooms/"_s + QString::number(id) + u"/read"_s,
//                     QJsonObject{{"seq", seq}}, {.owner = this});
//
// - Paths are relative to the base address (the session's server + "/api/v1"); text taken
//   from outside goes in through pathSegment(). Absolute http(s) addresses are sent as given.
// - Verbs complete with the decoded JSON body of a 2xx reply (undefined when the body is not
//   JSON) or throw ApiError; send() gives the whole response.
// - Time-outs run on the window's Clock: connect (until the request starts going out),
//   send (no upload progress for that long) and receive (no reply bytes for that long).
// - Interceptors see every request, response and failure, in the order they were added.
// - Cancellation: destroying the client, cancelAll(), or destroying a request's `owner`
//   aborts the request at once; the caller then resumes with a cancelled ApiError. Callers
//   always resume from the event loop, never inside a destructor. A coroutine whose object
//   may be gone by then checks a QPointer (or isCancelled()) before touching it.
// - Redirects are followed only within the same origin (redirectAllowed), except by a
//   verified download (HttpRequest::verifiedDownload); only http and https are spoken.

#include "base/clock.h"
#include "net/api_error.h"
#include "net/http_interceptor.h"
#include "net/http_types.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>
#include <vector>

class QNetworkAccessManager;

namespace quorel {

namespace detail {
class HttpCall;
}

/// Whether a request at `from` may follow a redirect to `to`: within one origin (scheme, host
/// and port), or, for a verified download, from https to https at another origin. Nothing else,
/// and never to anything but http and https.
bool redirectAllowed(const QUrl& from, const QUrl& to, bool verifiedDownload);

class HttpClient : public QObject
{
  Q_OBJECT
public:
  /// Redirects a verified download follows at most.
  static constexpr int kMaxRedirects = 5;

  struct Settings
  {
    /// Prefix of relative paths ("https://chat.example.org/api/v1"); may be empty.
    QString baseUrl;
    int connectTimeoutMs = 15'000;
    int receiveTimeoutMs = 30'000;
    int sendTimeoutMs = 600'000;
  };

  HttpClient(Clock& clock, Settings settings, QObject* parent = nullptr);
  /// Cancels every request still running.
  ~HttpClient() override;

  const Settings& settings() const { return settings_; }
  void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);

  QCoro::Task<QJsonValue> get(const QString& path, RequestOptions options = {});
  /// A null `body` sends no body.
  QCoro::Task<QJsonValue> post(const QString& path, OrderedJson body = {},
                               RequestOptions options = {});
  QCoro::Task<QJsonValue> put(const QString& path, OrderedJson body = {},
                              RequestOptions options = {});
  QCoro::Task<QJsonValue> patch(const QString& path, OrderedJson body = {},
                                RequestOptions options = {});
  QCoro::Task<QJsonValue> del(const QString& path, OrderedJson body = {},
                              RequestOptions options = {});

  /// Streams the body of `url` (absolute, or relative to the base) into `sink` without holding
  /// it in memory; `progress` (received, total or -1) answers false to cancel. Throws ApiError
  /// (a failed write of the sink is a connection error). Downloads of every kind use this.
  QCoro::Task<HttpResponse> download(QString url, QIODevice* sink,
                                     std::function<bool(qint64, qint64)> progress = {},
                                     QObject* owner = nullptr);

  /// Runs `request` through the interceptors and over the wire.
  QCoro::Task<HttpResponse> send(HttpRequest request);

  /// The address a request goes to; invalid when the path cannot make one.
  QUrl urlOf(const HttpRequest& request) const;

  /// Aborts every request still running (each caller gets a cancellation).
  void cancelAll();
  int runningCount() const { return int(calls_.size()); }

private:
  QCoro::Task<QJsonValue> verb(QByteArray method, QString path, OrderedJson body,
                               RequestOptions options);
  /// Whether a reply's JSON body is parsed when its caller reads it itself
  /// (HttpRequest::callerReadsJson): when set, only if this answers true for the body.
  using JsonNeeded = std::function<bool(const QByteArray&)>;
  /// The request on the wire, without interceptors; follows the redirects of a verified
  /// download itself.
  QCoro::Task<HttpResponse> transport(const HttpRequest& request, JsonNeeded jsonNeeded = {});
  /// One exchange with `url`. With `returnRedirects`, a redirect is not followed: it completes
  /// as a response with its status and headers.
  QCoro::Task<HttpResponse> exchange(const HttpRequest& request, QUrl url, bool returnRedirects,
                                     JsonNeeded jsonNeeded);
  void forget(detail::HttpCall* call);

  Clock& clock_;
  Settings settings_;
  std::unique_ptr<QNetworkAccessManager> network_;
  std::vector<std::shared_ptr<HttpInterceptor>> interceptors_;
  std::vector<detail::HttpCall*> calls_;
  /// cancelAll() calls so far: a download between two redirects stops as well.
  quint64 cancelRounds_ = 0;
};

} // namespace quorel
