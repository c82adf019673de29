#pragma once

// The request and response records of the HTTP client (see http_client.h).

#include "base/ordered_json.h"

#include <QByteArray>
#include <QIODevice>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrlQuery>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace quorel {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

/// One request as the interceptors and the wire see it.
struct HttpRequest
{
  QByteArray method = "GET";
  /// Relative to the client's base address ("/rooms/12/messages"), or an absolute http or
  /// https address. Segments built from outside text are percent-encoded by the caller
  /// (pathSegment()).
  QString path;
  QUrlQuery query;
  /// A JSON body; `body` with `contentType` is sent instead when this is absent.
  std::optional<OrderedJson> json;
  QByteArray body;
  QByteArray contentType;
  HttpHeaders headers;
  /// Values that travel with the request and are never sent ("retried").
  QVariantMap extra;
  /// When set, the request is cancelled as soon as this object is destroyed.
  QPointer<QObject> owner;
  /// Per-request time-outs in milliseconds; absent ones are the client's.
  std::optional<int> connectTimeoutMs;
  std::optional<int> sendTimeoutMs;
  std::optional<int> receiveTimeoutMs;
  /// Streamed download: the body of a 2xx reply is written here as it arrives and never held
  /// in memory (the response's `body` stays empty). A failed write fails the request.
  QPointer<QIODevice> sink;
  /// Download progress (bytes received, total or -1); answering false cancels the request.
  std::function<bool(qint64, qint64)> onDownloadProgress;
  /// Streamed download: the reply's status and headers, once, before any body byte reaches
  /// the sink (a resumed download checks its range here). False for a 2xx reply fails it.
  std::function<bool(int, const HttpHeaders&)> onResponseHead;
  /// A streamed body (file chunks, forms with files): made anew for every send, so a replay
  /// reads it again; sent instead of `json` and `body`, as `contentType`, its size the
  /// Content-Length. The device is open for reading; a null device fails the request.
  std::function<std::unique_ptr<QIODevice>()> bodyDevice;
  /// Upload progress of this request: bytes of the body sent, its size.
  std::function<void(qint64, qint64)> onUploadProgress;
  /// The whole body of a reply in 200..299, as soon as it is in: before it is parsed and
  /// before the interceptors see the response, so the caller may start reading it while the
  /// parse runs. The request may still fail after this (a body declared JSON that is not, a
  /// replay by an interceptor): the caller goes by the outcome. Not for streamed downloads.
  std::function<void(const QByteArray&)> onBody;
  /// The caller checks the body against a digest it trusts before using it (a release file
  /// and its SHA-256). Such a GET may follow https redirects to other origins, as a release
  /// host that sends the file on to a file host does; from the first hop that leaves the
  /// request's origin on, it goes without "Authorization". Every other request follows
  /// redirects within its own origin only.
  bool verifiedDownload = false;
  /// The caller reads a JSON body of a reply in 200..299 from `HttpResponse::body` itself
  /// (a long list read record by record): the client parses it only when one of its
  /// interceptors needs it (HttpInterceptor::needsJson); otherwise the response says so in
  /// `jsonLeft` and the caller checks the body with readLeftJson.
  bool callerReadsJson = false;

  QByteArray header(QByteArrayView name) const;
  /// Replaces every header `name` (case-insensitive) with one of `value`.
  void setHeader(const QByteArray& name, const QByteArray& value);
  void removeHeader(QByteArrayView name);
  bool hasBody() const { return json.has_value() || !body.isEmpty() || bool(bodyDevice); }
};

/// A reply with a status in 200..299.
struct HttpResponse
{
  int status = 0;
  HttpHeaders headers;
  QByteArray body;
  /// The body decoded when it is JSON; undefined otherwise.
  QJsonValue json = QJsonValue(QJsonValue::Undefined);
  /// A body the client would have parsed as JSON and left to the caller instead
  /// (HttpRequest::callerReadsJson): declared JSON by its Content-Type, or without one.
  enum class JsonLeft : quint8
  {
    No,
    Declared,
    Undeclared,
  };
  JsonLeft jsonLeft = JsonLeft::No;

  QByteArray header(QByteArrayView name) const;
};

/// What the client's verbs take besides path and body.
struct RequestOptions
{
  QUrlQuery query = {};
  HttpHeaders headers = {};
  /// Cancel the request when this object is destroyed.
  QObject* owner = nullptr;
  QVariantMap extra = {};
};

/// The JSON of a response whose body was left to the caller (HttpResponse::jsonLeft), as the
/// client would have decoded it: the value, undefined for a body without a Content-Type that
/// is not JSON; a body declared JSON that is not throws the client's format error. The value
/// of `response.json` for any other response.
QJsonValue readLeftJson(const HttpResponse& response);

/// `text` percent-encoded as one path segment ("a/b c" -> "a%2Fb%20c").
QString pathSegment(const QString& text);

} // namespace quorel
