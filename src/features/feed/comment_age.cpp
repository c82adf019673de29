/*
 * Picks a comment's age text by elapsed seconds, leaving a day or more to the calendar.
 */
#include "features/feed/comment_age.h"

#include "l10n/app_calendar.h"

using namespace Qt::StringLiterals;

namespace quorel {

QString commentAge(const QDateTime& created, const QDateTime& now, const AppCalendar& calendar)
{
  if (!created.isValid() || !now.isValid())
    return {};
  // A comment stamped a little ahead of this clock is "now" too.
  const qint64 seconds = qMax<qint64>(0, created.secsTo(now));
  const bool fa = calendar.isFa();
  if (seconds < 60)
    return fa ? u"همین حالا"_s : u"now"_s;
  if (seconds < 3600)
    return calendar.number(seconds / 60) + (fa ? u" دقیقه پیش"_s : u"m"_s);
  // Integer division cuts to whole units: 3599 seconds read as 59 minutes, 3600 as one hour and
  // 86399 still as 23 hours.
  if (seconds < 24 * 3600)
    return calendar.number(seconds / 3600) + (fa ? u" ساعت پیش"_s : u"h"_s);
  return calendar.listStamp(created.toLocalTime(), fa ? u"دیروز"_s : u"Yesterday"_s, now);
}

} // namespace quorel
