/*
 * Runs a request from interceptors to network and back. send() lets each interceptor prepare the
 * request, transport() turns it into one exchange or a chain of redirects, and exchange() builds
 * the Qt request and waits for an HttpCall. The outcome then passes through the interceptors'
 * onResponse or onError. Running calls are listed in calls_ so that cancelAll() can end them. The
 * client can be destroyed during a wait, so coroutines that need it afterwards check a QPointer
 * first.
 */
#include "net/http_client.h"

#include "net/http_call.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace quorel {

// ---- records ----

namespace {

// Returns the first match, ignoring case, or an empty value when the header is absent.
QByteArray findHeader(const HttpHeaders& headers, QByteArrayView name)
{
  for (const auto& [n, v] : headers) {
    if (QByteArrayView(n).compare(name, Qt::CaseInsensitive) == 0)
      return v;
  }
  return {};
}

bool isAbsolute(const QString& path)
{
  return path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
         path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

/// "scheme://host:port" of an http or https address; empty for anything else.
QString originOf(const QUrl& url)
{
  const QString scheme = url.scheme().toLower();
  if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
    return {};
  return scheme + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':') +
         QString::number(url.port(scheme == QLatin1String("https") ? 443 : 80));
}

/// The client follows the redirects of this request itself (see HttpRequest::verifiedDownload).
bool followsRedirectsItself(const HttpRequest& request)
{
  return request.verifiedDownload && request.method == "GET" && !request.hasBody();
}

} // namespace

// The same origin is always accepted, while another one needs a verified download with https on
// both ends. A target carrying a user name or password is refused even within the same origin.
bool redirectAllowed(const QUrl& from, const QUrl& to, bool verifiedDownload)
{
  const QString origin = originOf(from);
  const QString target = originOf(to);
  if (origin.isEmpty() || target.isEmpty() || !to.userInfo().isEmpty())
    return false;
  if (origin == target)
    return true;
  return verifiedDownload && from.scheme().toLower() == QLatin1String("https") &&
         to.scheme().toLower() == QLatin1String("https");
}

QByteArray HttpRequest::header(QByteArrayView name) const
{
  return findHeader(headers, name);
}

void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value)
{
  // Every spelling of the name goes first, so "accept" and "Accept" cannot both remain.
  removeHeader(name);
  headers.append({name, value});
}

void HttpRequest::removeHeader(QByteArrayView name)
{
  headers.removeIf([&](const auto& h) {
    return QByteArrayView(h.first).compare(name, Qt::CaseInsensitive) == 0;
  });
}

QByteArray HttpResponse::header(QByteArrayView name) const
{
  return findHeader(headers, name);
}

QString pathSegment(const QString& text)
{
  // The slash is encoded too: "a/b" becomes "a%2Fb" and stays one segment.
  return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// ---- interceptor defaults ----

QCoro::Task<> HttpInterceptor::onRequest(HttpRequest&)
{
  co_return;
}

void HttpInterceptor::onResponse(const HttpRequest&, HttpResponse&) {}

bool HttpInterceptor::needsJson(const QByteArray&) const
{
  return true;
}

QCoro::Task<std::optional<HttpResponse>> HttpInterceptor::onError(const ApiError&, HttpRequest&,
                                                                  HttpClient&)
{
  co_return std::nullopt;
}

// ---- client ----

HttpClient::HttpClient(Clock& clock, Settings settings, QObject* parent)
    : QObject(parent)
    , clock_(clock)
    , settings_(std::move(settings))
    , network_(std::make_unique<QNetworkAccessManager>())
{
  // Applies to requests whose redirects Qt follows; exchange() overrides it when transport()
  // follows them.
  network_->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
  // HttpCall deletes its reply itself once the call is complete.
  network_->setAutoDeleteReplies(false);
}

HttpClient::~HttpClient()
{
  // The calls are child objects, which QObject would delete only after network_ is gone, so they
  // are ended here first.
  cancelAll();
}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor)
{
  interceptors_.push_back(std::move(interceptor));
}

void HttpClient::cancelAll()
{
  // Tells a transport() that is between two redirects, and so has no call in the list, that it was
  // cancelled.
  ++cancelRounds_;
  const std::vector<detail::HttpCall*> running = std::exchange(calls_, {});
  for (detail::HttpCall* call : running) {
    // Without this, cancel() would reach forget(), which schedules a deletion of the call that is
    // deleted right here.
    call->disconnect(this);
    call->cancel();
    delete call;
  }
}

void HttpClient::forget(detail::HttpCall* call)
{
  std::erase(calls_, call);
  // The call is still inside its own signal at this point, so it cannot be deleted at once.
  call->deleteLater();
}

