/*
 * Answers the security page's rows from three live sources, the stored preferences, the session
 * and the screen lock, and writes choices back to the preferences. No copy of a setting is kept
 * here: the getters read the source on each call, so attach() has only to pass the sources'
 * changes on as changed(). Plain choices go through patch(), while the lock's own switch runs as
 * an asynchronous task in runSwitch(), with switching_ holding off a second one until it ends.
 */
#include "features/settings/qml/security_page_model.h"

#include "account/session_notifier.h"
#include "base/preferences.h"
#include "features/screenlock/lock_switch.h"
#include "features/screenlock/screen_lock.h"
#include "platform/secure_store.h"

#include <QPointer>

namespace quorel {

SecurityPageModel::SecurityPageModel(QObject* parent)
    : ScreenModel(parent)
{}

void SecurityPageModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(preferencesProvider), &PreferencesNotifier::changed, this,
          &SecurityPageModel::changed);
  connect(&scope.read(sessionProvider), &SessionNotifier::changed, this,
          &SecurityPageModel::changed);
  ScreenLock& lock = ScreenLock::instance(scope);
  connect(&lock, &ScreenLock::changed, this, &SecurityPageModel::changed);
  // The lock reads the stored preferences, written after the notifier has told: queued.
  connect(&scope.read(preferencesProvider), &PreferencesNotifier::changed, &lock,
          &ScreenLock::preferencesChanged, Qt::QueuedConnection);
  // Comes after the connections above, so a change this refresh reports reaches the page.
  lock.refreshBiometrics();
  emit changed();
}

bool SecurityPageModel::passwordShown() const
{
  const SessionNotifier* session = scope_.read(sessionProvider);
  return session && session->session() && session->session()->profile.phone.isEmpty();
}

namespace {

// Without a notifier a default Preferences stands in, so the getters need no null check of their
// own.
Preferences securityPrefsOf(const PreferencesNotifier* prefs)
{
  return prefs ? prefs->state() : Preferences();
}

} // namespace

bool SecurityPageModel::lockEnabled() const
{
  return securityPrefsOf(scope_.read(preferencesProvider)).lockEnabled;
}

bool SecurityPageModel::lockBiometrics() const
{
  return securityPrefsOf(scope_.read(preferencesProvider)).lockBiometrics;
}

bool SecurityPageModel::biometricsAvailable() const
{
  Scope* scope = scope_.get();
  return scope && ScreenLock::instance(*scope).biometricsAvailable();
}

int SecurityPageModel::lockAfter() const
{
  return securityPrefsOf(scope_.read(preferencesProvider)).lockAfterMinutes;
}

QVariantList SecurityPageModel::lockAfterChoices() const
{
  return {0, 1, 5, 15, 60};
}

bool SecurityPageModel::analytics() const
{
  return securityPrefsOf(scope_.read(preferencesProvider)).analytics;
}

bool SecurityPageModel::crashReports() const
{
  return securityPrefsOf(scope_.read(preferencesProvider)).crashReports;
}

void SecurityPageModel::turnOn(const QString& passcode)
{
  const SecureStore* store = scope_.read(secureStoreProvider);
  PreferencesNotifier* prefs = scope_.read(preferencesProvider);
  // A passcode that arrives during a switch, or when the lock is already on, is dropped: it does
  // not replace the one in use.
  if (!store || !prefs || switching_ || lockEnabled())
    return;
  runSwitch(turnLockOn(*store, prefs, passcode));
}

void SecurityPageModel::turnOff()
{
  const SecureStore* store = scope_.read(secureStoreProvider);
  PreferencesNotifier* prefs = scope_.read(preferencesProvider);
  if (!store || !prefs || switching_)
    return;
  runSwitch(turnLockOff(*store, prefs));
}

void SecurityPageModel::runSwitch(QCoro::Task<bool> task)
{
  switching_ = true;
  emit changed();
  // The closure is a temporary, so it captures nothing: the page and the task are parameters,
  // which the coroutine keeps in its own frame across the await. The task's bool is not used, as
  // the rows reread the preferences and show a refusal by themselves.
  [](QPointer<SecurityPageModel> self, QCoro::Task<bool> task) -> QCoro::Task<> {
    co_await std::move(task);
    // The page may close while the digest is made or stored; the task still runs to its end, and
    // only the model is left alone.
    if (!self)
      co_return;
    self->switching_ = false;
    // The lock follows its switch in every window.
    if (Scope* scope = self->scope_.get())
      ScreenLock::instance(*scope).preferencesChanged();
    emit self->changed();
  }(QPointer(this), std::move(task));
}

template <class Change> void SecurityPageModel::patch(Change change)
{
  if (PreferencesNotifier* prefs = scope_.read(preferencesProvider))
    prefs->patch([&change](Preferences p) {
      // `change` is held by reference, so it has to run before this function returns.
      change(p);
      return p;
    });
}

void SecurityPageModel::chooseBiometrics(bool on)
{
  // Turning off is accepted even when the reader has gone; only turning on needs one.
  if (on && !biometricsAvailable())
    return;
  patch([on](Preferences& p) { p.lockBiometrics = on; });
}

void SecurityPageModel::chooseLockAfter(int minutes)
{
  // Only a listed value is stored: 15 passes, 10 leaves the preference as it was.
  if (!lockAfterChoices().contains(minutes))
    return;
  patch([minutes](Preferences& p) { p.lockAfterMinutes = minutes; });
}

void SecurityPageModel::chooseAnalytics(bool on)
{
  patch([on](Preferences& p) { p.analytics = on; });
}

void SecurityPageModel::chooseCrashReports(bool on)
{
  patch([on](Preferences& p) { p.crashReports = on; });
}

} // namespace quorel
