/*
 * Converts dates between the Gregorian calendar and two Hijri ones, with Julian day numbers as the
 * common ground. The Solar Hijri side is integer arithmetic: `jalCal` finds a year's leap position
 * and Nowruz, and the `jalali` functions count days from there. The Umm al-Qura side passes days
 * as UTC milliseconds through an ICU calendar kept per name and thread. Dates that do not exist
 * throw, while the `fromGregorian` functions return nothing outside their range.
 */
#include "l10n/calendars.h"

#include <unicode/ucal.h>

#include <array>
#include <map>
#include <memory>
#include <string>

namespace quorel {

namespace {

// ---- Borkowski's Solar Hijri arithmetic ----

constexpr std::array<int, 20> kBreaks = {-61,  9,    38,   199,  426,  686,  756,
                                         818,  1111, 1181, 1210, 1635, 2060, 2097,
                                         2192, 2262, 2324, 2394, 2456, 3178};

int div(int a, int b)
{
  return a / b; // truncation towards zero, as the published algorithm uses
}

// Keeps the sign of `a`, so mod(-1, 4) is -1; `jalCal` tests for that value.
int mod(int a, int b)
{
  return a - (a / b) * b;
}

struct JalaliYear
{
  int leap;  // years since the last leap year; 0 for a leap year
  int gy;    // the Gregorian year in which the Solar Hijri year starts
  int march; // the March day of Nowruz in that Gregorian year
};

JalaliYear jalCal(int jy)
{
  // The last break is an upper bound only: 3177 is the last year accepted.
  if (jy < kBreaks.front() || jy >= kBreaks.back())
    throw CalendarError("Solar Hijri year out of range: " + std::to_string(jy));
  const int gy = jy + 621;
  int leapJ = -14;
  int jp = kBreaks.front();
  int jump = 0;
  for (std::size_t i = 1; i < kBreaks.size(); ++i) {
    const int jm = kBreaks[i];
    jump = jm - jp;
    if (jy < jm)
      break;
    // A completed stretch adds 8 leap years per 33 years and one per 4 years left over: 70 years
    // give 2 * 8 + 1 = 17.
    leapJ += div(jump, 33) * 8 + div(mod(jump, 33), 4);
    jp = jm;
  }
  int n = jy - jp;
  leapJ += div(n, 33) * 8 + div(mod(n, 33) + 3, 4);
  if (mod(jump, 33) == 4 && jump - n == 4)
    leapJ += 1;
  const int leapG = div(gy, 4) - div((div(gy, 100) + 1) * 3, 4) - 150;
  // Nowruz moves by the difference of the two leap counts. For 1403 both are 341, giving 20 March
  // 2024; for 1402 they are 341 and 340, giving 21 March 2023.
  const int march = 20 + leapJ - leapG;
  // In the last five years before a break, `n` is counted back from that break, plus a multiple of
  // 33 that keeps it positive: 1632, 3 years before 1635, gets -3 + 429 = 426.
  if (jump - n < 6)
    n = n - jump + div(jump + 4, 33) * 33;
  int leap = mod(mod(n + 1, 33) - 1, 4);
  // Happens when `n + 1` is a multiple of 33: 1407 has n = 197 and lies four years after the leap
  // year 1403.
  if (leap == -1)
    leap = 4;
  return {leap, gy, march};
}

qint64 nowruzDay(const JalaliYear& year)
{
  return QDate(year.gy, 3, year.march).toJulianDay();
}

void checkMonth(int month)
{
  if (month < 1 || month > 12)
    throw CalendarError("month out of range: " + std::to_string(month));
}

// ---- ICU ----

struct IcuCalendar
{
  UCalendar* calendar = nullptr;
  ~IcuCalendar()
  {
    if (calendar)
      ucal_close(calendar);
  }
};

/// One UCalendar per calendar name and thread, in UTC and strict.
UCalendar* icu(const char* name)
{
  thread_local std::map<std::string, std::unique_ptr<IcuCalendar>> calendars;
  auto& slot = calendars[name];
  if (!slot) {
    slot = std::make_unique<IcuCalendar>();
    UErrorCode status = U_ZERO_ERROR;
    const std::string locale = std::string("en@calendar=") + name;
    slot->calendar = ucal_open(u"UTC", -1, locale.c_str(), UCAL_DEFAULT, &status);
    if (U_FAILURE(status) || !slot->calendar) {
      // The empty slot makes the next call try again.
      slot.reset();
      throw CalendarError(std::string("calendar unavailable: ") + name);
    }
    // When lenient, ICU would roll day 30 of a 29-day month into the next month instead of
    // failing.
    ucal_setAttribute(slot->calendar, UCAL_LENIENT, 0);
  }
  // The map keeps ownership: callers must not close the calendar or pass it to another thread.
  return slot->calendar;
}

constexpr qint64 kMsPerDay = 86'400'000;
constexpr qint64 kUnixEpochJulianDay = 2440588;

QDate fromMillis(double ms)
{
  // Division truncates towards zero, so dates before 1970 come out right because the value is an
  // exact UTC midnight.
  return QDate::fromJulianDay(qint64(ms) / kMsPerDay + kUnixEpochJulianDay);
}

double toMillis(QDate date)
{
  return double((date.toJulianDay() - kUnixEpochJulianDay) * kMsPerDay);
}

QDate icuToGregorian(const char* name, const CalendarDate& date)
{
  UCalendar* cal = icu(name);
  UErrorCode status = U_ZERO_ERROR;
  // The calendar is reused, so the previous conversion's fields must go; this also leaves the time
  // at midnight.
  ucal_clear(cal);
  // ICU counts months from 0.
  ucal_setDate(cal, date.year, date.month - 1, date.day, &status);
  const UDate ms = ucal_getMillis(cal, &status);
  // ICU calls do nothing once `status` holds a failure, so one check covers both.
  if (U_FAILURE(status))
    throw CalendarError("no such date");
  return fromMillis(ms);
}

} // namespace

CalendarDate icuCalendarDate(const char* calendar, QDate date)
{
  UCalendar* cal = icu(calendar);
  UErrorCode status = U_ZERO_ERROR;
  ucal_setMillis(cal, toMillis(date), &status);
  CalendarDate out;
  out.year = ucal_get(cal, UCAL_EXTENDED_YEAR, &status);
  out.month = ucal_get(cal, UCAL_MONTH, &status) + 1;
  out.day = ucal_get(cal, UCAL_DATE, &status);
  if (U_FAILURE(status))
    throw CalendarError("calendar conversion failed");
  return out;
}

namespace jalali {

bool isLeapYear(int year)
{
  return jalCal(year).leap == 0;
}

int monthLength(int year, int month)
{
  checkMonth(month);
  // Computed before the month is looked at, so a year out of range throws for the fixed-length
  // months too.
  const JalaliYear y = jalCal(year);
  if (month <= 6)
    return 31;
  if (month <= 11)
    return 30;
  return y.leap == 0 ? 30 : 29;
}

std::optional<CalendarDate> fromGregorian(QDate date)
{
  if (!date.isValid())
    return std::nullopt;
  int jy = date.year() - 621;
  // One year past the last is let through because its days before Nowruz still belong to
  // `kLastYear`.
  if (jy < kFirstYear || jy > kLastYear + 1)
    return std::nullopt;
  const qint64 day = date.toJulianDay();
  // Before Nowruz the date belongs to the previous Solar Hijri year.
  if (jy > kLastYear || day < nowruzDay(jalCal(jy)))
    --jy;
  if (jy < kFirstYear || jy > kLastYear)
    return std::nullopt;
  const JalaliYear year = jalCal(jy);
  const int k = int(day - nowruzDay(year));
  if (k >= (year.leap == 0 ? 366 : 365))
    return std::nullopt; // after the last year of the range
  if (k <= 185)
    return CalendarDate{jy, 1 + k / 31, k % 31 + 1};
  // The first six months take 186 days. For 19 March 2024, k is 364 and rest 178, which gives
  // month 12, day 29 of 1402.
  const int rest = k - 186;
  return CalendarDate{jy, 7 + rest / 30, rest % 30 + 1};
}

QDate toGregorian(const CalendarDate& date)
{
  if (date.day < 1 || date.day > monthLength(date.year, date.month))
    throw CalendarError("no such Solar Hijri date");
  const qint64 start = nowruzDay(jalCal(date.year));
  // The middle term takes back one day per 30-day month already passed: month 9, day 1 gives 248 -
  // 2 = 246.
  const int offset = (date.month - 1) * 31 - (date.month / 7) * (date.month - 7) + date.day - 1;
  return QDate::fromJulianDay(start + offset);
}

} // namespace jalali

namespace ummalqura {

QDate firstDay()
{
  return QDate(1937, 3, 14);
}

QDate lastDay()
{
  return QDate(2077, 11, 16);
}

int monthLength(int year, int month)
{
  checkMonth(month);
  if (year < kFirstYear || year > kLastYear)
    throw CalendarError("Hijri year outside the Umm al-Qura table: " + std::to_string(year));
  // The length is the distance between two month starts; month 12 of `kLastYear` asks ICU for a
  // day just past the range checked above.
  const QDate first = icuToGregorian("islamic-umalqura", {year, month, 1});
  const CalendarDate next =
      month == 12 ? CalendarDate{year + 1, 1, 1} : CalendarDate{year, month + 1, 1};
  return int(first.daysTo(icuToGregorian("islamic-umalqura", next)));
}

std::optional<CalendarDate> fromGregorian(QDate date)
{
  if (!date.isValid() || date < firstDay() || date > lastDay())
    return std::nullopt;
  return icuCalendarDate("islamic-umalqura", date);
}

QDate toGregorian(const CalendarDate& date)
{
  if (date.day < 1 || date.day > monthLength(date.year, date.month))
    throw CalendarError("no such Umm al-Qura date");
  return icuToGregorian("islamic-umalqura", date);
}

} // namespace ummalqura

} // namespace quorel