QUrl HttpClient::urlOf(const HttpRequest& request) const
{
  QUrl url(isAbsolute(request.path) ? request.path : settings_.baseUrl + request.path,
           QUrl::TolerantMode);
  // An empty URL is invalid, which transport() reports as a connection error.
  if (!url.isValid() || url.isRelative())
    return {};
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
    return {};
  if (!request.query.isEmpty()) {
    QStringList pairs;
    // Decoding and encoding again keeps separators inside values: "a&b" is sent as "a%26b" and "+"
    // as "%2B". The result replaces a query already present in the path.
    for (const auto& [key, value] : request.query.queryItems(QUrl::FullyDecoded))
      pairs << pathSegment(key) + QLatin1Char('=') + pathSegment(value);
    url.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
  }
  return url;
}

QCoro::Task<HttpResponse> HttpClient::transport(const HttpRequest& request, JsonNeeded jsonNeeded)
{
  QUrl url = urlOf(request);
  if (!url.isValid())
    throw ApiError::connection(QStringLiteral("not a usable http or https address"));
  if (!followsRedirectsItself(request))
    co_return co_await exchange(request, url, false, std::move(jsonNeeded));

  QPointer<HttpClient> self(this);
  // Between two redirects no call runs: a cancellation then is seen here.
  const quint64 round = cancelRounds_;
  // An owner pointer is null both when none was given and when the owner was destroyed; this flag
  // tells the two apart later.
  const bool owned = !request.owner.isNull();
  // Header changes made along the redirects stay in this copy and do not reach the caller's
  // request.
  HttpRequest hop = request;
  for (int redirects = 0;; ++redirects) {
    // jsonNeeded is copied for each hop, since a later one may need it again.
    HttpResponse response = co_await self->exchange(hop, url, true, jsonNeeded);
    if (!detail::isRedirectStatus(response.status))
      co_return response;
    if (!self || self->cancelRounds_ != round || (owned && hop.owner.isNull()))
      throw ApiError::cancelled();
    QUrl next = url.resolved(QUrl::fromEncoded(response.header("Location"), QUrl::TolerantMode));
    next.setFragment({});
    // The count starts at 0, so exactly kMaxRedirects redirects are followed and the next one
    // fails.
    if (redirects >= kMaxRedirects || !next.isValid() || !redirectAllowed(url, next, true))
      throw ApiError::connection(QStringLiteral("redirect refused"));
    // The credentials were meant for the request's own origin; once it has been left they
    // stay behind, also when a later hop comes back.
    if (originOf(next) != originOf(url))
      hop.removeHeader("Authorization");
    url = next;
  }
}

QCoro::Task<HttpResponse> HttpClient::exchange(const HttpRequest& request, QUrl url,
                                               bool returnRedirects, JsonNeeded jsonNeeded)
{
  QNetworkRequest wire(url);
  // Turns Qt's own transfer time-out off; HttpCall measures the connect, send and receive phases
  // with its timer.
  wire.setTransferTimeout(0);
  wire.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  if (returnRedirects)
    wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                      QNetworkRequest::ManualRedirectPolicy);
  QByteArray body;
  std::unique_ptr<QIODevice> device;
  // Only one body source is used: the device comes before the JSON, and the JSON before the raw
  // bytes.
  if (request.bodyDevice) {
    device = request.bodyDevice();
    // The device must arrive already open, as nothing here opens it.
    if (!device || !device->isOpen())
      throw ApiError::connection(QStringLiteral("the request body cannot be read"));
    if (!request.contentType.isEmpty())
      wire.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    wire.setHeader(QNetworkRequest::ContentLengthHeader, device->size());
  } else if (request.json) {
    body = request.json->toJson();
    wire.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  } else if (!request.body.isEmpty()) {
    body = request.body;
    if (!request.contentType.isEmpty())
      wire.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
  }
  // Comes before the request's own headers, which replace values of the same name. That is how
  // download() gets its wider Accept through.
  wire.setRawHeader("Accept", "application/json");
  for (const auto& [name, value] : request.headers)
    wire.setRawHeader(name, value);

  // A streamed download goes without an upload device: with one (even empty), Qt starts the
  // request later and loses the read buffer's limit, buffering the whole body in memory.
  QNetworkReply* reply = device ? network_->sendCustomRequest(wire, request.method, device.get())
                         : request.sink && body.isEmpty()
                             ? network_->sendCustomRequest(wire, request.method)
                             : network_->sendCustomRequest(wire, request.method, body);
  if (device)
    device.release()->setParent(reply); // read until the reply is over, deleted with it
  // A time-out set on the request wins over the client's setting, each of the three on its own.
  const detail::HttpTimeouts timeouts{
      request.connectTimeoutMs.value_or(settings_.connectTimeoutMs),
      request.sendTimeoutMs.value_or(settings_.sendTimeoutMs),
      request.receiveTimeoutMs.value_or(settings_.receiveTimeoutMs)};
  // The call learns whether there is a body because that decides if it has a sending phase and how
  // it treats a connect time-out.
  auto* call =
      new detail::HttpCall(reply, clock_.createTimer(), timeouts,
                           !body.isEmpty() || request.bodyDevice, request.owner.data(), this,
                           {request.sink, request.onDownloadProgress, request.onResponseHead,
                            request.onBody, std::move(jsonNeeded)});
  if (request.onUploadProgress)
    call->setUploadProgress(request.onUploadProgress);
  if (returnRedirects)
    call->returnRedirects();
  calls_.push_back(call);
  connect(call, &detail::HttpCall::over, this, &HttpClient::forget);

  // Nothing of this client is touched after the wait: it may be gone by then.
  detail::HttpCall::Result::Awaiter outcome{call->result()};
  co_return co_await outcome;
}

