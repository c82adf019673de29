#include "l10n/local_time.h"

#include <QFileInfo>
#include <QtGlobal>

namespace quorel {

void cacheLocalTimeZone()
{
#if defined(Q_OS_LINUX)
  if (qEnvironmentVariableIsSet("TZ"))
    return;
  if (QFileInfo::exists(QStringLiteral("/etc/localtime")))
    qputenv("TZ", ":/etc/localtime");
#endif
}

qint64 LocalInstants::msecsOf(const QDateTime& at)
{
  if (at.timeSpec() != Qt::LocalTime)
    return at.toMSecsSinceEpoch();
  // A local time's date and time are read without any conversion.
  const QDate day = at.date();
  auto offset = offsets_.find(day.toJulianDay());
  if (offset == offsets_.end()) {
    // The same offset an hour before the day and an hour after it: none of the day's times is
    // skipped or repeated (offsets change at most a few times a year, never twice in a day).
    const int before = QDateTime(day.addDays(-1), QTime(23, 0)).offsetFromUtc();
    const int after = QDateTime(day.addDays(1), QTime(1, 0)).offsetFromUtc();
    offset = offsets_.insert(day.toJulianDay(),
                             before == after ? std::optional<int>(before) : std::nullopt);
  }
  if (!offset.value())
    return at.toMSecsSinceEpoch();
  constexpr qint64 kEpochDay = 2440588; // 1 January 1970
  constexpr qint64 kDayMs = 86400000;
  const qint64 local = (day.toJulianDay() - kEpochDay) * kDayMs + at.time().msecsSinceStartOfDay();
  return local - qint64(*offset.value()) * 1000;
}

QDateTime LocalInstants::utc(const QDateTime& at)
{
  if (!at.isValid() || at.timeSpec() == Qt::UTC)
    return at;
  return QDateTime::fromMSecsSinceEpoch(msecsOf(at), Qt::UTC);
}

} // namespace quorel
