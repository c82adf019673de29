#pragma once

// ApiError: how a call to the server fails.
//
// Every call of the HTTP client (and every reply parser) fails with an ApiError:
//
//   try {
//     const QJsonValue room = co_await client.get(u"/rooms/"_s + QString::number(id));
//   } catch (const ApiError& e) {
//     if (e.isCancelled())
//       co_return;                         // the owner is gone: touch nothing
//     if (e.status() == 404) ...           // the server's answer
//     showToast(errorText(e, s));          // net/api_error_text.h
//   }
//
// Kinds: no connection (refused, unreachable, TLS), a time-out, a cancellation (the client or
// the request's owner went away), a bad response (a status outside 2xx; its decoded body is
// kept) and a format error (a reply, or stored data, that is not what was expected).
//
// A failed call's body is {"error": {"code": ..., "message": ...}}; apiErrorCode() reads the
// code. describe() is safe for logs: kind, status, code and message only — never addresses,
// headers or bodies.

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <exception>
#include <optional>

namespace quorel {

class ApiError : public std::exception
{
public:
  enum class Kind
  {
    Connection,
    Timeout,
    Cancelled,
    BadResponse,
    Format
  };

  static ApiError connection(const QString& message);
  static ApiError timeout(const QString& message);
  static ApiError cancelled();
  /// A reply with a status outside 2xx. `json` is the decoded body (undefined when it is not
  /// JSON); `retryAfterHeader` the value of a Retry-After header, if any.
  static ApiError badResponse(int status, const QJsonValue& json,
                              const QByteArray& retryAfterHeader = {});
  static ApiError format(const QString& message);

  Kind kind() const { return kind_; }
  /// The HTTP status of a bad response; 0 for every other kind.
  int status() const { return status_; }
  /// The server's error code (see apiErrorCode); empty when the body has none.
  const QString& code() const { return code_; }
  /// The server's error message, or a description of the failure.
  const QString& message() const { return message_; }
  /// Seconds to wait before trying again: the body's `retry_after` (at the top level or in
  /// `error`), else the Retry-After header.
  std::optional<int> retryAfter() const { return retryAfter_; }
  /// The decoded body of a bad response; undefined otherwise.
  const QJsonValue& body() const { return body_; }

  /// Connection, time-out, cancellation or bad response: a failure of the HTTP exchange.
  bool isHttpError() const { return kind_ != Kind::Format; }
  bool isCancelled() const { return kind_ == Kind::Cancelled; }

  /// One line for logs.
  QString describe() const;
  const char* what() const noexcept override { return what_.constData(); }

private:
  ApiError(Kind kind, int status, QString message);
  static ApiError make(Kind kind, const QString& message);
  void finish();

  Kind kind_;
  int status_ = 0;
  QString code_;
  QString message_;
  std::optional<int> retryAfter_;
  QJsonValue body_ = QJsonValue(QJsonValue::Undefined);
  QByteArray what_;
};

/// The error code of a failed server call: for an ApiError whose body is a JSON object with
/// an object `error`, the text form of that object's `code`; the empty text for every other
/// error.
QString apiErrorCode(const std::exception& error);
QString apiErrorCode(const std::exception_ptr& error);

} // namespace quorel
