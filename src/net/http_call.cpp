#include "net/http_call.h"

#include "net/json_parse.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkReply>

namespace quorel::detail {

namespace {

bool declaresJson(const QByteArray& contentType)
{
  const QByteArray type = contentType.split(';').first().trimmed().toLower();
  return type == "application/json" || type.endsWith("+json") || type == "text/json";
}

// An error QNAM reports for a status the server sent, not for a failed exchange.
bool isStatusError(QNetworkReply::NetworkError e)
{
  const int code = int(e);
  return (code >= 201 && code <= 299) || (code >= 401 && code <= 499) ||
         e == QNetworkReply::ProtocolInvalidOperationError;
}

// Messages name the failure only: QNetworkReply::errorString() carries the address, which
// may hold a token in its query.
ApiError transportError(QNetworkReply::NetworkError e)
{
  switch (e) {
  case QNetworkReply::ConnectionRefusedError:
    return ApiError::connection(QStringLiteral("connection refused"));
  case QNetworkReply::RemoteHostClosedError:
    return ApiError::connection(QStringLiteral("the server closed the connection"));
  case QNetworkReply::HostNotFoundError:
    return ApiError::connection(QStringLiteral("host not found"));
  case QNetworkReply::TimeoutError:
    return ApiError::timeout(QStringLiteral("network time-out"));
  case QNetworkReply::OperationCanceledError:
    return ApiError::cancelled();
  case QNetworkReply::SslHandshakeFailedError:
    return ApiError::connection(QStringLiteral("TLS handshake failed"));
  case QNetworkReply::TemporaryNetworkFailureError:
  case QNetworkReply::NetworkSessionFailedError:
  case QNetworkReply::BackgroundRequestNotAllowedError:
    return ApiError::connection(QStringLiteral("network unavailable"));
  case QNetworkReply::TooManyRedirectsError:
  case QNetworkReply::InsecureRedirectError:
    return ApiError::connection(QStringLiteral("redirect refused"));
  case QNetworkReply::ProtocolUnknownError:
    return ApiError::connection(QStringLiteral("unsupported address"));
  default:
    break;
  }
  const int code = int(e);
  if (code >= 101 && code <= 199)
    return ApiError::connection(QStringLiteral("proxy error %1").arg(code));
  return ApiError::connection(QStringLiteral("network error %1").arg(code));
}

// Qt may finish a reply without an error when the server closes the connection after some of
// the body, as if the body had ended there. A body shorter than its declared length is cut off.
// A compressed body is left out: its declared length counts the compressed bytes.
bool endedShort(QNetworkReply* reply, qint64 received)
{
  if (reply->error() != QNetworkReply::NoError ||
      reply->operation() == QNetworkAccessManager::HeadOperation)
    return false;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status < 200 || status == 204 || status == 304)
    return false;
  const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed();
  if (!encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0)
    return false;
  if (!reply->hasRawHeader("Content-Length"))
    return false;
  bool ok = false;
  const qint64 declared = reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
  return ok && received < declared;
}

/// Parses a body into `response.json`; a body that is not JSON leaves it undefined, or is
/// the error when `strict` (a 2xx reply that declares JSON).
std::optional<ApiError> parseBody(HttpResponse& response, bool strict)
{
  QJsonParseError parseError;
  const QJsonDocument doc = json::parseDocument(response.body, &parseError);
  if (parseError.error == QJsonParseError::NoError)
    response.json = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
  else if (strict)
    return ApiError::format(QStringLiteral("the reply is not valid JSON (%1 at offset %2)")
                                .arg(parseError.errorString())
                                .arg(parseError.offset));
  return std::nullopt;
}

} // namespace

