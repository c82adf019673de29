/*
 * Supplies real time through Qt and hand-driven time for tests behind the same interface. The fake
 * clock and its timers point at each other: a timer enters itself in the clock's list and leaves
 * it when destroyed, and a dying clock detaches the timers that remain. advance() repeatedly picks
 * the earliest due timer, moves time to it and fires it, until none is due by the target.
 */
#include "base/clock.h"

#include "base/log.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace quorel {

namespace {

class SystemClockTimer final : public ClockTimer
{
public:
  SystemClockTimer() { connect(&timer_, &QTimer::timeout, this, &ClockTimer::timeout); }

  void start(int ms) override { timer_.start(std::max(ms, 0)); }
  void stop() override { timer_.stop(); }
  bool isActive() const override { return timer_.isActive(); }
  void setSingleShot(bool singleShot) override { timer_.setSingleShot(singleShot); }
  bool isSingleShot() const override { return timer_.isSingleShot(); }
  int interval() const override { return timer_.interval(); }
  qint64 remainingMs() const override { return timer_.remainingTime(); }

private:
  QTimer timer_;
};

} // namespace

QDateTime SystemClock::now() const
{
  return QDateTime::currentDateTimeUtc();
}

qint64 SystemClock::monotonicMs() const
{
  QElapsedTimer timer;
  timer.start();
  // The reference point is the system's, not this local timer's start, so values from separate
  // calls can be subtracted.
  return timer.msecsSinceReference();
}

std::unique_ptr<ClockTimer> SystemClock::createTimer()
{
  return std::make_unique<SystemClockTimer>();
}

class FakeClockTimer final : public ClockTimer
{
public:
  explicit FakeClockTimer(FakeClock* clock)
      : clock_(clock)
  {
    clock_->timers_.push_back(this);
  }

  ~FakeClockTimer() override
  {
    if (clock_)
      std::erase(clock_->timers_, this);
  }

  void start(int ms) override
  {
    interval_ = std::max(ms, 0);
    // Without its clock a timer records the interval but stays inactive.
    if (!clock_)
      return;
    active_ = true;
    due_ = clock_->monotonicMs_ + interval_;
    // A restart takes a new number, so the timer goes behind others due at the same moment.
    startOrder_ = clock_->nextStartOrder_++;
  }
  void stop() override { active_ = false; }
  bool isActive() const override { return active_; }
  void setSingleShot(bool singleShot) override { singleShot_ = singleShot; }
  bool isSingleShot() const override { return singleShot_; }
  int interval() const override { return interval_; }
  qint64 remainingMs() const override
  {
    // `clock_` is read only while active; the clock's destructor clears both together.
    return active_ ? std::max<qint64>(due_ - clock_->monotonicMs_, 0) : -1;
  }

private:
  friend class FakeClock;

  FakeClock* clock_;
  bool active_ = false;
  bool singleShot_ = false;
  int interval_ = 0;
  qint64 due_ = 0;
  quint64 startOrder_ = 0;
};

FakeClock::FakeClock(const QDateTime& start)
{
  setNow(start);
}

FakeClock::~FakeClock()
{
  for (FakeClockTimer* timer : timers_) {
    timer->clock_ = nullptr;
    timer->active_ = false;
  }
}

QDateTime FakeClock::defaultStart()
{
  return QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC);
}

QDateTime FakeClock::now() const
{
  return QDateTime::fromMSecsSinceEpoch(wallOffsetMs_ + monotonicMs_, Qt::UTC);
}

std::unique_ptr<ClockTimer> FakeClock::createTimer()
{
  return std::make_unique<FakeClockTimer>(this);
}

void FakeClock::setNow(const QDateTime& now)
{
  // Only the offset changes: at monotonic 5000, setting time T stores T - 5000, and advancing by
  // 1000 then reads T + 1000.
  wallOffsetMs_ = now.toMSecsSinceEpoch() - monotonicMs_;
}

FakeClockTimer* FakeClock::nextDue(qint64 until) const
{
  FakeClockTimer* next = nullptr;
  for (FakeClockTimer* timer : timers_) {
    if (!timer->active_ || timer->due_ > until)
      continue;
    if (!next || timer->due_ < next->due_ ||
        (timer->due_ == next->due_ && timer->startOrder_ < next->startOrder_))
      next = timer;
  }
  return next;
}

void FakeClock::advance(qint64 ms)
{
  if (ms < 0) {
    qCWarning(lcQuorel) << "FakeClock::advance: time does not run backwards:" << ms;
    return;
  }
  const qint64 target = monotonicMs_ + ms;
  // A timer restarted with 0 ms from its own slot would keep time from moving on.
  constexpr int maxFiringsAtOneMoment = 100000;
  int firingsAtThisMoment = 0;
  // Searched afresh after each firing, since a slot may have started, stopped or destroyed timers.
  while (FakeClockTimer* timer = nextDue(target)) {
    if (timer->due_ > monotonicMs_) {
      monotonicMs_ = timer->due_;
      firingsAtThisMoment = 0;
    }
    if (++firingsAtThisMoment > maxFiringsAtOneMoment)
      qFatal("FakeClock::advance: timers keep firing without time passing");
    // Updated before the signal, so the slot sees the new state and can restart the timer.
    // Counting from the old due time avoids drift: with interval 10, advance(35) from 0 fires at
    // 10, 20 and 30 and leaves 40 due.
    if (timer->singleShot_)
      timer->active_ = false;
    else
      timer->due_ += std::max(timer->interval_, 1);
    emit timer->timeout(); // may destroy the timer: not touched after this
  }
  // A slot may itself have called advance() past the target; time must not go back.
  monotonicMs_ = std::max(monotonicMs_, target);
}

int FakeClock::pendingTimers() const
{
  // Stopped timers stay in the list until destroyed, so its size would count too many.
  return int(std::count_if(timers_.begin(), timers_.end(),
                           [](const FakeClockTimer* timer) { return timer->active_; }));
}

qint64 FakeClock::msUntilNextTimer() const
{
  const FakeClockTimer* next = nextDue(std::numeric_limits<qint64>::max());
  return next ? std::max<qint64>(next->due_ - monotonicMs_, 0) : -1;
}

const Provider<Clock> clockProvider{[](Scope&) { return std::make_unique<SystemClock>(); },
                                    "clock"};

} // namespace quorel
