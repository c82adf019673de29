#pragma once

// The desktop's check that the person at the keyboard is the user: a fingerprint read by
// fprintd on the system bus. The screen lock offers it beside its passcode.
//
//   std::shared_ptr<LocalAuth> auth = fprintdAuth();
//   if (co_await auth->available())            // a reader with an enrolled finger
//     bool me = co_await auth->ask(u"Unlock"_s);
//
// fprintd: the manager's default device, the user's enrolled fingers, then for a check: claim
// the device, VerifyStart("any"), wait for a VerifyStatus that is done, stop and release. A
// check that is not done (the finger slipped) keeps waiting for the next touch. No reader, no
// enrolled finger, a refusal or an odd reply is "not available" or "not confirmed", never an
// error. fprintd shows no text of its own, so the reason is for a prompt of the program's.

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

class QDBusConnection;

namespace quorel {

class LocalAuth
{
public:
  virtual ~LocalAuth() = default;
  /// Whether a check can be made now (a reader and something enrolled on it).
  virtual QCoro::Task<bool> available() = 0;
  /// Asks the user to confirm themselves for `reason`; true only when they did. One check at a
  /// time: a second ask while one runs answers false at once.
  virtual QCoro::Task<bool> ask(QString reason) = 0;
  /// Ends a check under way (its ask answers false) and lets go of the device.
  virtual void cancel() = 0;
};

/// fprintd on the system bus.
std::shared_ptr<LocalAuth> fprintdAuth();
/// fprintd on `bus` (a test's bus of its own).
std::shared_ptr<LocalAuth> fprintdAuth(const QDBusConnection& bus);

} // namespace quorel