// Takes the request by value: interceptors change it, and it has to last through every wait and a
// possible replay.
QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
  QPointer<HttpClient> self(this);
  // The interceptors stay alive for this call even if the client goes.
  const std::vector<std::shared_ptr<HttpInterceptor>> interceptors = interceptors_;

  for (const std::shared_ptr<HttpInterceptor>& interceptor : interceptors) {
    // Interceptors run in the order they were added, each seeing the changes of those before it.
    // An error thrown here goes straight to the caller without passing through onError.
    co_await interceptor->onRequest(request);
    if (!self)
      throw ApiError::cancelled();
  }

  // A body its caller reads itself is parsed only for the interceptors that need it.
  HttpClient::JsonNeeded jsonNeeded;
  // Without this flag jsonNeeded stays empty and a JSON body is always parsed. With it, one
  // interceptor answering true is enough to have the body parsed.
  if (request.callerReadsJson) {
    jsonNeeded = [interceptors](const QByteArray& body) {
      return std::any_of(interceptors.cbegin(), interceptors.cend(),
                         [&body](const auto& interceptor) { return interceptor->needsJson(body); });
    };
  }
  std::optional<ApiError> failure;
  try {
    HttpResponse response = co_await self->transport(request, std::move(jsonNeeded));
    if (!self)
      throw ApiError::cancelled();
    // An ApiError thrown by onResponse lands in the catch below and is offered to onError like a
    // failed exchange.
    for (const std::shared_ptr<HttpInterceptor>& interceptor : interceptors)
      interceptor->onResponse(request, response);
    co_return response;
  } catch (const ApiError& e) {
    // C++ does not allow co_await inside a catch block, so the error is kept and handled after it.
    failure = e;
  }

  // A cancellation is not offered to the interceptors, so none of them can bring a cancelled
  // request back.
  if (failure->isCancelled() || !self)
    throw *failure;
  for (const std::shared_ptr<HttpInterceptor>& interceptor : interceptors) {
    // The first interceptor to supply a response ends the search. That response is returned
    // without running onResponse here; a replay made through send() has already been through it.
    std::optional<HttpResponse> recovered = co_await interceptor->onError(*failure, request, *self);
    if (recovered)
      co_return std::move(*recovered);
    if (!self)
      throw ApiError::cancelled();
  }
  throw *failure;
}

// The parameters are values so that they live in the coroutine: get() and the others pass on a
// path that the caller may drop before the reply arrives.
QCoro::Task<QJsonValue> HttpClient::verb(QByteArray method, QString path, OrderedJson body,
                                         RequestOptions options)
{
  HttpRequest request;
  request.method = std::move(method);
  request.path = std::move(path);
  request.query = std::move(options.query);
  request.headers = std::move(options.headers);
  request.owner = options.owner;
  request.extra = std::move(options.extra);
  // A null body means none is sent, which is what get() relies on.
  if (!body.isNull())
    request.json = std::move(body);
  const HttpResponse response = co_await send(std::move(request));
  co_return response.json;
}

// The body goes to the sink as it arrives, and a progress callback that returns false cancels the
// call. A relative address is resolved against the base URL like any other path.
QCoro::Task<HttpResponse> HttpClient::download(QString url, QIODevice* sink,
                                               std::function<bool(qint64, qint64)> progress,
                                               QObject* owner)
{
  HttpRequest request;
  request.path = std::move(url);
  request.owner = owner;
  request.sink = sink;
  request.onDownloadProgress = std::move(progress);
  request.setHeader("Accept", "*/*");
  return send(std::move(request));
}

QCoro::Task<QJsonValue> HttpClient::get(const QString& path, RequestOptions options)
{
  return verb(QByteArrayLiteral("GET"), path, {}, std::move(options));
}

QCoro::Task<QJsonValue> HttpClient::post(const QString& path, OrderedJson body,
                                         RequestOptions options)
{
  return verb(QByteArrayLiteral("POST"), path, std::move(body), std::move(options));
}

QCoro::Task<QJsonValue> HttpClient::put(const QString& path, OrderedJson body,
                                        RequestOptions options)
{
  return verb(QByteArrayLiteral("PUT"), path, std::move(body), std::move(options));
}

QCoro::Task<QJsonValue> HttpClient::patch(const QString& path, OrderedJson body,
                                          RequestOptions options)
{
  return verb(QByteArrayLiteral("PATCH"), path, std::move(body), std::move(options));
}

// The body is optional here as well; a null one sends a DELETE without content.
QCoro::Task<QJsonValue> HttpClient::del(const QString& path, OrderedJson body,
                                        RequestOptions options)
{
  return verb(QByteArrayLiteral("DELETE"), path, std::move(body), std::move(options));
}

} // namespace quorel
