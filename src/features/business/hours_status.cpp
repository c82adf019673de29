#include "features/business/hours_status.h"

#include "l10n/format.h"
#include "l10n/text_direction.h"

#include <algorithm>

namespace quorel::business {

namespace {

constexpr int kDays = 7;

/// A time inside a status line: without the hour's leading zero ("09:00" 9:00, "00:30" 0:30),
/// in Persian digits in Persian, isolated left to right.
QString statusTime(const S& s, QString time)
{
  if (time.size() > 1 && time[0] == u'0' && time[1].isDigit())
    time.remove(0, 1);
  return ltrIsolate(digitsOf(s.isFa(), time));
}

struct LocalNow
{
  int day = 0;
  int minutes = 0;
};

LocalNow localNow(const QDateTime& now, const QTimeZone& zone)
{
  const QDateTime local = zone.isValid() ? now.toTimeZone(zone) : now;
  const QTime time = local.time();
  return {(local.date().dayOfWeek() + 1) % kDays, time.hour() * 60 + time.minute()};
}

/// The index of the shift that starts first after `after` minutes (by minutes, not by stored
/// order; the first stored of equal starts), or -1.
qsizetype earliestFrom(const QList<Shift>& shifts, int after)
{
  qsizetype best = -1;
  for (qsizetype i = 0; i < shifts.size(); ++i)
    if (shifts[i].fromMinutes > after &&
        (best < 0 || shifts[i].fromMinutes < shifts[best].fromMinutes))
      best = i;
  return best;
}

QString todayWord(const S& s)
{
  return s.t(QStringLiteral("Today"), QStringLiteral("امروز"));
}

QString closedWord(const S& s)
{
  return s.t(QStringLiteral("Closed"), QStringLiteral("تعطیل"));
}

QString allDayWord(const S& s)
{
  return s.t(QStringLiteral("24 hours"), QStringLiteral("شبانه‌روزی"));
}

QString dayHours(const S& s, const QList<Shift>& shifts)
{
  if (shifts.isEmpty())
    return closedWord(s);
  if (allDayShifts(shifts))
    return allDayWord(s);
  return shiftsText(s, shifts);
}

} // namespace

bool allDayShifts(const QList<Shift>& shifts)
{
  return std::any_of(shifts.cbegin(), shifts.cend(), [](const Shift& shift) {
    return shift.fromMinutes == shift.toMinutes ||
           (shift.fromMinutes == 0 && shift.toMinutes >= 1410);
  });
}

int todayIndex(const QDateTime& now, const QTimeZone& zone)
{
  return localNow(now, zone).day;
}

QStringList weekDays(const S& s)
{
  if (s.isFa())
    return {QStringLiteral("شنبه"),     QStringLiteral("یک‌شنبه"),
            QStringLiteral("دوشنبه"),   QStringLiteral("سه‌شنبه"),
            QStringLiteral("چهارشنبه"), QStringLiteral("پنج‌شنبه"),
            QStringLiteral("جمعه")};
  return {QStringLiteral("Saturday"), QStringLiteral("Sunday"),    QStringLiteral("Monday"),
          QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
          QStringLiteral("Friday")};
}

QString shiftsText(const S& s, const QList<Shift>& shifts)
{
  QStringList parts;
  parts.reserve(shifts.size());
  for (const Shift& shift : shifts)
    parts << ltrIsolate(digitsOf(s.isFa(), shift.from + u'–' + shift.to));
  return parts.join(s.t(QStringLiteral(", "), QStringLiteral("، ")));
}

std::optional<HoursStatus> hoursStatus(const S& s, const WeekHours& week, const QDateTime& now,
                                       const QTimeZone& zone)
{
  if (week.empty)
    return std::nullopt;
  const QString allDay =
      s.t(QStringLiteral("Open 24 hours"), QStringLiteral("باز، شبانه‌روزی"));
  if (std::all_of(week.days.cbegin(), week.days.cend(), allDayShifts))
    return HoursStatus{true, allDay};
  const LocalNow at = localNow(now, zone);
  const QList<Shift>& today = week.days[at.day];
  if (allDayShifts(today))
    return HoursStatus{true, allDay};
  const auto openUntil = [&](const Shift& shift) {
    return HoursStatus{true, s.t(QStringLiteral("Open until "), QStringLiteral("باز تا ")) +
                                 statusTime(s, shift.to)};
  };
  for (const Shift& shift : today) {
    const int f = shift.fromMinutes, e = shift.toMinutes;
    if (e > f ? (f <= at.minutes && at.minutes < e) : at.minutes >= f)
      return openUntil(shift);
  }
  // A shift of yesterday that ran past midnight.
  for (const Shift& shift : week.days[(at.day + kDays - 1) % kDays])
    if (shift.toMinutes < shift.fromMinutes && at.minutes < shift.toMinutes)
      return openUntil(shift);

  const QString closedUntil = s.t(QStringLiteral("Closed until "), QStringLiteral("بسته تا "));
  if (const qsizetype later = earliestFrom(today, at.minutes); later >= 0)
    return HoursStatus{false, closedUntil + statusTime(s, today[later].from)};
  const QStringList names = weekDays(s);
  for (int i = 1; i <= kDays; ++i) {
    const int day = (at.day + i) % kDays;
    const QList<Shift>& shifts = week.days[day];
    if (shifts.isEmpty())
      continue;
    const QString when =
        i == 1 ? s.t(QStringLiteral("tomorrow"), QStringLiteral("فردا")) : names[day];
    return HoursStatus{false, closedUntil + when + u' ' +
                                  statusTime(s, shifts[earliestFrom(shifts, -1)].from)};
  }
  return HoursStatus{false, s.t(QStringLiteral("Closed now"), QStringLiteral("اکنون بسته است"))};
}

QString hoursSummary(const S& s, const WeekHours& week, const QDateTime& now, const QTimeZone& zone)
{
  return todayWord(s) + QStringLiteral(": ") + dayHours(s, week.days[todayIndex(now, zone)]);
}

QList<WeekRow> weekRows(const S& s, const WeekHours& week, const QDateTime& now,
                        const QTimeZone& zone)
{
  const QStringList names = weekDays(s);
  const int today = todayIndex(now, zone);
  QList<WeekRow> rows;
  rows.reserve(kDays);
  for (int k = 0; k < kDays; ++k) {
    const int day = (today + k) % kDays;
    const QList<Shift>& shifts = week.days[day];
    rows.append({day, k == 0 ? names[day] + QStringLiteral(" (") + todayWord(s) + u')' : names[day],
                 dayHours(s, shifts), k == 0, shifts.isEmpty()});
  }
  return rows;
}

} // namespace quorel::business
