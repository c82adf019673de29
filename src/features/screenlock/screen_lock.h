#pragma once

// The program's screen lock: whether its windows are covered by the passcode pad now, the
// keypad's wait after wrong passcodes, and the one fingerprint check. One per process, so a
// room or mini-app window is covered with the main window and unlocking one lifts all:
//
//   ScreenLock& lock = ScreenLock::instance(scope);    // the first window's scope builds it
//   connect(&lock, &ScreenLock::changed, gate, ...);   // covered(), waitLeftMs(), ...
//   bool right = co_await lock.check(u"123456"_s);
//
// It starts locked when the lock is on (the "lock_enabled" preference at its first use) and
// locks again when the program comes back after an absence that lockDue() counts; turning the
// lock on in a running program does not lock it. Going away is heard only while the lock is
// on; the first moment of an absence counts, and a return without an absence never locks.
//
// Five wrong passcodes in a row make the keypad wait (lockWaitAfter); the misses and the end
// of the wait are kept in the preferences ("lock_misses", "lock_wait_until"), so a restart
// does not clear them; a right passcode does. A wait stored further ahead than the longest
// wait counts as the longest.

#include "platform/local_auth.h"
#include "platform/secure_store.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace quorel {

class AwayWatch;
class Clock;
class ClockTimer;
class PrefsStore;
class Scope;

class ScreenLock : public QObject
{
  Q_OBJECT
public:
  /// `clock`, `away` must outlive the lock; `auth` may be null (no fingerprint check).
  ScreenLock(std::shared_ptr<PrefsStore> prefs, SecureStore store, Clock& clock, AwayWatch& away,
             std::shared_ptr<LocalAuth> auth, QObject* parent = nullptr);
  ~ScreenLock() override;

  /// The process's lock, built on first use over `scope`'s preferences and secure store, the
  /// system clock, AwayWatch::instance() and fprintd.
  static ScreenLock& instance(Scope& scope);
  /// Makes `lock` the process's lock (tests; null forgets it). The caller keeps ownership.
  static void install(ScreenLock* lock);

  /// The windows are covered: locked, and the lock on.
  bool covered() const;
  /// A check of a passcode is under way.
  bool checking() const { return checking_; }
  /// Milliseconds the keypad still waits; 0 when it takes passcodes.
  qint64 waitLeftMs() const;
  /// Wrong passcodes in a row.
  int misses() const;
  /// Whether a passcode can unlock: false when no digest could be read when the lock closed
  /// (the pad then offers to sign out). True until known.
  bool digestReadable() const { return digestReadable_; }
  /// The pad offers the fingerprint: the preference is on and a reader with a finger is there.
  bool biometrics() const;
  /// Whether a fingerprint check can be made (as last asked; false until known).
  bool biometricsAvailable() const { return biometricsAvailable_; }
  /// A fingerprint check is under way.
  bool asking() const { return asking_; }
  /// The clock the lock keeps its time by.
  Clock& clock() const { return clock_; }

  /// Checks `passcode`: a right one unlocks and clears the misses, a wrong one counts a miss.
  /// False without a check while waiting or while another check runs.
  QCoro::Task<bool> check(QString passcode);
  /// Asks for the fingerprint with `reason` (once at a time, only while covered and offered);
  /// a match unlocks, anything else changes nothing.
  void askBiometrics(const QString& reason);
  /// askBiometrics() once per closing of the lock: the first window to come up covered asks,
  /// the others do not ask again.
  void askBiometricsOnce(const QString& reason);
  /// Asks the platform again whether a fingerprint check can be made.
  void refreshBiometrics();
  /// Lifts the cover of every window.
  void unlock();

  /// The preferences changed (a window's PreferencesNotifier): the cover follows the lock's
  /// switch; turning the lock off forgets a recorded absence.
  void preferencesChanged();

  /// The program went to the background / came back (AwayWatch).
  void wentAway();
  void cameBack();

signals:
  /// Anything above changed.
  void changed();

private:
  QCoro::Task<> readDigest();
  void storeMisses(int misses, qint64 waitUntilMs);
  void armWaitTimer();

  std::shared_ptr<PrefsStore> prefs_;
  SecureStore store_;
  Clock& clock_;
  std::shared_ptr<LocalAuth> auth_;
  std::unique_ptr<ClockTimer> waitTimer_;
  bool locked_ = false;
  bool checking_ = false;
  bool asking_ = false;
  bool prompted_ = false;
  bool digestReadable_ = true;
  bool biometricsAvailable_ = false;
  std::optional<qint64> awayAtMs_;
};

} // namespace quorel
