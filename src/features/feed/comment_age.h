#pragma once

// How old a comment is, as its tile shows it: "now" ("همین حالا"), "5m", "3h" within a day ("۵
// دقیقه پیش", "۳ ساعت پیش" in Persian), then "Yesterday" or the short date of the user's calendar.
//
//   tile.age = commentAge(createdAt, clock->now(), scope.read(calendarProvider).value());

#include <QDateTime>
#include <QString>

namespace quorel {

class AppCalendar;

/// The age of a comment written at `created` (read in local time), cut to whole units; an
/// instant that is not valid shows nothing.
QString commentAge(const QDateTime& created, const QDateTime& now, const AppCalendar& calendar);

} // namespace quorel
