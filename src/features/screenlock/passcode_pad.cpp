/*
 * Collects typed digits and, at the sixth, either compares two entries or hands them to the lock
 * in a coroutine. digits_, first_ and error_ carry the state between keys, and changed tells
 * observers to read it again. Each check gets a round number, so a failure reported after a reset
 * or a newer check is dropped.
 */
#include "features/screenlock/passcode_pad.h"

#include "base/clock.h"
#include "features/screenlock/passcode_digest.h"
#include "features/screenlock/screen_lock.h"

#include <QCoro/QCoroTask>

namespace quorel {

PasscodePad::PasscodePad(QObject* parent)
    : QObject(parent)
{}

PasscodePad::~PasscodePad() = default;

void PasscodePad::setMode(Mode mode)
{
  if (mode_ == mode)
    return;
  mode_ = mode;
  reset();
}

void PasscodePad::setLock(ScreenLock* lock)
{
  if (lock_ == lock)
    return;
  if (lock_)
    disconnect(lock_, nullptr, this, nullptr);
  lock_ = lock;
  tick_.reset();
  if (lock_) {
    connect(lock_, &ScreenLock::changed, this, &PasscodePad::lockChanged);
    tick_ = lock_->clock().createTimer();
    connect(tick_.get(), &ClockTimer::timeout, this, &PasscodePad::lockChanged);
  }
  lockChanged();
}

int PasscodePad::waitSeconds() const
{
  if (mode_ != Mode::Unlock || !lock_)
    return 0;
  // Rounded up so that the last part of a second still blocks keys: 1 ms gives 1, 1200 ms gives 2.
  return int((lock_->waitLeftMs() + 999) / 1000);
}

bool PasscodePad::checking() const
{
  return mode_ == Mode::Unlock && lock_ && lock_->checking();
}

void PasscodePad::digit(const QString& key)
{
  const QString ascii = asciiDigits(key);
  if (ascii.size() != 1 || ascii[0] < u'0' || ascii[0] > u'9')
    return;
  if (digits_.size() >= kPasscodeLength || waitSeconds() > 0)
    return;
  digits_ += ascii;
  error_ = Error::None;
  emit changed();
  if (digits_.size() < kPasscodeLength)
    return;

  if (mode_ == Mode::Unlock) {
    if (!lock_)
      return;
    const quint64 round = ++checkRound_;
    // The pointers and digits are parameters, not captures: parameters are copied into the
    // coroutine's frame, while captures would die with the temporary lambda.
    [](QPointer<PasscodePad> self, QPointer<ScreenLock> lock, QString digits,
       quint64 round) -> QCoro::Task<> {
      if (!lock)
        co_return;
      const bool right = co_await lock->check(std::move(digits));
      if (!self || self->checkRound_ != round || right)
        co_return;
      self->digits_.clear();
      self->error_ = Error::Wrong;
      emit self->changed();
    }(QPointer(this), lock_, digits_, round);
    return;
  }

  if (first_.isEmpty()) {
    first_ = std::exchange(digits_, QString());
    emit changed();
    return;
  }
  if (first_ == digits_) {
    // A copy, since a slot of created may call reset() and clear digits_ while the reference is in
    // use.
    const QString passcode = digits_;
    emit created(passcode);
    return;
  }
  first_.clear();
  digits_.clear();
  error_ = Error::Mismatch;
  emit changed();
}

void PasscodePad::backspace()
{
  if (digits_.isEmpty() || waitSeconds() > 0)
    return;
  digits_.chop(1);
  emit changed();
}

void PasscodePad::reset()
{
  // Makes a check that is still running stale.
  ++checkRound_;
  digits_.clear();
  first_.clear();
  error_ = Error::None;
  emit changed();
}

void PasscodePad::lockChanged()
{
  if (tick_) {
    // The timer runs only while a wait remains; each timeout comes back here.
    if (waitSeconds() > 0) {
      if (!tick_->isActive())
        tick_->start(1000);
    } else {
      tick_->stop();
    }
  }
  emit changed();
}

} // namespace quorel
