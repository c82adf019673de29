#pragma once

// The nested formats of a business profile: the missing required items, and the weekly hours
// read into days of shifts.
//
//   const QStringList missing = business::businessMissing(profile); // {"hours", "address"}
//   const business::WeekHours week = business::readWeekHours(profile.value("hours"));
//   for (const business::Shift& shift : week.days[3]) ...             // Tuesday
//
// The hours travel as a list of {day, shifts}: `day` 0 (Saturday) to 6 (Friday), `shifts` a
// list of {from, to}, each "HH:MM" in Latin digits. Every reader skips what it cannot read
// rather than guessing: an entry that is not an object or whose `day` is not an integer 0-6
// (a day written as text never matches), a `shifts` that is not a list (no shifts), and a shift
// whose `from` or `to` (in its text form) is not two colon-separated decimal integers.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

namespace quorel::business {

/// The required items a profile lacks, always in this order: "guild" (no `guild_id`), "hours"
/// (no `hours` or none in it), "address" (no `lat` or `lng`, or an empty `province` or `city`).
QStringList businessMissing(const QJsonObject& profile);

/// The minutes of a time text, hours x 60 + minutes ("09:00" 540, "23:59" 1439, "25:00"
/// 1500); none unless it is two colon-separated runs of ASCII digits (at most six each).
std::optional<int> timeMinutes(QStringView time);

/// One open period of a day: the times as stored and their minutes.
struct Shift
{
  QString from;
  QString to;
  int fromMinutes = 0;
  int toMinutes = 0;

  friend bool operator==(const Shift&, const Shift&) = default;
};

/// The shifts of day `day` (0 Saturday ... 6 Friday): those of the first readable entry for
/// that day, in stored order, without the shifts whose times cannot be read; empty when no
/// entry is for that day.
QList<Shift> dayShifts(const QJsonValue& hours, int day);

/// The whole week, read once.
struct WeekHours
{
  /// No readable entry at all (no list, an empty one, or only entries that were skipped).
  bool empty = true;
  /// By day index, Saturday first.
  std::array<QList<Shift>, 7> days;
};

WeekHours readWeekHours(const QJsonValue& hours);

} // namespace quorel::business
