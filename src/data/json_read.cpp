/*
 * Reads typed values out of JSON and reports bad input as a format ApiError. The require functions
 * throw when a key is missing or null, the opt functions return a fallback or an empty result
 * instead, and both throw when the value present has the wrong type. Integers read by key go
 * through exactInteger, so a fraction is an error and is not rounded.
 */
#include "data/json_read.h"

#include <cmath>

namespace quorel::json {

namespace {

bool absent(const QJsonValue& v)
{
  return v.isUndefined() || v.isNull();
}

[[noreturn]] void missing(QStringView key)
{
  throw ApiError::format(QStringLiteral("`%1` is missing").arg(key));
}

[[noreturn]] void mistyped(QStringView key, QStringView expected)
{
  throw ApiError::format(QStringLiteral("`%1` is not %2").arg(key, expected));
}

} // namespace

std::optional<qint64> exactInteger(const QJsonValue& v)
{
  if (!v.isDouble())
    return std::nullopt;
  // toInteger returns its default when the number is not a whole qint64, and two different
  // defaults expose that: 2.5 gives 0 and 1, while 7 gives 7 twice.
  const qint64 a = v.toInteger(0);
  if (a != v.toInteger(1))
    return std::nullopt;
  return a;
}

std::optional<qint64> truncatedInteger(const QJsonValue& v)
{
  // Tried first so that large whole numbers do not pass through double, which is exact only up to
  // 2^53.
  if (const std::optional<qint64> whole = exactInteger(v))
    return whole;
  if (!v.isDouble())
    return std::nullopt;
  const double d = std::trunc(v.toDouble());
  // Keeps the cast inside qint64's range (about 9.22e18), outside which it is undefined: 1e19
  // gives no value, -2.5 gives -2.
  if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18)
    return std::nullopt;
  return qint64(d);
}

QJsonObject object(const QJsonValue& v, QStringView what)
{
  if (!v.isObject())
    throw ApiError::format(QStringLiteral("%1 is not a JSON object").arg(what));
  return v.toObject();
}

QString requireText(const QJsonObject& o, QStringView key)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    missing(key);
  if (!v.isString())
    mistyped(key, u"a text");
  return v.toString();
}

QString optText(const QJsonObject& o, QStringView key, const QString& fallback)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    return fallback;
  if (!v.isString())
    mistyped(key, u"a text");
  return v.toString();
}

std::optional<QString> optNullableText(const QJsonObject& o, QStringView key)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    return std::nullopt;
  if (!v.isString())
    mistyped(key, u"a text");
  return v.toString();
}

qint64 requireInteger(const QJsonObject& o, QStringView key)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    missing(key);
  const std::optional<qint64> i = exactInteger(v);
  if (!i)
    mistyped(key, u"an integer");
  return *i;
}

qint64 optInteger(const QJsonObject& o, QStringView key, qint64 fallback)
{
  // The fallback covers a missing or null value only; 2.5 or a text still throws.
  return optNullableInteger(o, key).value_or(fallback);
}

std::optional<qint64> optNullableInteger(const QJsonObject& o, QStringView key)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    return std::nullopt;
  const std::optional<qint64> i = exactInteger(v);
  if (!i)
    mistyped(key, u"an integer");
  return i;
}

QJsonObject requireObject(const QJsonObject& o, QStringView key)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    missing(key);
  if (!v.isObject())
    mistyped(key, u"an object");
  return v.toObject();
}

QJsonObject optObject(const QJsonObject& o, QStringView key)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    return {};
  if (!v.isObject())
    mistyped(key, u"an object");
  return v.toObject();
}

bool isTrue(const QJsonObject& o, QStringView key)
{
  const QJsonValue v = o.value(key);
  // Does not throw on a wrong type: the number 1 and the text "true" count as false.
  return v.isBool() && v.toBool();
}

} // namespace quorel::json
