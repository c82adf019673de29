#pragma once

// Calendar conversions: the Solar Hijri (Jalali) calendar by Borkowski's arithmetic with its
// break years, and the Hijri calendar by the Umm al-Qura tables (through ICU).
//
// Dates are (year, month 1-12, day); Gregorian dates are QDate (proleptic Gregorian).

#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>

namespace quorel {

struct CalendarDate
{
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const CalendarDate&) const = default;
};

/// A date outside a calendar's range, or a month or day that does not exist.
class CalendarError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

namespace jalali {

/// First and last Solar Hijri years of the arithmetic (-61 to 3177).
constexpr int kFirstYear = -61;
constexpr int kLastYear = 3177;

/// Leap years of the 33-year cycles between the break years (1399, 1403, 1408 are).
/// Throws CalendarError outside the range.
bool isLeapYear(int year);
/// Days of a month: 31 for months 1-6, 30 for 7-11, 30 or 29 for Esfand. Throws outside the
/// range or for a month outside 1-12.
int monthLength(int year, int month);
/// The Solar Hijri date of a Gregorian date, or nothing outside the range.
std::optional<CalendarDate> fromGregorian(QDate date);
/// The Gregorian date of a Solar Hijri date. Throws for a date that does not exist.
QDate toGregorian(const CalendarDate& date);

} // namespace jalali

namespace ummalqura {

/// The range of the Umm al-Qura table: 1 Muharram 1356 to the end of 1500.
constexpr int kFirstYear = 1356;
constexpr int kLastYear = 1500;
QDate firstDay(); // 1937-03-14
QDate lastDay();  // 2077-11-16

/// Days of a month (29 or 30). Throws outside the table or for a month outside 1-12.
int monthLength(int year, int month);
/// The Umm al-Qura date of a Gregorian date, or nothing outside the table.
std::optional<CalendarDate> fromGregorian(QDate date);
/// The Gregorian date of an Umm al-Qura date. Throws for a date that does not exist.
QDate toGregorian(const CalendarDate& date);

} // namespace ummalqura

/// The date of `date` in an ICU calendar ("persian", "islamic-umalqura", ...), computed by
/// ICU itself. The conversions above are checked against it.
CalendarDate icuCalendarDate(const char* calendar, QDate date);

} // namespace quorel
