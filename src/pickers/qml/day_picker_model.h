#pragma once

// The day picker's state for DayPicker (module Quorel.Pickers): the month shown in the
// window's calendar, its 42 cells, the month and year boxes and the arrows (rules in
// l10n/day_grid.h).
//
//   DayPickerModel { id: days; initial: someDate; last: new Date() }   // last may be undefined
//   Repeater { model: days.cells; ... days.pick(modelData.instant) }
//
// `cells`: {day (0 for an empty cell), label, instant, disabled, selected, today}; `months`
// and `years`: {value, label}.

#include "l10n/day_grid.h"

#include <QDateTime>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

class Clock;

class DayPickerModel : public QObject, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  /// The day shown selected, whose month is shown first (default: now).
  Q_PROPERTY(QDateTime initial READ initial WRITE setInitial NOTIFY configured)
  /// The latest day that can be picked: a date, or undefined for none.
  Q_PROPERTY(QVariant last READ last WRITE setLast NOTIFY configured)
  Q_PROPERTY(int year READ year NOTIFY shownChanged)
  Q_PROPERTY(int month READ month NOTIFY shownChanged)
  Q_PROPERTY(QString monthLabel READ monthLabel NOTIFY shownChanged)
  Q_PROPERTY(QString yearLabel READ yearLabel NOTIFY shownChanged)
  Q_PROPERTY(QVariantList months READ months NOTIFY shownChanged)
  Q_PROPERTY(QVariantList years READ years NOTIFY shownChanged)
  Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY shownChanged)
  Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY shownChanged)
  Q_PROPERTY(QStringList weekdayLetters READ weekdayLetters NOTIFY shownChanged)
  Q_PROPERTY(QVariantList cells READ cells NOTIFY shownChanged)

public:
  explicit DayPickerModel(QObject* parent = nullptr);
  /// A model on a given calendar and clock (tests); otherwise the window's, at completion.
  DayPickerModel(const AppCalendar& calendar, Clock& clock, QObject* parent = nullptr);

  QDateTime initial() const { return initial_; }
  void setInitial(const QDateTime& initial);
  QVariant last() const;
  void setLast(const QVariant& last);

  int year() const { return grid_ ? grid_->year() : 0; }
  int month() const { return grid_ ? grid_->month() : 0; }
  QString monthLabel() const;
  QString yearLabel() const;
  QVariantList months() const;
  QVariantList years() const;
  bool canGoBack() const { return grid_ && grid_->canGoBack(); }
  bool canGoForward() const { return grid_ && grid_->canGoForward(); }
  QStringList weekdayLetters() const;
  QVariantList cells() const;

  /// The arrows: one month back (-1) or on (+1) when allowed.
  Q_INVOKABLE void shift(int delta);
  /// The month box: (shown year, `month`).
  Q_INVOKABLE void chooseMonth(int month);
  /// The year box: (`year`, shown month), or the limit month in the limit year.
  Q_INVOKABLE void chooseYear(int year);

  const DayGrid* grid() const { return grid_ ? &*grid_ : nullptr; }

  void classBegin() override {}
  void componentComplete() override;

signals:
  void configured();
  void shownChanged();

private:
  void rebuild();

  std::optional<AppCalendar> calendar_;
  Clock* clock_ = nullptr;
  QDateTime initial_;
  std::optional<QDateTime> last_;
  std::optional<DayGrid> grid_;
  bool complete_ = false;
};

} // namespace quorel
