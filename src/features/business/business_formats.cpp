#include "features/business/business_formats.h"

#include "net/json_read.h"

#include <QVariant>

namespace quorel::business {

namespace {

bool absent(const QJsonValue& v)
{
  return v.isUndefined() || v.isNull();
}

/// A value where text is expected, in its text form.
QString textForm(const QJsonValue& v)
{
  return v.isString() ? v.toString() : v.toVariant().toString();
}

std::optional<Shift> readShift(const QJsonValue& v)
{
  if (!v.isObject())
    return std::nullopt;
  const QJsonObject o = v.toObject();
  Shift shift{textForm(o.value(QLatin1StringView("from"))),
              textForm(o.value(QLatin1StringView("to")))};
  const std::optional<int> from = timeMinutes(shift.from);
  const std::optional<int> to = timeMinutes(shift.to);
  if (!from || !to)
    return std::nullopt;
  shift.fromMinutes = *from;
  shift.toMinutes = *to;
  return shift;
}

/// The day of an entry, or none when the entry is skipped.
std::optional<int> entryDay(const QJsonValue& entry)
{
  if (!entry.isObject())
    return std::nullopt;
  const std::optional<qint64> day =
      json::exactInteger(entry.toObject().value(QLatin1StringView("day")));
  if (!day || *day < 0 || *day > 6)
    return std::nullopt;
  return int(*day);
}

QList<Shift> entryShifts(const QJsonValue& entry)
{
  QList<Shift> shifts;
  const QJsonValue list = entry.toObject().value(QLatin1StringView("shifts"));
  if (!list.isArray())
    return shifts;
  for (const QJsonValue v : list.toArray())
    if (std::optional<Shift> shift = readShift(v))
      shifts.append(std::move(*shift));
  return shifts;
}

} // namespace

QStringList businessMissing(const QJsonObject& profile)
{
  QStringList missing;
  if (absent(profile.value(QLatin1StringView("guild_id"))))
    missing << QStringLiteral("guild");
  const QJsonValue hours = profile.value(QLatin1StringView("hours"));
  if (!hours.isArray() || hours.toArray().isEmpty())
    missing << QStringLiteral("hours");
  const auto text = [&](const char* key) {
    const QJsonValue v = profile.value(QLatin1StringView(key));
    return absent(v) ? QString() : textForm(v);
  };
  if (absent(profile.value(QLatin1StringView("lat"))) ||
      absent(profile.value(QLatin1StringView("lng"))) || text("province").isEmpty() ||
      text("city").isEmpty())
    missing << QStringLiteral("address");
  return missing;
}

std::optional<int> timeMinutes(QStringView time)
{
  const qsizetype colon = time.indexOf(u':');
  if (colon < 0)
    return std::nullopt;
  const auto number = [](QStringView part) -> std::optional<int> {
    if (part.isEmpty() || part.size() > 6)
      return std::nullopt;
    int value = 0;
    for (QChar c : part) {
      if (c < u'0' || c > u'9')
        return std::nullopt;
      value = value * 10 + (c.unicode() - u'0');
    }
    return value;
  };
  const std::optional<int> h = number(time.left(colon));
  const std::optional<int> m = number(time.mid(colon + 1));
  if (!h || !m)
    return std::nullopt;
  return *h * 60 + *m;
}

QList<Shift> dayShifts(const QJsonValue& hours, int day)
{
  if (!hours.isArray())
    return {};
  for (const QJsonValue entry : hours.toArray())
    if (entryDay(entry) == day)
      return entryShifts(entry);
  return {};
}

WeekHours readWeekHours(const QJsonValue& hours)
{
  WeekHours week;
  if (!hours.isArray())
    return week;
  std::array<bool, 7> seen{};
  for (const QJsonValue entry : hours.toArray()) {
    const std::optional<int> day = entryDay(entry);
    if (!day)
      continue;
    week.empty = false;
    // Later entries for a day already seen are ignored.
    if (seen[*day])
      continue;
    seen[*day] = true;
    week.days[*day] = entryShifts(entry);
  }
  return week;
}

} // namespace quorel::business
