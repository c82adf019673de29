#pragma once

// The window's calendar for QML: the singleton `Calendar` of module Quorel.Ui.
//
//   Text { text: Calendar.listStamp(model.time, S.t("Yesterday", "دیروز")) }
//   Text { text: Calendar.lastSeen(profile.last_seen_at) }
//
// It follows the calendar, language and Hijri offset preferences; "now" is the window's clock.
// Nothing here throws into a view: a date outside the calendar's range is shown in the
// Gregorian calendar, and operations on such dates answer an empty value.

#include "base/scope.h"
#include "l10n/app_calendar.h"

#include <QDateTime>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class Clock;

class CalendarObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(Calendar)
  QML_SINGLETON
  /// "shamsi", "gregorian" or "hijri".
  Q_PROPERTY(QString kind READ kind NOTIFY changed)
  Q_PROPERTY(int firstWeekday READ firstWeekday NOTIFY changed)
  Q_PROPERTY(QStringList weekdayLetters READ weekdayLetters NOTIFY changed)

public:
  CalendarObject(CalendarState& state, Clock& clock, QObject* parent = nullptr);
  static CalendarObject* create(QQmlEngine* engine, QJSEngine*);

  QString kind() const { return enumName(calendar().kind()); }
  int firstWeekday() const { return calendar().firstWeekday(); }
  QStringList weekdayLetters() const { return calendar().weekdayLetters(); }

  /// {day, month, year} of the instant; an empty map outside the calendar's range.
  Q_INVOKABLE QVariantMap parts(const QDateTime& instant) const;
  Q_INVOKABLE QString date(const QDateTime& instant) const;
  Q_INVOKABLE QString shortDate(const QDateTime& instant) const;
  Q_INVOKABLE QString time(const QDateTime& instant) const;
  Q_INVOKABLE QString listStamp(const QDateTime& instant, const QString& yesterday) const;
  Q_INVOKABLE bool sameDay(const QDateTime& a, const QDateTime& b) const;
  /// Local midnight of a date of the calendar; an invalid date when there is no such date.
  Q_INVOKABLE QDateTime dayStart(int year, int month, int day) const;
  /// Days in the month; 0 when there is no such month.
  Q_INVOKABLE int monthLength(int year, int month) const;
  Q_INVOKABLE QString monthName(int month) const;
  Q_INVOKABLE QString monthTitle(int year, int month) const;
  Q_INVOKABLE QString number(const QVariant& value) const;
  /// "Last active ..." for an ISO-8601 time; empty for a missing or malformed one.
  Q_INVOKABLE QString lastSeen(const QVariant& value) const;

  const AppCalendar& calendar() const { return state_.value(); }

signals:
  void changed();

private:
  QDateTime now() const;

  CalendarState& state_;
  Clock& clock_;
};

} // namespace quorel
