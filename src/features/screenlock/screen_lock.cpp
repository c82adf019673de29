/*
 * Keeps the cover in memory and the keypad's misses and wait in the preferences store, which the
 * getters read when asked. Work that waits for the secure store or the fingerprint reader runs in
 * coroutines that hold a QPointer to the lock and test it after resuming, before they touch a
 * member. A change of state is told by the bare changed() signal, so a listener reads the getters
 * again. The timer only tells listeners that a wait is over; the stored end of the wait decides.
 */
#include "features/screenlock/screen_lock.h"

#include "base/clock.h"
#include "base/preferences.h"
#include "base/prefs_store.h"
#include "features/away/away_watch.h"
#include "features/screenlock/lock_rule.h"
#include "features/screenlock/passcode_digest.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

const auto kLockMissesKey = QStringLiteral("lock_misses");
const auto kLockWaitUntilKey = QStringLiteral("lock_wait_until");

// The QPointer goes null when the lock is destroyed, so instance() then builds a new one and never
// returns a dangling lock.
QPointer<ScreenLock>& installedScreenLock()
{
  static QPointer<ScreenLock> lock;
  return lock;
}

} // namespace

ScreenLock::ScreenLock(std::shared_ptr<PrefsStore> prefs, SecureStore store, Clock& clock,
                       AwayWatch& away, std::shared_ptr<LocalAuth> auth, QObject* parent)
    : QObject(parent)
    , prefs_(std::move(prefs))
    , store_(std::move(store))
    , clock_(clock)
    , auth_(std::move(auth))
    , waitTimer_(clock.createTimer())
{
  waitTimer_->setSingleShot(true);
  connect(waitTimer_.get(), &ClockTimer::timeout, this, [this] {
    // If the clock still shows time left when the timer fires, this starts it again for the rest.
    armWaitTimer();
    emit changed();
  });
  connect(&away, &AwayWatch::wentAway, this, &ScreenLock::wentAway);
  connect(&away, &AwayWatch::cameBack, this, &ScreenLock::cameBack);
  locked_ = Preferences::read(*prefs_).lockEnabled;
  if (locked_)
    readDigest();
  // A wait stored by an earlier run may still be going, so the timer is armed from the store at
  // once.
  armWaitTimer();
  refreshBiometrics();
}

ScreenLock::~ScreenLock()
{
  if (auth_ && asking_)
    auth_->cancel();
}

ScreenLock& ScreenLock::instance(Scope& scope)
{
  QPointer<ScreenLock>& lock = installedScreenLock();
  if (!lock) {
    // Static, because the lock keeps a reference to the clock and outlives this call.
    static SystemClock systemClock;
    lock = new ScreenLock(scope.read(sharedPrefsProvider).store, scope.read(secureStoreProvider),
                          systemClock, AwayWatch::instance(), fprintdAuth(),
                          QCoreApplication::instance());
  }
  return *lock;
}

void ScreenLock::install(ScreenLock* lock)
{
  installedScreenLock() = lock;
}

bool ScreenLock::covered() const
{
  return locked_ && Preferences::read(*prefs_).lockEnabled;
}

int ScreenLock::misses() const
{
  // Clamped before the cast to int: a stored -3 counts as 0 and 5000 as 1000.
  return int(std::clamp<qint64>(prefs_->getInt(kLockMissesKey).value_or(0), 0, 1000));
}

qint64 ScreenLock::waitLeftMs() const
{
  // With an end of 10000 and a clock at 4000, 6000 ms are left, if the longest wait allows it; a
  // past or absent end gives 0.
  const qint64 until = prefs_->getInt(kLockWaitUntilKey).value_or(0);
  const qint64 left = until - clock_.now().toMSecsSinceEpoch();
  return std::clamp<qint64>(left, 0, kLongestLockWaitMs);
}

bool ScreenLock::biometrics() const
{
  return biometricsAvailable_ && Preferences::read(*prefs_).lockBiometrics;
}

