#pragma once

// Turning the screen lock on and off from the security page:
//
//   bool on = co_await turnLockOn(store, prefs, passcode);   // digest first, then the switch
//   bool off = co_await turnLockOff(store, prefs);
//
// On writes the passcode's digest under "screen_lock_hash" and only then sets `lockEnabled`;
// when the credential store does not take it nothing changes (and nothing says so: the switch
// simply stays off). Off deletes the digest and then sets `lockEnabled` and `lockBiometrics`
// off in one change; "Lock after" keeps its value. Each answers whether it changed the
// preferences; a notifier gone by then is left alone.

#include "platform/secure_store.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

namespace quorel {

class PreferencesNotifier;

QCoro::Task<bool> turnLockOn(SecureStore store, QPointer<PreferencesNotifier> prefs,
                             QString passcode);
QCoro::Task<bool> turnLockOff(SecureStore store, QPointer<PreferencesNotifier> prefs);

} // namespace quorel
