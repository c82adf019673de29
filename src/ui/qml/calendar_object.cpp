/*
 * Gives QML the window's calendar by forwarding each call to the AppCalendar that CalendarState
 * currently holds. The calendar is fetched for each call and not kept, so a changed preference
 * applies from the next call on. Results that depend on the present take it from the injected
 * clock, and several lookups run through orEmpty(), which turns a CalendarError into an empty
 * value.
 */
#include "ui/qml/calendar_object.h"

#include "base/clock.h"
#include "base/qml_scope.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace quorel {

namespace {

const Provider<CalendarObject> calendarObjectProvider{[](Scope& scope) {
                                                        return std::make_unique<CalendarObject>(
                                                            scope.read(calendarProvider),
                                                            scope.read(clockProvider));
                                                      },
                                                      "calendarObject"};

/// What `read` answers, or `fallback` for a date outside the calendar: views get no errors.
template <class R, class F> R orEmpty(F read, R fallback = R())
{
  // Only CalendarError is absorbed here; another exception type still reaches the caller.
  try {
    return read();
  } catch (const CalendarError&) {
    return fallback;
  }
}

} // namespace

CalendarObject::CalendarObject(CalendarState& state, Clock& clock, QObject* parent)
    : QObject(parent)
    , state_(state)
    , clock_(clock)
{
  // One signal notifies for kind, firstWeekday and weekdayLetters, so bindings to these properties
  // are evaluated again together.
  connect(&state_, &CalendarState::changed, this, &CalendarObject::changed);
}

CalendarObject* CalendarObject::create(QQmlEngine* engine, QJSEngine*)
{
  return scopeSingleton(engine, calendarObjectProvider);
}

QDateTime CalendarObject::now() const
{
  return clock_.now();
}

QVariantMap CalendarObject::parts(const QDateTime& instant) const
{
  // The map is filled only after the conversion succeeds, so a view finds either all three keys or
  // none.
  return orEmpty<QVariantMap>([&]() -> QVariantMap {
    const CalendarDate d = calendar().parts(instant);
    return {{QStringLiteral("day"), d.day},
            {QStringLiteral("month"), d.month},
            {QStringLiteral("year"), d.year}};
  });
}

QString CalendarObject::date(const QDateTime& instant) const
{
  return calendar().date(instant);
}

QString CalendarObject::shortDate(const QDateTime& instant) const
{
  return calendar().shortDate(instant, now());
}

QString CalendarObject::time(const QDateTime& instant) const
{
  return calendar().time(instant);
}

QString CalendarObject::listStamp(const QDateTime& instant, const QString& yesterday) const
{
  return calendar().listStamp(instant, yesterday, now());
}

bool CalendarObject::sameDay(const QDateTime& a, const QDateTime& b) const
{
  // Called on the class, so the answer does not depend on which calendar is selected.
  return AppCalendar::sameDay(a, b);
}

QDateTime CalendarObject::dayStart(int year, int month, int day) const
{
  return orEmpty<QDateTime>([&] { return calendar().dayStart(year, month, day); });
}

int CalendarObject::monthLength(int year, int month) const
{
  return orEmpty<int>([&] { return calendar().monthLength(year, month); }, 0);
}

QString CalendarObject::monthName(int month) const
{
  return orEmpty<QString>([&] { return calendar().monthName(month); });
}

QString CalendarObject::monthTitle(int year, int month) const
{
  return orEmpty<QString>([&] { return calendar().monthTitle(year, month); });
}

QString CalendarObject::number(const QVariant& value) const
{
  return calendar().number(value);
}

QString CalendarObject::lastSeen(const QVariant& value) const
{
  // When lastSeenText() has no value to give, the view receives an empty string.
  return lastSeenText(calendar(), value, now()).value_or(QString());
}

} // namespace quorel
