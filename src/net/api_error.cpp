/*
 * Builds the error object for each way a server call can fail and reads error codes back out of
 * exceptions. The static makers fill the fields and then call finish, which stores the described
 * line as bytes; what() hands out a pointer into those bytes, so finish has to come last. For a
 * bad response the fields are dug out of the decoded body, with the header as a fallback for the
 * waiting time.
 */
#include "net/api_error.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace quorel {

namespace {

QString kindName(ApiError::Kind kind)
{
  switch (kind) {
  case ApiError::Kind::Connection:
    return QStringLiteral("connection failed");
  case ApiError::Kind::Timeout:
    return QStringLiteral("timed out");
  case ApiError::Kind::Cancelled:
    return QStringLiteral("cancelled");
  case ApiError::Kind::BadResponse:
    return QStringLiteral("HTTP");
  case ApiError::Kind::Format:
    return QStringLiteral("unexpected data");
  }
  return {};
}

QString textForm(const QJsonValue& v)
{
  switch (v.type()) {
  case QJsonValue::String:
    return v.toString();
  case QJsonValue::Double: {
    // toInteger returns its argument when the number is not whole, so two different defaults tell
    // the cases apart: 404 gives 404 twice, while 1.5 gives 0 and 1 and is printed as a fraction.
    const qint64 whole = v.toInteger(0);
    if (whole == v.toInteger(1))
      return QString::number(whole);
    return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
  }
  case QJsonValue::Bool:
    return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  default:
    return {};
  }
}

std::optional<int> seconds(const QJsonValue& v)
{
  if (!v.isDouble())
    return std::nullopt;
  const double d = v.toDouble();
  // Written as a negation so that NaN fails too; the upper limit keeps the cast within int. 2.7
  // becomes 2.
  if (!(d >= 0) || d > 1e9)
    return std::nullopt;
  return int(d);
}

} // namespace

ApiError::ApiError(Kind kind, int status, QString message)
    : kind_(kind)
    , status_(status)
    , message_(std::move(message))
{}

void ApiError::finish()
{
  what_ = describe().toUtf8();
}

ApiError ApiError::make(Kind kind, const QString& message)
{
  ApiError e(kind, 0, message);
  e.finish();
  return e;
}

ApiError ApiError::connection(const QString& message)
{
  return make(Kind::Connection, message);
}

ApiError ApiError::timeout(const QString& message)
{
  return make(Kind::Timeout, message);
}

ApiError ApiError::cancelled()
{
  return make(Kind::Cancelled, QStringLiteral("the request was cancelled"));
}

ApiError ApiError::format(const QString& message)
{
  return make(Kind::Format, message);
}

ApiError ApiError::badResponse(int status, const QJsonValue& json,
                               const QByteArray& retryAfterHeader)
{
  ApiError e(Kind::BadResponse, status, {});
  e.body_ = json;
  if (json.isObject()) {
    const QJsonObject body = json.toObject();
    const QJsonValue error = body.value(QLatin1String("error"));
    if (error.isObject()) {
      const QJsonObject inner = error.toObject();
      e.code_ = textForm(inner.value(QLatin1String("code")));
      e.message_ = textForm(inner.value(QLatin1String("message")));
      e.retryAfter_ = seconds(inner.value(QLatin1String("retry_after")));
    } else if (error.isString()) {
      e.message_ = error.toString();
    }
    // A top-level value replaces the one inside the error object.
    if (const std::optional<int> top = seconds(body.value(QLatin1String("retry_after"))))
      e.retryAfter_ = top;
  }
  // The header counts only when the body gave no usable value. Its date form does not parse as an
  // integer and leaves the wait unset.
  if (!e.retryAfter_ && !retryAfterHeader.isEmpty()) {
    bool ok = false;
    const int s = retryAfterHeader.trimmed().toInt(&ok);
    if (ok && s >= 0)
      e.retryAfter_ = s;
  }
  e.finish();
  return e;
}

QString ApiError::describe() const
{
  QString line = kindName(kind_);
  if (kind_ == Kind::BadResponse)
    line += QLatin1Char(' ') + QString::number(status_);
  if (!code_.isEmpty())
    line += QLatin1Char(' ') + code_;
  if (!message_.isEmpty())
    line += QStringLiteral(": ") + message_;
  return line;
}

QString apiErrorCode(const std::exception& error)
{
  if (const auto* api = dynamic_cast<const ApiError*>(&error))
    return api->code();
  return {};
}

QString apiErrorCode(const std::exception_ptr& error)
{
  // Rethrowing a null pointer is undefined, so it is answered first.
  if (!error)
    return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return apiErrorCode(e);
  } catch (...) {
    return {};
  }
}

} // namespace quorel
