#include "net/json_read.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace quorel::json {

namespace {

bool absent(const QJsonValue& v)
{
  return v.isUndefined() || v.isNull();
}

template <typename Key> [[noreturn]] void missing(Key key)
{
  throw ApiError::format(QStringLiteral("`%1` is missing").arg(key.toString()));
}

template <typename Key> [[noreturn]] void mistyped(Key key, QStringView expected)
{
  throw ApiError::format(QStringLiteral("`%1` is not %2").arg(key.toString(), expected));
}

} // namespace

std::optional<qint64> exactInteger(const QJsonValue& v)
{
  if (!v.isDouble())
    return std::nullopt;
  const qint64 a = v.toInteger(0);
  if (a != v.toInteger(1))
    return std::nullopt;
  return a;
}

std::optional<qint64> truncatedInteger(const QJsonValue& v)
{
  if (const std::optional<qint64> whole = exactInteger(v))
    return whole;
  if (!v.isDouble())
    return std::nullopt;
  const double d = std::trunc(v.toDouble());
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

namespace {

// The readers for both forms of a member's name.

template <typename Object, typename Key> QString requireTextOf(const Object& o, Key key)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    missing(key);
  if (!v.isString())
    mistyped(key, u"a text");
  return v.toString();
}

template <typename Object, typename Key>
QString optTextOf(const Object& o, Key key, const QString& fallback)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    return fallback;
  if (!v.isString())
    mistyped(key, u"a text");
  return v.toString();
}

template <typename Object, typename Key>
std::optional<QString> optNullableTextOf(const Object& o, Key key)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    return std::nullopt;
  if (!v.isString())
    mistyped(key, u"a text");
  return v.toString();
}

template <typename Object, typename Key> qint64 requireIntegerOf(const Object& o, Key key)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    missing(key);
  const std::optional<qint64> i = exactInteger(v);
  if (!i)
    mistyped(key, u"an integer");
  return *i;
}

template <typename Object, typename Key>
std::optional<qint64> optNullableIntegerOf(const Object& o, Key key)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    return std::nullopt;
  const std::optional<qint64> i = exactInteger(v);
  if (!i)
    mistyped(key, u"an integer");
  return i;
}

template <typename Object, typename Key> QJsonObject requireObjectOf(const Object& o, Key key)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    missing(key);
  if (!v.isObject())
    mistyped(key, u"an object");
  return v.toObject();
}

template <typename Object, typename Key> QJsonObject optObjectOf(const Object& o, Key key)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    return {};
  if (!v.isObject())
    mistyped(key, u"an object");
  return v.toObject();
}

template <typename Object, typename Key> bool isTrueOf(const Object& o, Key key)
{
  const QJsonValue v = o.value(key);
  return v.isBool() && v.toBool();
}

} // namespace

#define QUOREL_JSON_READERS(Key)                                                                   \
  QString requireText(const QJsonObject& o, Key key)                                               \
  {                                                                                                \
    return requireTextOf(o, key);                                                                  \
  }                                                                                                \
  QString optText(const QJsonObject& o, Key key, const QString& fallback)                          \
  {                                                                                                \
    return optTextOf(o, key, fallback);                                                            \
  }                                                                                                \
  std::optional<QString> optNullableText(const QJsonObject& o, Key key)                            \
  {                                                                                                \
    return optNullableTextOf(o, key);                                                              \
  }                                                                                                \
  qint64 requireInteger(const QJsonObject& o, Key key)                                             \
  {                                                                                                \
    return requireIntegerOf(o, key);                                                               \
  }                                                                                                \
  qint64 optInteger(const QJsonObject& o, Key key, qint64 fallback)                                \
  {                                                                                                \
    return optNullableIntegerOf(o, key).value_or(fallback);                                        \
  }                                                                                                \
  std::optional<qint64> optNullableInteger(const QJsonObject& o, Key key)                          \
  {                                                                                                \
    return optNullableIntegerOf(o, key);                                                           \
  }                                                                                                \
  QJsonObject requireObject(const QJsonObject& o, Key key)                                         \
  {                                                                                                \
    return requireObjectOf(o, key);                                                                \
  }                                                                                                \
  QJsonObject optObject(const QJsonObject& o, Key key)                                             \
  {                                                                                                \
    return optObjectOf(o, key);                                                                    \
  }                                                                                                \
  bool isTrue(const QJsonObject& o, Key key)                                                       \
  {                                                                                                \
    return isTrueOf(o, key);                                                                       \
  }

QUOREL_JSON_READERS(QStringView)
QUOREL_JSON_READERS(QLatin1StringView)
#undef QUOREL_JSON_READERS

namespace {

/// Latin-1 names in byte order, compared inline: a room record's members are looked up
/// thousands of times a list.
int compareNames(QLatin1StringView a, QLatin1StringView b)
{
  return std::string_view(a.data(), size_t(a.size()))
      .compare(std::string_view(b.data(), size_t(b.size())));
}

} // namespace

Members::Members(const QJsonObject& o, std::span<const QLatin1StringView> names)
    : object_(o)
    , names_(names)
    , at_(qsizetype(names.size()), -1)
{
  // A QJsonObject keeps its members sorted by name: one merge pass with the sorted names finds
  // them all. A member out of that order (objects come out of Qt sorted, but nothing here
  // depends on it) starts the merge over.
  const qsizetype count = qsizetype(names_.size());
  qsizetype at = 0;
  qsizetype index = 0;
  for (auto it = o.constBegin(); it != o.constEnd(); ++it, ++index) {
    const QString key = it.key();
    const QStringView k(key);
    if (at > 0 && k.compare(names_[at - 1]) <= 0)
      at = 0;
    int order = 1;
    while (at < count && (order = k.compare(names_[at])) > 0)
      ++at;
    if (at < count && order == 0)
      at_[at] = index;
  }
}

QJsonValue Members::value(QLatin1StringView key) const
{
  const auto name = std::lower_bound(
      names_.begin(), names_.end(), key,
      [](QLatin1StringView a, QLatin1StringView b) { return compareNames(a, b) < 0; });
  if (name == names_.end() || compareNames(*name, key) != 0)
    return object_.value(key);
  const qsizetype at = name - names_.begin();
  const qsizetype index = at_[at];
  if (index < 0)
    return QJsonValue(QJsonValue::Undefined);
  return (object_.constBegin() + index).value();
}

QString requireText(const Members& o, QLatin1StringView key)
{
  return requireTextOf(o, key);
}
QString optText(const Members& o, QLatin1StringView key, const QString& fallback)
{
  return optTextOf(o, key, fallback);
}
std::optional<QString> optNullableText(const Members& o, QLatin1StringView key)
{
  return optNullableTextOf(o, key);
}
qint64 requireInteger(const Members& o, QLatin1StringView key)
{
  return requireIntegerOf(o, key);
}
qint64 optInteger(const Members& o, QLatin1StringView key, qint64 fallback)
{
  return optNullableIntegerOf(o, key).value_or(fallback);
}
std::optional<qint64> optNullableInteger(const Members& o, QLatin1StringView key)
{
  return optNullableIntegerOf(o, key);
}
bool isTrue(const Members& o, QLatin1StringView key)
{
  return isTrueOf(o, key);
}

} // namespace quorel::json
