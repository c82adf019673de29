/*
 * Turns a starting date, an optional last day and the current time into a DayGrid, and hands its
 * state to QML as text and lists of maps. The property setters store their value and call
 * rebuild(), which makes a new grid once completion, calendar and clock are all there. The arrows
 * and the month and year boxes move the existing grid instead. Until there is a grid, the getters
 * give 0, false, empty text or empty lists.
 */
#include "pickers/qml/day_picker_model.h"

#include "base/clock.h"
#include "base/qml_scope.h"
#include "base/scope.h"

#include <QQmlEngine>

namespace quorel {

DayPickerModel::DayPickerModel(QObject* parent)
    : QObject(parent)
{}

// Complete from the start, as no QML engine will call componentComplete() for a model made in C++.
DayPickerModel::DayPickerModel(const AppCalendar& calendar, Clock& clock, QObject* parent)
    : QObject(parent)
    , calendar_(calendar)
    , clock_(&clock)
    , complete_(true)
{
  rebuild();
}

void DayPickerModel::componentComplete()
{
  // A calendar given to the constructor wins over the window's.
  if (!calendar_) {
    if (QQmlEngine* engine = qmlEngine(this)) {
      if (Scope* scope = maybeScopeOf(engine)) {
        calendar_ = scope->read(calendarProvider).value();
        clock_ = &scope->read(clockProvider);
        // The clock belongs to the scope, so the pointer is dropped with it; later rebuilds then
        // return early and the last grid stays. The calendar is held by value and needs no such
        // care.
        connect(scope, &Scope::disposing, this, [this] { clock_ = nullptr; });
      }
    }
  }
  complete_ = true;
  rebuild();
}

void DayPickerModel::setInitial(const QDateTime& initial)
{
  initial_ = initial;
  emit configured();
  rebuild();
}

QVariant DayPickerModel::last() const
{
  return last_ ? QVariant(*last_) : QVariant();
}

void DayPickerModel::setLast(const QVariant& last)
{
  const QDateTime at = last.toDateTime();
  // An undefined value from QML converts to an invalid date, which means no limit.
  last_ = at.isValid() ? std::optional<QDateTime>(at) : std::nullopt;
  emit configured();
  rebuild();
}

void DayPickerModel::rebuild()
{
  // QML sets properties before completion; those calls end here, and componentComplete() builds
  // the grid once with all of them.
  if (!complete_ || !calendar_ || !clock_)
    return;
  const QDateTime now = clock_->now().toLocalTime();
  // The new grid starts from the initial date, so a month reached with the arrows is not kept when
  // `initial` or `last` is set.
  grid_.emplace(*calendar_, initial_.isValid() ? initial_ : now, last_, now);
  emit shownChanged();
}

QString DayPickerModel::monthLabel() const
{
  return grid_ ? grid_->calendar().monthName(grid_->month()) : QString();
}

QString DayPickerModel::yearLabel() const
{
  return grid_ ? grid_->calendar().number(grid_->year()) : QString();
}

QVariantList DayPickerModel::months() const
{
  QVariantList list;
  if (!grid_)
    return list;
  for (int m : grid_->months())
    list << QVariantMap{{QStringLiteral("value"), m},
                        {QStringLiteral("label"), grid_->calendar().monthName(m)}};
  return list;
}

QVariantList DayPickerModel::years() const
{
  QVariantList list;
  if (!grid_)
    return list;
  for (int y : grid_->years())
    list << QVariantMap{{QStringLiteral("value"), y},
                        {QStringLiteral("label"), grid_->calendar().number(y)}};
  return list;
}

QStringList DayPickerModel::weekdayLetters() const
{
  return grid_ ? grid_->calendar().weekdayLetters() : QStringList();
}

QVariantList DayPickerModel::cells() const
{
  QVariantList list;
  if (!grid_)
    return list;
  for (const DayGrid::Cell& cell : grid_->cells()) {
    // An empty cell has day 0 and gets an empty label rather than the digit 0.
    list << QVariantMap{
        {QStringLiteral("day"), cell.day},
        {QStringLiteral("label"), cell.day ? grid_->calendar().number(cell.day) : QString()},
        {QStringLiteral("instant"), cell.instant},
        {QStringLiteral("disabled"), cell.disabled},
        {QStringLiteral("selected"), cell.selected},
        {QStringLiteral("today"), cell.today}};
  }
  return list;
}

void DayPickerModel::shift(int delta)
{
  // Only the sign counts: -5 goes back one month, and 0 counts as forward. Nothing is announced
  // when the grid refuses the move.
  if (grid_ && grid_->shift(delta < 0 ? -1 : 1))
    emit shownChanged();
}

void DayPickerModel::chooseMonth(int month)
{
  if (!grid_)
    return;
  grid_->show(grid_->year(), month);
  emit shownChanged();
}

void DayPickerModel::chooseYear(int year)
{
  if (!grid_)
    return;
  grid_->show(year, grid_->month());
  emit shownChanged();
}

} // namespace quorel
