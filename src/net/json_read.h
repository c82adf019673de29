#pragma once

// Reading server replies and stored records member by member. A member that is required but
// missing, or present with the wrong type, throws ApiError::format naming the member (never
// its value). A null member counts as absent.
//
//   const QJsonObject o = json::object(reply, u"sign-in reply");
//   const QString token = json::requireText(o, u"access_token");
//   const qint64 wait = json::optInteger(o, u"retry_after", 60);

#include "net/api_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringView>

#include <QVarLengthArray>

#include <optional>
#include <span>

namespace quorel {
struct RialAmount; // l10n/format.h
}

namespace quorel::json {

/// The value when it is a whole number that fits a qint64 (42 and 42.0; not 4.2 or "42").
std::optional<qint64> exactInteger(const QJsonValue& v);
/// A number truncated toward zero (4.7 -> 4); none for anything but a finite number in range.
std::optional<qint64> truncatedInteger(const QJsonValue& v);

/// An amount of money as the server writes it, a JSON number of rials that may carry a
/// fraction, in thousandths of a rial: the number's shortest decimal form is read exactly and
/// rounded at the thousandth (a half away from zero), so 0.1 gives 100 and 1234567.5 gives
/// 1234567500. None for anything but a number, or for an amount past the qint64 range.
std::optional<RialAmount> readRialAmount(const QJsonValue& v);

/// `v` as an object; throws when it is not one. `what` names it in the error.
QJsonObject object(const QJsonValue& v, QStringView what);

// Each reader takes the member's name as UTF-16 (u"name") or as Latin-1 ("name"_L1). A
// QJsonObject keeps its names as Latin-1 where it can, so Latin-1 names are found several
// times faster: readers of long lists (the room list) use them.

QString requireText(const QJsonObject& o, QStringView key);
QString requireText(const QJsonObject& o, QLatin1StringView key);
QString optText(const QJsonObject& o, QStringView key, const QString& fallback = {});
QString optText(const QJsonObject& o, QLatin1StringView key, const QString& fallback = {});
/// A text or null member: none when absent or null.
std::optional<QString> optNullableText(const QJsonObject& o, QStringView key);
std::optional<QString> optNullableText(const QJsonObject& o, QLatin1StringView key);
qint64 requireInteger(const QJsonObject& o, QStringView key);
qint64 requireInteger(const QJsonObject& o, QLatin1StringView key);
qint64 optInteger(const QJsonObject& o, QStringView key, qint64 fallback);
qint64 optInteger(const QJsonObject& o, QLatin1StringView key, qint64 fallback);
std::optional<qint64> optNullableInteger(const QJsonObject& o, QStringView key);
std::optional<qint64> optNullableInteger(const QJsonObject& o, QLatin1StringView key);
QJsonObject requireObject(const QJsonObject& o, QStringView key);
QJsonObject requireObject(const QJsonObject& o, QLatin1StringView key);
QJsonObject optObject(const QJsonObject& o, QStringView key);
QJsonObject optObject(const QJsonObject& o, QLatin1StringView key);
/// True only for a JSON true.
bool isTrue(const QJsonObject& o, QStringView key);
bool isTrue(const QJsonObject& o, QLatin1StringView key);

/// An object whose members are read one by one, many of them: the object is walked once and
/// the members named in `names` (sorted) are kept by name, so each read costs a search of a
/// short table instead of one of the object. Any other name is looked up in the object.
/// `names` must outlive it.
class Members
{
public:
  Members(const QJsonObject& o, std::span<const QLatin1StringView> names);
  /// As QJsonObject::value: undefined when absent.
  QJsonValue value(QLatin1StringView key) const;

private:
  QJsonObject object_;
  std::span<const QLatin1StringView> names_;
  QVarLengthArray<qsizetype, 64> at_; // where each name is in the object; -1: absent
};

QString requireText(const Members& o, QLatin1StringView key);
QString optText(const Members& o, QLatin1StringView key, const QString& fallback = {});
std::optional<QString> optNullableText(const Members& o, QLatin1StringView key);
qint64 requireInteger(const Members& o, QLatin1StringView key);
qint64 optInteger(const Members& o, QLatin1StringView key, qint64 fallback);
std::optional<qint64> optNullableInteger(const Members& o, QLatin1StringView key);
bool isTrue(const Members& o, QLatin1StringView key);

} // namespace quorel::json
