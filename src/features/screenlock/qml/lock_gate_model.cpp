#include "features/screenlock/qml/lock_gate_model.h"

#include "account/session_notifier.h"
#include "base/preferences.h"
#include "features/screenlock/passcode_pad.h"
#include "features/screenlock/screen_lock.h"
#include "l10n/s.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorel {

LockGateModel::LockGateModel(QObject* parent)
    : ScreenModel(parent)
    , pad_(new PasscodePad(this))
{
  pad_->setMode(PasscodePad::Mode::Unlock);
}

LockGateModel::~LockGateModel() = default;

void LockGateModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  lock_ = &ScreenLock::instance(scope);
  pad_->setLock(lock_);
  connect(lock_.data(), &ScreenLock::changed, this, &LockGateModel::lockChanged);
  // The lock follows the switch of whichever window changed it. It reads the stored
  // preferences, which the notifier writes only after it has told of the change: queued.
  connect(&scope.read(preferencesProvider), &PreferencesNotifier::changed, lock_.data(),
          &ScreenLock::preferencesChanged, Qt::QueuedConnection);
  lockChanged();
}

bool LockGateModel::covered() const
{
  return lock_ && lock_->covered();
}

bool LockGateModel::biometrics() const
{
  return lock_ && lock_->biometrics();
}

bool LockGateModel::escapable() const
{
  return covered() && !lock_->digestReadable();
}

void LockGateModel::askBiometrics()
{
  const S* s = language();
  if (!lock_ || !s)
    return;
  lock_->askBiometrics(s->t(u"Unlock"_s, u"باز کردن"_s));
}

void LockGateModel::signOut()
{
  if (!escapable())
    return;
  SessionNotifier* session = scope_.read(sessionProvider);
  PreferencesNotifier* prefs = scope_.read(preferencesProvider);
  if (!session || !prefs)
    return;
  run([session = QPointer(session)] { return session->logout(); },
      [this] {
        if (PreferencesNotifier* prefs = scope_.read(preferencesProvider))
          prefs->patch([](Preferences p) {
            p.lockEnabled = false;
            p.lockBiometrics = false;
            return p;
          });
        if (lock_)
          lock_->unlock();
      });
}

void LockGateModel::lockChanged()
{
  const bool now = covered();
  if (now != wasCovered_) {
    wasCovered_ = now;
    pad_->reset();
  }
  // The fingerprint is asked for by itself once the cover is up and a reader is known.
  if (now && lock_->biometrics())
    if (const S* s = language())
      lock_->askBiometricsOnce(s->t(u"Unlock"_s, u"باز کردن"_s));
  emit changed();
}

} // namespace quorel
