/*
 * Keeps the shown month of a calendar and builds its cells. The constructor fixes the first year,
 * the limit and the starting month; after that show() and shift() change only year_ and month_.
 * allowed() tests the upper bound, while shift() and canGoBack() test the lower one. A
 * CalendarError is caught here and turns into no date, a zero or an empty cell.
 */
#include "l10n/day_grid.h"

namespace quorel {

DayGrid::DayGrid(AppCalendar calendar, const QDateTime& initial, std::optional<QDateTime> last,
                 const QDateTime& now)
    : calendar_(std::move(calendar))
    , last_(std::move(last))
    , now_(now)
{
  const QDateTime start(QDate(2015, 1, 1), QTime(0, 0));
  // In the Solar Hijri calendar this day falls in 1393, so 1393 becomes the first year. limit_
  // falls back on this value, so it has to be set first.
  firstYear_ = partsOf(start).value_or(CalendarDate{2015, 1, 1}).year;
  limit_ = partsOf(last_ ? *last_ : now_).value_or(CalendarDate{firstYear_, 12, 1});
  initial_ = partsOf(initial);
  const CalendarDate shown = initial_.value_or(limit_);
  year_ = shown.year;
  month_ = shown.month;
  if (!allowed(year_, month_))
    show(year_, month_);
}

std::optional<CalendarDate> DayGrid::partsOf(const QDateTime& instant) const
{
  try {
    return calendar_.parts(instant);
  } catch (const CalendarError&) {
    return std::nullopt;
  }
}

bool DayGrid::allowed(int year, int month) const
{
  if (!last_)
    return true;
  return year < limit_.year || (year == limit_.year && month <= limit_.month);
}

void DayGrid::show(int year, int month)
{
  if (!allowed(year, month))
    month = limit_.month;
  year_ = year;
  month_ = month;
}

bool DayGrid::shift(int delta)
{
  int year = year_;
  // Crossing a year lands on month 12 or 1 whatever the size of delta, so only steps of one are
  // right.
  int month = month_ + delta;
  if (month < 1) {
    month = 12;
    --year;
  } else if (month > 12) {
    month = 1;
    ++year;
  }
  // The step is worked out on copies, so a refused move leaves the shown month as it was.
  if (year < firstYear_ || !allowed(year, month))
    return false;
  year_ = year;
  month_ = month;
  return true;
}

bool DayGrid::canGoBack() const
{
  return !(year_ == firstYear_ && month_ == 1);
}

bool DayGrid::canGoForward() const
{
  const int year = month_ == 12 ? year_ + 1 : year_;
  const int month = month_ == 12 ? 1 : month_ + 1;
  return allowed(year, month);
}

QList<int> DayGrid::months() const
{
  QList<int> list;
  for (int m = 1; m <= 12; ++m) {
    if (allowed(year_, m))
      list << m;
  }
  return list;
}

QList<int> DayGrid::years() const
{
  QList<int> list;
  for (int y = limit_.year; y >= firstYear_; --y)
    list << y;
  return list;
}

int DayGrid::leadingBlanks() const
{
  try {
    const int weekday = calendar_.dayStart(year_, month_, 1).date().dayOfWeek();
    // Adding 7 keeps the remainder from going negative: a Monday (1) in a week starting on
    // Saturday (6) gives (1 - 6 + 7) % 7 = 2.
    return (weekday - calendar_.firstWeekday() + 7) % 7;
  } catch (const CalendarError&) {
    return 0;
  }
}

int DayGrid::monthLength() const
{
  try {
    return calendar_.monthLength(year_, month_);
  } catch (const CalendarError&) {
    return 0;
  }
}

QList<DayGrid::Cell> DayGrid::cells() const
{
  QList<Cell> cells(kCells);
  const int blanks = leadingBlanks();
  const int length = monthLength();
  for (int day = 1; day <= length && blanks + day - 1 < kCells; ++day) {
    Cell& cell = cells[blanks + day - 1];
    cell.day = day;
    try {
      cell.instant = calendar_.dayStart(year_, month_, day);
    } catch (const CalendarError&) {
      cell.day = 0;
      continue;
    }
    // Midnight is compared with the full time of last_, so the day that holds last_ can still be
    // picked.
    cell.disabled = last_ && cell.instant > *last_;
    cell.selected =
        initial_ && initial_->year == year_ && initial_->month == month_ && initial_->day == day;
    cell.today = !cell.selected && AppCalendar::sameDay(cell.instant, now_);
  }
  return cells;
}

} // namespace quorel
