#pragma once

// Dates and times as the user reads them: Solar Hijri (the default), Gregorian or Hijri (Umm
// al-Qura, with a correction of whole days), with Persian or Latin digits.
//
// `AppCalendar` is an immutable value; the window's current one is
// `scope.read(calendarProvider).value()`, rebuilt from the preferences. Instants are local or
// UTC QDateTime values and are read in local time.
//
// Conversions that leave a calendar's range (`parts`, `dayStart`, `monthLength`) throw
// CalendarError; the texts for views (`date`, `shortDate`, `listStamp`, `monthTitle`) never do:
// a date outside the Umm al-Qura table (before March 1937, after November 2077) is written in
// the Gregorian calendar instead.

#include "base/preferences.h"
#include "base/scope.h"
#include "l10n/calendars.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariant>

namespace quorel {

class Clock;

class AppCalendar
{
public:
  AppCalendar(CalendarKind kind = CalendarKind::shamsi, QString language = QStringLiteral("fa"),
              int hijriOffset = 0);
  static AppCalendar fromPreferences(const Preferences& preferences);

  CalendarKind kind() const { return kind_; }
  QString language() const { return language_; }
  int hijriOffset() const { return hijriOffset_; }

  /// Day, month and year of the instant in the user's calendar. Throws CalendarError outside
  /// the calendar's range.
  CalendarDate parts(const QDateTime& instant) const;
  /// "3 Tir 1402" / "۳ تیر ۱۴۰۲".
  QString date(const QDateTime& instant) const;
  /// Day and month name, and the year only when it differs from the year of `now`.
  QString shortDate(const QDateTime& instant, const QDateTime& now) const;
  /// "HH:mm" on the 24-hour clock.
  QString time(const QDateTime& instant) const;
  /// The time on today's local day, `yesterday` on the day before, else shortDate.
  QString listStamp(const QDateTime& instant, const QString& yesterday, const QDateTime& now) const;
  /// Same local Gregorian day, whatever the calendar.
  static bool sameDay(const QDateTime& a, const QDateTime& b);

  /// Local midnight at the start of a date of the user's calendar. Throws CalendarError.
  QDateTime dayStart(int year, int month, int day) const;
  /// Days in a month of the user's calendar. Throws CalendarError.
  int monthLength(int year, int month) const;
  /// The month's name; throws CalendarError for a month outside 1-12.
  QString monthName(int month) const;
  /// "Tir 1402"; throws CalendarError for a month outside 1-12.
  QString monthTitle(int year, int month) const;
  /// A value's decimal text, digits per language.
  QString number(const QVariant& value) const;
  /// The seven weekday labels in display order.
  QStringList weekdayLetters() const;
  /// 6 (Saturday) or 7 (Sunday), Monday = 1.
  int firstWeekday() const;

  bool isFa() const { return language_ == u"fa"; }
  /// Persian digits when the language is Persian.
  QString digits(const QString& text) const;

  bool operator==(const AppCalendar&) const = default;

private:
  /// The parts to show: the user's calendar, or the Gregorian one outside its range.
  std::pair<CalendarDate, CalendarKind> shownParts(const QDateTime& instant) const;
  QString monthNameOf(CalendarKind kind, int month) const;

  CalendarKind kind_;
  QString language_;
  int hijriOffset_;
};

/// The window's calendar, rebuilt when the calendar, language or Hijri offset preference
/// changes (`changed`).
class CalendarState : public QObject
{
  Q_OBJECT
public:
  explicit CalendarState(PreferencesNotifier& preferences, QObject* parent = nullptr);
  const AppCalendar& value() const { return value_; }

signals:
  void changed();

private:
  AppCalendar value_;
};

extern const Provider<CalendarState> calendarProvider;

/// "Last active ..." for a last-seen time (an ISO-8601 text); nothing for a missing or
/// malformed value.
std::optional<QString> lastSeenText(const AppCalendar& calendar, const QVariant& value,
                                    const QDateTime& now);

} // namespace quorel
