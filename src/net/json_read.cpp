/*
 * Turns QJsonValue members into typed C++ values, throwing a format error that names the member
 * when it is required but absent, or has the wrong type. The checks live once, in the templates
 * whose names end in Of; these need only a value(key) that answers undefined for an absent name,
 * which both QJsonObject and Members give, and the public overloads forward to them. Numbers go
 * through exactInteger first, so integers beyond a double's 53 bits are not rounded. Members does
 * its matching in the constructor and answers later reads from the positions found there.
 */
#include "net/json_read.h"

#include "l10n/format.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace quorel::json {

namespace {

// Undefined is what value() answers for a name the object lacks, null is what the sender wrote.
bool absent(const QJsonValue& v)
{
  return v.isUndefined() || v.isNull();
}

// Key is either string view type; toString() is all that is needed of it. Being noreturn, this
// lets callers go on to use the value without an else.
template <typename Key> [[noreturn]] void missing(Key key)
{
  throw ApiError::format(QStringLiteral("`%1` is missing").arg(key.toString()));
}

template <typename Key> [[noreturn]] void mistyped(Key key, QStringView expected)
{
  // One arg() call fills both places, so a name that itself contains %2 is not substituted again.
  throw ApiError::format(QStringLiteral("`%1` is not %2").arg(key.toString(), expected));
}

} // namespace

std::optional<qint64> exactInteger(const QJsonValue& v)
{
  if (!v.isDouble())
    return std::nullopt;
  // toInteger hands back its argument when the value is not a whole number in range, so two
  // different defaults disagree just then: 4.2 gives 0 and 1 and is refused, 42 gives 42 twice. A
  // real 0 gives 0 twice and is accepted, which a single call could not tell from a failure.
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
  // The limits sit just inside the qint64 range (about 9.22e18), since casting a double from
  // outside it is undefined behaviour.
  if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18)
    return std::nullopt;
  return qint64(d);
}

// A whole number is multiplied by 1000 in integers; anything else goes through its decimal digits
// and a power of ten, with the sign put back last. 0.1 is written 1e-01: digits 1, exponent -1,
// shift -1 - 0 + 3 = 2, so 1 x 100 = 100 thousandths.
std::optional<RialAmount> readRialAmount(const QJsonValue& v)
{
  if (const std::optional<qint64> whole = exactInteger(v)) {
    qint64 thousandths = 0;
    // The largest whole amount that passes is 9223372036854775 rials; one more overflows.
    if (__builtin_mul_overflow(*whole, qint64(1000), &thousandths))
      return std::nullopt;
    return RialAmount{thousandths};
  }
  if (!v.isDouble())
    return std::nullopt;
  const double d = v.toDouble();
  if (!std::isfinite(d))
    return std::nullopt;
  // The shortest text that reads back as the same double, "-1.2345675e+06": the digits the
  // server wrote, without the binary fraction's error.
  const QString text = QString::number(d, 'e', QLocale::FloatingPointShortest);
  const qsizetype e = text.indexOf(u'e');
  if (e < 0)
    return std::nullopt;
  // The sign is set aside so that the digits hold the magnitude alone and a half rounds away from
  // zero on both sides: -0.0125 ends as -13.
  const bool negative = text.startsWith(u'-');
  QString digits;
  for (qsizetype i = negative ? 1 : 0; i < e; ++i)
    if (text[i] != u'.')
      digits += text[i];
  bool ok = false;
  const int exponent = text.mid(e + 1).toInt(&ok);
  // Up to 18 digits fit a qint64, so the toLongLong calls below cannot overflow.
  if (!ok || digits.isEmpty() || digits.size() > 18)
    return std::nullopt;
  // value = digits x 10^(exponent - (digits - 1)); in thousandths, three places more.
  const qsizetype shift = qsizetype(exponent) - (digits.size() - 1) + 3;
  qint64 thousandths = 0;
  if (shift >= 0) {
    // Nonzero digits times 10^19 or more are past the qint64 range, so the loop need not be tried.
    if (shift > 18)
      return std::nullopt;
    thousandths = digits.toLongLong();
    for (qsizetype i = 0; i < shift; ++i)
      if (__builtin_mul_overflow(thousandths, qint64(10), &thousandths))
        return std::nullopt;
  } else {
    // `shift` is negative here, so `kept` is how many leading digits reach the thousandth. 0.0125
    // is 1.25e-02: digits 125, shift -2 - 2 + 3 = -1, kept 2, giving 12, and the dropped 5 makes
    // it 13. For 0.0005 kept is 0 and the 5 alone rounds up to 1; for 0.00005 kept is -1 and the
    // result is 0.
    const qsizetype kept = digits.size() + shift;
    // Rounded at the thousandth: the digits dropped are exact, so a first dropped digit of 5
    // or more is a half or more.
    const bool up = kept >= 0 && kept < digits.size() ? digits[kept] >= u'5' : false;
    thousandths = kept > 0 ? digits.left(kept).toLongLong() : 0;
    if (up)
      ++thousandths;
  }
  return RialAmount{negative ? -thousandths : thousandths};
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

// The fallback stands in for an absent or null member only: an empty text is returned as it is,
// and a wrong type still throws.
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

// 4.0 is read as 4; 4.5 and a quoted "4" throw.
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

// Also the base of optInteger, which applies its fallback to an empty result; a mistyped member
// has thrown before that.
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

// An absent member becomes an empty object, so optional members can be read from it without a
// test, but a caller cannot tell it from a written {}.
template <typename Object, typename Key> QJsonObject optObjectOf(const Object& o, Key key)
{
  const QJsonValue v = o.value(key);
  if (absent(v))
    return {};
  if (!v.isObject())
    mistyped(key, u"an object");
  return v.toObject();
}

// Does not throw on a wrong type, unlike the other readers: absent, null, 1 and "true" all read as
// false.
template <typename Object, typename Key> bool isTrueOf(const Object& o, Key key)
{
  const QJsonValue v = o.value(key);
  return v.isBool() && v.toBool();
}

} // namespace