QCoro::Task<bool> ScreenLock::check(QString passcode)
{
  if (checking_ || waitLeftMs() > 0)
    co_return false;
  checking_ = true;
  emit changed();
  QPointer<ScreenLock> self(this);
  const bool right = co_await checkPasscode(store_, std::move(passcode));
  if (!self)
    co_return false;
  checking_ = false;
  if (right) {
    // Cleared before unlock() emits changed(), so listeners already read zero misses.
    storeMisses(0, 0);
    unlock();
    co_return true;
  }
  const int missed = misses() + 1;
  const qint64 wait = lockWaitAfter(missed);
  storeMisses(missed, wait > 0 ? clock_.now().toMSecsSinceEpoch() + wait : 0);
  armWaitTimer();
  emit changed();
  co_return false;
}

void ScreenLock::askBiometrics(const QString& reason)
{
  if (!auth_ || asking_ || !covered() || !biometrics())
    return;
  asking_ = true;
  emit changed();
  // The lambda captures nothing: its object is gone after this statement, while parameters live on
  // in the coroutine's frame across the await.
  [](QPointer<ScreenLock> self, std::shared_ptr<LocalAuth> auth, QString reason) -> QCoro::Task<> {
    const bool confirmed = co_await auth->ask(std::move(reason));
    if (!self)
      co_return;
    // Cleared first, so that unlock() does not cancel a check that has already ended.
    self->asking_ = false;
    if (confirmed && self->covered())
      self->unlock();
    else
      emit self->changed();
  }(QPointer(this), auth_, reason);
}

void ScreenLock::askBiometricsOnce(const QString& reason)
{
  if (prompted_ || !covered() || !biometrics())
    return;
  // Set only past the guards: a call made before a reader is known does not use up the one prompt.
  prompted_ = true;
  askBiometrics(reason);
}

void ScreenLock::refreshBiometrics()
{
  if (!auth_)
    return;
  [](QPointer<ScreenLock> self, std::shared_ptr<LocalAuth> auth) -> QCoro::Task<> {
    const bool available = co_await auth->available();
    if (!self || self->biometricsAvailable_ == available)
      co_return;
    self->biometricsAvailable_ = available;
    emit self->changed();
  }(QPointer(this), auth_);
}

void ScreenLock::unlock()
{
  if (auth_ && asking_)
    auth_->cancel();
  if (!locked_)
    return;
  locked_ = false;
  emit changed();
}

void ScreenLock::preferencesChanged()
{
  if (!Preferences::read(*prefs_).lockEnabled) {
    // Off: nothing is covered, and an absence begun before does not count once it is on again.
    locked_ = false;
    awayAtMs_.reset();
  }
  // Emitted even when the lock stays on, since biometrics() reads the preferences too.
  emit changed();
}

void ScreenLock::wentAway()
{
  if (!Preferences::read(*prefs_).lockEnabled || awayAtMs_)
    return;
  awayAtMs_ = clock_.now().toMSecsSinceEpoch();
}

void ScreenLock::cameBack()
{
  // Taken out before the checks, so the absence is dropped whichever way this returns.
  const std::optional<qint64> awayAt = std::exchange(awayAtMs_, std::nullopt);
  const Preferences prefs = Preferences::read(*prefs_);
  if (!prefs.lockEnabled || !awayAt || locked_)
    return;
  const qint64 awayMs = clock_.now().toMSecsSinceEpoch() - *awayAt;
  if (!lockDue(prefs.lockAfterMinutes, awayMs))
    return;
  locked_ = true;
  prompted_ = false;
  readDigest();
  refreshBiometrics();
  emit changed();
}

QCoro::Task<> ScreenLock::readDigest()
{
  QPointer<ScreenLock> self(this);
  bool readable = false;
  try {
    const std::optional<QString> digest = co_await store_.readChecked(kScreenLockKey);
    readable = digest.has_value();
  } catch (const SecureStoreError&) {
    readable = false;
  }
  if (!self || self->digestReadable_ == readable)
    co_return;
  self->digestReadable_ = readable;
  emit self->changed();
}

void ScreenLock::storeMisses(int misses, qint64 waitUntilMs)
{
  prefs_->write(
      {{kLockMissesKey, misses > 0 ? QJsonValue(misses) : QJsonValue(QJsonValue::Undefined)},
       {kLockWaitUntilKey,
        waitUntilMs > 0 ? QJsonValue(waitUntilMs) : QJsonValue(QJsonValue::Undefined)}});
}

void ScreenLock::armWaitTimer()
{
  const qint64 left = waitLeftMs();
  if (left > 0)
    waitTimer_->start(int(left));
  else
    waitTimer_->stop();
}

} // namespace quorel