bool isRedirectStatus(int status)
{
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::variant<HttpResponse, ApiError>
outcomeOf(QNetworkReply* reply, const std::function<void(const QByteArray&)>& onBody,
          const std::function<bool(const QByteArray&)>& jsonNeeded)
{
  const QNetworkReply::NetworkError error = reply->error();
  const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (error != QNetworkReply::NoError && !(isStatusError(error) && statusAttribute.isValid()))
    return transportError(error);
  if (!statusAttribute.isValid())
    return ApiError::connection(QStringLiteral("no HTTP status in the reply"));

  HttpResponse response;
  response.status = statusAttribute.toInt();
  response.headers = reply->rawHeaderPairs();
  response.body = reply->readAll();
  const bool succeeded = response.status >= 200 && response.status < 300;
  if (onBody && succeeded && !response.body.isEmpty())
    onBody(response.body);

  const QByteArray contentType = response.header("Content-Type");
  const bool jsonDeclared = declaresJson(contentType);
  if (!response.body.trimmed().isEmpty() && (jsonDeclared || contentType.isEmpty())) {
    if (succeeded && jsonNeeded && !jsonNeeded(response.body)) {
      response.jsonLeft =
          jsonDeclared ? HttpResponse::JsonLeft::Declared : HttpResponse::JsonLeft::Undeclared;
    } else {
      std::optional<ApiError> error = parseBody(response, jsonDeclared && succeeded);
      if (error)
        return std::move(*error);
    }
  }

  if (!succeeded)
    return ApiError::badResponse(response.status, response.json, response.header("Retry-After"));
  return response;
}

HttpCall::HttpCall(QNetworkReply* reply, std::unique_ptr<ClockTimer> timer, HttpTimeouts timeouts,
                   bool hasBody, QObject* owner, QObject* parent, HttpStream stream)
    : QObject(parent)
    , reply_(reply)
    , timer_(std::move(timer))
    , timeouts_(timeouts)
    , hasBody_(hasBody)
    , encrypted_(reply->url().scheme() == QLatin1String("https"))
    , result_(std::make_shared<Result>())
    , stream_(std::move(stream))
{
  timer_->setSingleShot(true);
  connect(timer_.get(), &ClockTimer::timeout, this, &HttpCall::onTimeout);
  connect(reply, &QNetworkReply::finished, this, &HttpCall::onFinished);
  connect(reply, &QNetworkReply::uploadProgress, this, &HttpCall::onUploadProgress);
  connect(reply, &QNetworkReply::socketStartedConnecting, this,
          [this] { startedConnecting_ = true; });
  // The request's headers are out (Qt reports this for requests with a body only).
  connect(reply, &QNetworkReply::requestSent, this,
          [this] { enter(hasBody_ ? Phase::Sending : Phase::Receiving); });
  connect(reply, &QNetworkReply::encrypted, this,
          [this] { enter(hasBody_ ? Phase::Sending : Phase::Receiving); });
  connect(reply, &QNetworkReply::metaDataChanged, this, &HttpCall::activity);
  connect(reply, &QNetworkReply::readyRead, this, &HttpCall::onReadyRead);
  connect(reply, &QNetworkReply::downloadProgress, this, &HttpCall::onDownloadProgress);
  // A streamed body waits in the network thread, not here, while the sink is slower.
  if (stream_.sink)
    reply->setReadBufferSize(kStreamBuffer);
  if (owner)
    connect(owner, &QObject::destroyed, this, &HttpCall::cancel);
  timer_->start(timeouts_.connectMs);
}

HttpCall::~HttpCall()
{
  complete(ApiError::cancelled(), false);
}

QObject* HttpCall::deliveryContext()
{
  static thread_local QObject context;
  return &context;
}

void HttpCall::enter(Phase phase)
{
  // Phases only move forward; entering the current one again restarts its time-out.
  if (phase_ == Phase::Done || int(phase) < int(phase_))
    return;
  phase_ = phase;
  timer_->start(phase == Phase::Sending ? timeouts_.sendMs : timeouts_.receiveMs);
}

void HttpCall::activity()
{
  // Reply headers or body bytes: the request is out, the answer is coming.
  enter(Phase::Receiving);
}

void HttpCall::onUploadProgress(qint64 sent, qint64 total)
{
  if (sent <= 0 || phase_ == Phase::Done)
    return;
  enter(total >= 0 && sent >= total ? Phase::Receiving : Phase::Sending);
  if (uploadProgress_)
    uploadProgress_(sent, total);
}

void HttpCall::onReadyRead()
{
  activity();
  if (stream_.sink && phase_ != Phase::Done)
    pump();
}

void HttpCall::onDownloadProgress(qint64 received, qint64 total)
{
  activity();
  if (!stream_.sink || phase_ == Phase::Done || returnsRedirect())
    return;
  if (!pump())
    return;
  if (stream_.onProgress && !stream_.onProgress(received, total))
    cancel();
}

bool HttpCall::pump()
{
  if (!takeHead()) {
    complete(ApiError::format(QStringLiteral("the reply does not fit the request")));
    return false;
  }
  if (!drain()) {
    complete(ApiError::connection(QStringLiteral("cannot write the download")));
    return false;
  }
  return true;
}

bool HttpCall::drain()
{
  if (!reply_)
    return true;
  const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status < 200 || status >= 300)
    return true; // an error page is read as usual
  if (!stream_.sink)
    return false;
  while (reply_->bytesAvailable() > 0) {
    const QByteArray chunk = reply_->read(256 * 1024);
    if (stream_.sink->write(chunk) != chunk.size())
      return false;
    drained_ += chunk.size();
  }
  return true;
}

