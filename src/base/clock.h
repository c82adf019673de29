#pragma once

// Time as the rest of the application sees it. Nothing reads the system clock or makes a
// QTimer directly where timing matters to behaviour (retries, back-off, expiry, typing
// indicators); it asks the window's Clock instead, so tests can drive time by hand:
//
//   Clock& clock = scope.read(clockProvider);
//   std::unique_ptr<ClockTimer> retry = clock.createTimer();
//   retry->setSingleShot(true);
//   connect(retry.get(), &ClockTimer::timeout, this, &Sync::retryNow);
//   retry->start(backOffMs);
//
// and in a test:
//
//   FakeClock& clock = scope.override(clockProvider, std::make_unique<FakeClock>());
//   clock.advance(30'000); // fires every timer that falls due, in order

#include "base/scope.h"

#include <QDateTime>
#include <QObject>

#include <memory>
#include <vector>

namespace quorel {

/// A timer made by a Clock. It behaves like a QTimer: repeating unless set single-shot;
/// start() while active restarts it.
class ClockTimer : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;

  /// Starts (or restarts) the timer with `ms` as its interval. Negative counts as 0.
  virtual void start(int ms) = 0;
  virtual void stop() = 0;
  virtual bool isActive() const = 0;
  virtual void setSingleShot(bool singleShot) = 0;
  virtual bool isSingleShot() const = 0;
  virtual int interval() const = 0;
  /// Milliseconds until the next timeout, or -1 when the timer is not active.
  virtual qint64 remainingMs() const = 0;

signals:
  void timeout();
};

class Clock
{
public:
  Clock() = default;
  virtual ~Clock() = default;
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;

  /// Wall-clock time, in UTC.
  virtual QDateTime now() const = 0;
  /// A steadily increasing count of milliseconds, for measuring durations. Not related to
  /// now(): changes of the wall clock do not move it.
  virtual qint64 monotonicMs() const = 0;
  virtual std::unique_ptr<ClockTimer> createTimer() = 0;
};

/// The real clock: QDateTime::currentDateTimeUtc, QElapsedTimer and QTimer.
class SystemClock final : public Clock
{
public:
  QDateTime now() const override;
  qint64 monotonicMs() const override;
  std::unique_ptr<ClockTimer> createTimer() override;
};

class FakeClockTimer;

/// A clock that moves only when told to. Its timers fire from advance(), in the order they
/// fall due; timers due at the same moment fire in the order they were started. A repeating
/// timer fires once for every period crossed (a zero interval counts as 1 ms). Slots may
/// start, stop or destroy timers, including the one that fired.
class FakeClock final : public Clock
{
public:
  /// Starts at `start` (wall clock) and 0 (monotonic).
  explicit FakeClock(const QDateTime& start = defaultStart());
  ~FakeClock() override;

  QDateTime now() const override;
  qint64 monotonicMs() const override { return monotonicMs_; }
  std::unique_ptr<ClockTimer> createTimer() override;

  /// Sets the wall clock. Like a real change of the system time, it moves neither the
  /// monotonic clock nor any timer.
  void setNow(const QDateTime& now);
  /// Moves both clocks forward by `ms`, firing every timer that falls due on the way; while
  /// a timer's slot runs, now() and monotonicMs() read its due time.
  void advance(qint64 ms);
  /// Number of active timers.
  int pendingTimers() const;
  /// Milliseconds until the earliest active timer falls due, or -1 when none is active.
  qint64 msUntilNextTimer() const;

  static QDateTime defaultStart();

private:
  friend class FakeClockTimer;
  FakeClockTimer* nextDue(qint64 until) const;

  std::vector<FakeClockTimer*> timers_;
  qint64 wallOffsetMs_ = 0; // wall clock (ms since epoch) minus monotonic clock
  qint64 monotonicMs_ = 0;
  quint64 nextStartOrder_ = 0;
};

/// The window's clock: the system clock unless a test overrides it.
extern const Provider<Clock> clockProvider;

} // namespace quorel
