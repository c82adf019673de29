/*
 * Changes the stored digest first and the preferences second, so a failure in between leaves the
 * lock preferences as they were. Both coroutines recheck the notifier after suspending, because it
 * can be destroyed while they wait.
 */
#include "features/screenlock/lock_switch.h"

#include "base/preferences.h"
#include "features/screenlock/passcode_digest.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace quorel {

QCoro::Task<bool> turnLockOn(SecureStore store, QPointer<PreferencesNotifier> prefs,
                             QString passcode)
{
  // The digest is slow on purpose: made on a worker, not on the UI thread.
  QFuture<QString> digesting =
      QtConcurrent::run([passcode = std::move(passcode)] { return passcodeDigest(passcode); });
  const QString digest = co_await digesting;
  // An empty digest means the passcode was refused or no salt or key could be made; nothing is
  // written then.
  if (digest.isEmpty() || !prefs)
    co_return false;
  try {
    co_await store.write(kScreenLockKey, digest);
  } catch (const SecureStoreError&) {
    co_return false;
  }
  if (!prefs)
    co_return false;
  prefs->patch([](Preferences p) {
    p.lockEnabled = true;
    return p;
  });
  co_return true;
}

QCoro::Task<bool> turnLockOff(SecureStore store, QPointer<PreferencesNotifier> prefs)
{
  co_await store.remove(kScreenLockKey);
  if (!prefs)
    co_return false;
  prefs->patch([](Preferences p) {
    p.lockEnabled = false;
    p.lockBiometrics = false;
    return p;
  });
  co_return true;
}

} // namespace quorel
