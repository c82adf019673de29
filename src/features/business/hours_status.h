#pragma once

// Whether a business is open, read from its weekly hours at an instant seen on a clock of a
// given zone (the device's): the status line, today's summary, one day's shifts as text, and
// the rows of the week sheet.
//
//   const WeekHours week = readWeekHours(profile.value("hours"));
//   const QDateTime now = scope.read(clockProvider).now();
//   if (std::optional<HoursStatus> status = hoursStatus(s, week, now, QTimeZone::systemTimeZone()))
//     show(status->open, status->text);                           // "Open until 17:00"
//
// Nothing here reads a clock or a zone of its own: the caller passes both, once, when it builds
// the view, and nothing re-times it afterwards. Times are minutes of the local wall clock.

#include "features/business/business_formats.h"
#include "l10n/s.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

namespace quorel::business {

struct HoursStatus
{
  bool open = false;
  QString text;

  friend bool operator==(const HoursStatus&, const HoursStatus&) = default;
};

/// True when a shift of the list runs all day: equal start and end (00:00-00:00, 10:00-10:00),
/// or from 00:00 to 23:30 or later. False for an empty list.
bool allDayShifts(const QList<Shift>& shifts);

/// The day index of `now` on the clock of `zone`: 0 Saturday ... 6 Friday.
int todayIndex(const QDateTime& now, const QTimeZone& zone);

/// The seven day names, Saturday first.
QStringList weekDays(const S& s);

/// The shifts as "09:00–17:00" (times as stored, an en dash), each wrapped in U+2066..U+2069,
/// joined by ", " ("، " in Persian), with Persian digits in Persian.
QString shiftsText(const S& s, const QList<Shift>& shifts);

/// The status at `now`, or none for hours without a readable entry.
std::optional<HoursStatus> hoursStatus(const S& s, const WeekHours& week, const QDateTime& now,
                                       const QTimeZone& zone);

/// "Today: " followed by "Closed", "24 hours" or today's shifts text.
QString hoursSummary(const S& s, const WeekHours& week, const QDateTime& now,
                     const QTimeZone& zone);

/// One row of the week sheet.
struct WeekRow
{
  int day = 0;
  /// The day's name; today's with " (Today)".
  QString name;
  /// "Closed", "24 hours" or the shifts text.
  QString hours;
  bool today = false;
  bool closed = false;

  friend bool operator==(const WeekRow&, const WeekRow&) = default;
};

/// The week sheet's seven rows, today first and then the week from there.
QList<WeekRow> weekRows(const S& s, const WeekHours& week, const QDateTime& now,
                        const QTimeZone& zone);

} // namespace quorel::business
