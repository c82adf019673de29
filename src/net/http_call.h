#pragma once

// One request on the wire: the QNetworkReply, its time-outs and the delivery of its outcome.
// Internal to HttpClient.

#include "base/clock.h"
#include "base/shared_result.h"
#include "net/api_error.h"
#include "net/http_types.h"

#include <QObject>
#include <QPointer>

#include <functional>

#include <memory>
#include <variant>

class QNetworkReply;

namespace quorel::detail {

struct HttpTimeouts
{
  int connectMs = 0;
  int sendMs = 0;
  int receiveMs = 0;
};

/// Where a streamed download goes (HttpRequest::sink, onDownloadProgress).
struct HttpStream
{
  QPointer<QIODevice> sink;
  std::function<bool(qint64, qint64)> onProgress;
  /// Told the status and headers once, before any body byte reaches the sink; answering false
  /// for a 2xx reply fails the request (format error) without writing anything.
  std::function<bool(int, const HttpHeaders&)> onHead;
  /// Told the whole body of a 2xx reply before it is parsed (HttpRequest::onBody).
  std::function<void(const QByteArray&)> onBody;
  /// When set, a 2xx JSON body is parsed only if this answers true for it, and otherwise left
  /// to the caller (HttpResponse::jsonLeft).
  std::function<bool(const QByteArray&)> jsonNeeded;
};

class HttpCall : public QObject
{
  Q_OBJECT
public:
  /// Bytes of a streamed body held in memory at most before the network waits for the sink.
  static constexpr qint64 kStreamBuffer = 1024 * 1024;

  using Result = SharedResult<HttpResponse>;

  /// Takes over `reply`. `owner`, when given, cancels the call when it is destroyed.
  HttpCall(QNetworkReply* reply, std::unique_ptr<ClockTimer> timer, HttpTimeouts timeouts,
           bool hasBody, QObject* owner, QObject* parent, HttpStream stream = {});
  ~HttpCall() override;

  const std::shared_ptr<Result>& result() const { return result_; }

  /// Aborts the request; the call completes with a cancellation.
  void cancel();
  /// Told of every report of body bytes sent (sent, total).
  void setUploadProgress(std::function<void(qint64, qint64)> progress)
  {
    uploadProgress_ = std::move(progress);
  }

  /// A redirect completes the call as a response (its status and headers, no body) instead of
  /// failing it, for the client to follow; the stream sees nothing of it.
  void returnRedirects() { returnRedirects_ = true; }

  /// Where outcomes are delivered from: callers always resume from the event loop, never
  /// inside a signal of the reply or a destructor.
  static QObject* deliveryContext();

signals:
  /// The call is over (its outcome is on its way); the client forgets it.
  void over(quorel::detail::HttpCall* call);

private:
  enum class Phase
  {
    Connecting,
    Sending,
    Receiving,
    Done
  };

  void enter(Phase phase);
  void activity();
  void onUploadProgress(qint64 sent, qint64 total);
  void onReadyRead();
  void onDownloadProgress(qint64 received, qint64 total);
  /// Hands the head and the bytes that arrived to the stream; false when the call failed.
  bool pump();
  /// Moves the bytes of a 2xx reply to the sink; false when the sink refused them.
  bool drain();
  /// Hands the reply's head to the stream once; false when a 2xx head was refused.
  bool takeHead();
  /// The reply is a redirect that this call hands back (returnRedirects()).
  bool returnsRedirect() const;
  void onFinished();
  void onTimeout();
  void complete(std::variant<HttpResponse, ApiError> outcome, bool notify = true);

  QPointer<QNetworkReply> reply_;
  std::unique_ptr<ClockTimer> timer_;
  HttpTimeouts timeouts_;
  bool hasBody_;
  bool encrypted_;
  bool startedConnecting_ = false;
  Phase phase_ = Phase::Connecting;
  std::shared_ptr<Result> result_;
  HttpStream stream_;
  qint64 drained_ = 0; // body bytes handed to the stream
  bool headTaken_ = false;
  std::function<void(qint64, qint64)> uploadProgress_;
  bool returnRedirects_ = false;
};

/// 301, 302, 303, 307 and 308: the reply names another address in "Location".
bool isRedirectStatus(int status);

/// The outcome of a finished reply: a response for a status in 200..299, else the error.
/// `onBody` is told the body of a 2xx reply before it is parsed; with `jsonNeeded`, a 2xx JSON
/// body is parsed only when it answers true (HttpStream::jsonNeeded).
std::variant<HttpResponse, ApiError>
outcomeOf(QNetworkReply* reply, const std::function<void(const QByteArray&)>& onBody = {},
          const std::function<bool(const QByteArray&)>& jsonNeeded = {});

} // namespace quorel::detail
