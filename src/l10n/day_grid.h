#pragma once

// The day picker's month grid in the user's calendar: which months may be shown, moving
// between them, and the 42 cells of the month shown.
//
//   DayGrid grid(calendar, initial, last, now);     // last: the latest day that can be picked
//   grid.shift(-1);                                  // the month before, when allowed
//   for (const DayGrid::Cell& c : grid.cells()) ...  // 42 cells, empty ones with day 0
//
// Months before the first month of the year that holds 1 January 2015 cannot be shown. The
// limit (the day of `last`, or of `now` without one) is fixed when the grid is made.

#include "l10n/app_calendar.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace quorel {

class DayGrid
{
public:
  static constexpr int kCells = 42;

  struct Cell
  {
    /// 0 for an empty cell.
    int day = 0;
    /// Local midnight of the day.
    QDateTime instant;
    /// After `last`: it cannot be picked.
    bool disabled = false;
    /// The day of `initial`.
    bool selected = false;
    /// Today's date (and not selected).
    bool today = false;
  };

  DayGrid(AppCalendar calendar, const QDateTime& initial, std::optional<QDateTime> last,
          const QDateTime& now);

  int year() const { return year_; }
  int month() const { return month_; }
  int firstYear() const { return firstYear_; }
  CalendarDate limit() const { return limit_; }
  const AppCalendar& calendar() const { return calendar_; }

  /// Always without `last`; otherwise up to the limit's month.
  bool allowed(int year, int month) const;
  /// Shows (year, month); a month that may not be shown becomes the limit month of that year.
  void show(int year, int month);
  /// One month back (-1) or on (+1), across years; only when the new month may be shown and
  /// its year is not before the first year. Returns whether it moved.
  bool shift(int delta);
  bool canGoBack() const;
  bool canGoForward() const;

  /// The months of the shown year that may be shown.
  QList<int> months() const;
  /// The years of the year box: the limit's year down to the first year.
  QList<int> years() const;
  /// Empty cells before day 1: (weekday of day 1 - first weekday + 7) mod 7, Monday = 1.
  int leadingBlanks() const;
  int monthLength() const;
  QList<Cell> cells() const;

private:
  std::optional<CalendarDate> partsOf(const QDateTime& instant) const;

  AppCalendar calendar_;
  std::optional<QDateTime> last_;
  QDateTime now_;
  std::optional<CalendarDate> initial_;
  int year_ = 0;
  int month_ = 1;
  int firstYear_ = 0;
  CalendarDate limit_;
};

} // namespace quorel