bool HttpCall::returnsRedirect() const
{
  return returnRedirects_ && reply_ &&
         isRedirectStatus(reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}

bool HttpCall::takeHead()
{
  if (headTaken_ || !stream_.onHead || !reply_)
    return true;
  const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid() || returnsRedirect())
    return true;
  headTaken_ = true;
  const bool accepted = stream_.onHead(status.toInt(), reply_->rawHeaderPairs());
  return accepted || status.toInt() < 200 || status.toInt() >= 300;
}

void HttpCall::onTimeout()
{
  switch (phase_) {
  case Phase::Connecting:
    // Qt tells when a new connection starts, and when it is up only through the TLS
    // handshake or the request going out, which it reports for requests with a body. So:
    // no new connection was opened (a kept-alive one carries the request): the request is
    // out and the rest of the receive time-out applies; a new plain-HTTP connection for a
    // request without a body: it cannot be told apart from a slow reply, so the receive
    // time-out follows.
    if (!startedConnecting_) {
      phase_ = Phase::Receiving;
      timer_->start(std::max(0, timeouts_.receiveMs - timeouts_.connectMs));
    } else if (!encrypted_ && !hasBody_) {
      phase_ = Phase::Receiving;
      timer_->start(timeouts_.receiveMs);
    } else {
      complete(ApiError::timeout(QStringLiteral("connect time-out")));
    }
    break;
  case Phase::Sending:
    complete(ApiError::timeout(QStringLiteral("send time-out")));
    break;
  case Phase::Receiving:
    complete(ApiError::timeout(QStringLiteral("receive time-out")));
    break;
  case Phase::Done:
    break;
  }
}

void HttpCall::onFinished()
{
  if (phase_ == Phase::Done || !reply_)
    return;
  if (returnsRedirect() && reply_->error() == QNetworkReply::NoError &&
      reply_->hasRawHeader("Location")) {
    HttpResponse redirect;
    redirect.status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    redirect.headers = reply_->rawHeaderPairs();
    complete(std::move(redirect));
    return;
  }
  if (stream_.sink && !pump())
    return;
  if (endedShort(reply_, drained_ + reply_->bytesAvailable())) {
    complete(ApiError::connection(QStringLiteral("the reply ended before its whole body")));
    return;
  }
  complete(outcomeOf(reply_, stream_.sink ? nullptr : stream_.onBody, stream_.jsonNeeded));
}

void HttpCall::cancel()
{
  complete(ApiError::cancelled());
}

void HttpCall::complete(std::variant<HttpResponse, ApiError> outcome, bool notify)
{
  if (phase_ == Phase::Done)
    return;
  phase_ = Phase::Done;
  timer_->stop();
  if (reply_) {
    reply_->disconnect(this);
    if (reply_->isRunning())
      reply_->abort();
    reply_->deleteLater();
    reply_.clear();
  }
  QMetaObject::invokeMethod(
      deliveryContext(),
      [result = result_, outcome = std::move(outcome)]() mutable {
        if (auto* response = std::get_if<HttpResponse>(&outcome))
          result->setValue(std::move(*response));
        else
          result->setError(std::make_exception_ptr(std::get<ApiError>(outcome)));
      },
      Qt::QueuedConnection);
  if (notify)
    emit over(this);
}

} // namespace quorel::detail

namespace quorel {

QJsonValue readLeftJson(const HttpResponse& response)
{
  if (response.jsonLeft == HttpResponse::JsonLeft::No)
    return response.json;
  HttpResponse parsed;
  parsed.body = response.body;
  if (std::optional<ApiError> error =
          detail::parseBody(parsed, response.jsonLeft == HttpResponse::JsonLeft::Declared))
    throw std::move(*error);
  return parsed.json;
}

} // namespace quorel