// Defines the public QJsonObject readers for one key type. A new reader needs its template above,
// an entry here and, if Members is to have it, a function at the end of the file; default
// arguments stay with the declarations in the header.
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
  // string_view compares characters as unsigned, so names above 0x7F sort after ASCII, as they do
  // for k.compare() in the constructor. The two orders must agree, or the binary search would miss
  // names the merge has placed.
  return std::string_view(a.data(), size_t(a.size()))
      .compare(std::string_view(b.data(), size_t(b.size())));
}

} // namespace

// object_ shares the data of `o`, so the stored positions stay right even if the caller changes
// its own object later. A name still at -1 after the walk is absent.
Members::Members(const QJsonObject& o, std::span<const QLatin1StringView> names)
    : object_(o)
    , names_(names)
    , at_(qsizetype(names.size()), -1)
{
  // A QJsonObject keeps its members sorted by name: one merge pass with the sorted names finds
  // them all. A member out of that order (objects come out of Qt sorted, but nothing here
  // depends on it) starts the merge over.
  const qsizetype count = qsizetype(names_.size());
  // `at` moves forward while the members ascend. With the names id, name and the object
  // {"a":1,"id":7,"name":"x"}: a sorts before id and moves nothing, id matches at 0 and stores 1,
  // name steps past id and stores 2.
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
  // Relies on `names` being sorted in byte order, as the merge does.
  const auto name = std::lower_bound(
      names_.begin(), names_.end(), key,
      [](QLatin1StringView a, QLatin1StringView b) { return compareNames(a, b) < 0; });
  // A name left out of the table costs a lookup in the object but still gets its value.
  if (name == names_.end() || compareNames(*name, key) != 0)
    return object_.value(key);
  const qsizetype at = name - names_.begin();
  const qsizetype index = at_[at];
  // The walk has seen the whole object, so -1 settles it without a second lookup.
  if (index < 0)
    return QJsonValue(QJsonValue::Undefined);
  return (object_.constBegin() + index).value();
}

// These overloads run the same templates through Members::value, so checks and error texts match
// those for a QJsonObject. Keys are Latin-1 only, like the name table.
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
