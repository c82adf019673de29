#pragma once

#include <QDateTime>
#include <QHash>

#include <optional>

namespace quorel {

/// Makes local-time conversions cheap for the life of the process. Without a TZ variable the C
/// library re-reads the zone file on every conversion, which made each local QDateTime cost
/// microseconds; pointing TZ at the system's zone file keeps the same zone and reads it once.
/// Call it once at start, before any thread is started. A TZ already set is left alone.
void cacheLocalTimeZone();

/// The instants of many times, local ones among them, without the system's conversion for each:
/// a local time is turned into milliseconds since the epoch by the offset from UTC of its day,
/// worked out once per day (a day on which the offset changes takes the slow way for each of its
/// times). Any other time is an instant already.
class LocalInstants
{
public:
  qint64 msecsOf(const QDateTime& at);
  /// The same instant in UTC.
  QDateTime utc(const QDateTime& at);

private:
  /// By Julian day: the day's offset from UTC in seconds, or none when it changes that day.
  QHash<qint64, std::optional<int>> offsets_;
};

} // namespace quorel
