/*
 * Runs a fingerprint check as a chain of asynchronous D-Bus calls to fprintd, written as
 * coroutines. ask() finds the default device, claims it, starts verification and then sleeps until
 * verifyDone is emitted, either by verifyStatus() from fprintd's signal or by cancel(). finish()
 * hands the device back in the background, and released tells a later ask() that it may go on. A
 * non-empty device_ marks a check in progress; claimed_ and verifying_ record how far it got, so
 * that finish() undoes just those steps.
 */
#include "platform/local_auth_fprintd.h"

#include <QCoro/QCoroSignal>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

#include <utility>

#include <optional>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

const auto kFprintService = QStringLiteral("net.reactivated.Fprint");
const auto kFprintManagerPath = QStringLiteral("/net/reactivated/Fprint/Manager");
const auto kFprintManager = QStringLiteral("net.reactivated.Fprint.Manager");
const auto kFprintDevice = QStringLiteral("net.reactivated.Fprint.Device");

// fprintd's arguments: the user (empty: the caller's own), the finger to match.
QVariantList fprintCallerUser()
{
  return {QVariant(QString())};
}
QVariantList fprintAnyFinger()
{
  return {QVariant(u"any"_s)};
}

} // namespace

FprintdAuth::FprintdAuth(QDBusConnection bus)
    : bus_(std::move(bus))
{}

QCoro::Task<bool> FprintdAuth::available()
{
  // The object may be destroyed while a call is pending, so this guard is looked at after each
  // co_await, before a member is touched again.
  QPointer<FprintdAuth> self(this);
  const std::optional<QString> device = co_await defaultDevice();
  if (!self || !device)
    co_return false;
  const std::optional<QDBusMessage> fingers =
      co_await call(*device, u"ListEnrolledFingers"_s, fprintCallerUser());
  if (!self || !fingers || fingers->arguments().isEmpty())
    co_return false;
  co_return !fingers->arguments().constFirst().toStringList().isEmpty();
}

QCoro::Task<bool> FprintdAuth::ask(QString reason)
{
  Q_UNUSED(reason) // fprintd has no prompt of its own to show it in
  if (!device_.isEmpty())
    co_return false;
  QPointer<FprintdAuth> self(this);
  // The device of the check before is still being let go: claiming it now would be refused.
  if (releasing_) {
    co_await qCoro(this, &FprintdAuth::released);
    if (!self)
      co_return false;
  }
  const std::optional<QString> device = co_await defaultDevice();
  // device_ is tested again because another ask() may have taken the device during the awaits
  // above, when both had already passed the first test.
  if (!self || !device || !device_.isEmpty())
    co_return false;
  device_ = *device;
  // Comes before Claim and VerifyStart; if it fails neither is sent, since no result could arrive.
  const bool heard = bus_.connect(kFprintService, device_, kFprintDevice, u"VerifyStatus"_s, this,
                                  SLOT(verifyStatus(QString, bool)));
  bool matched = false;
  if (heard && co_await call(device_, u"Claim"_s, fprintCallerUser())) {
    if (!self)
      co_return false;
    claimed_ = true;
    if (co_await call(device_, u"VerifyStart"_s, fprintAnyFinger())) {
      if (!self)
        co_return false;
      verifying_ = true;
      const std::optional<bool> outcome = co_await qCoro(this, &FprintdAuth::verifyDone);
      if (!self)
        co_return false;
      matched = outcome.value_or(false);
    }
  }
  // Reached after a refused step too, so a failed Claim still clears device_ and the next ask()
  // can start.
  if (self)
    finish();
  co_return matched;
}

void FprintdAuth::cancel()
{
  if (device_.isEmpty())
    return;
  emit verifyDone(false);
}

void FprintdAuth::verifyStatus(const QString& result, bool done)
{
  if (!verifying_)
    return;
  // A match ends the check whatever `done` says; another result ends it only when done. For
  // example "verify-retry-scan" with done false emits nothing, and ask() keeps waiting.
  if (result == u"verify-match")
    emit verifyDone(true);
  else if (done)
    emit verifyDone(false);
}

QCoro::Task<std::optional<QString>> FprintdAuth::defaultDevice()
{
  const std::optional<QDBusMessage> reply =
      co_await callOn(kFprintManagerPath, kFprintManager, u"GetDefaultDevice"_s, QVariantList());
  if (!reply || reply->arguments().isEmpty())
    co_return std::nullopt;
  const QDBusObjectPath path = qvariant_cast<QDBusObjectPath>(reply->arguments().constFirst());
  // The root path names no device, so it is treated like an empty one.
  if (path.path().isEmpty() || path.path() == u"/")
    co_return std::nullopt;
  co_return path.path();
}

QCoro::Task<std::optional<QDBusMessage>> FprintdAuth::call(QString path, QString method,
                                                           QVariantList args)
{
  return callOn(std::move(path), kFprintDevice, std::move(method), std::move(args));
}

QCoro::Task<std::optional<QDBusMessage>> FprintdAuth::callOn(QString path, QString interface,
                                                             QString method, QVariantList args)
{
  QDBusMessage message = QDBusMessage::createMethodCall(kFprintService, path, interface, method);
  message.setArguments(args);
  QDBusPendingCallWatcher watcher(bus_.asyncCall(message));
  co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
  // An error reply, such as a refusal, has another message type and becomes nullopt.
  const QDBusMessage reply = watcher.reply();
  if (reply.type() != QDBusMessage::ReplyMessage)
    co_return std::nullopt;
  co_return reply;
}

// Stops the check and lets go of the device, one after the other (fprintd refuses a release
// while a check is still stopping); the caller does not wait for it.
void FprintdAuth::finish()
{
  // The members are cleared before anything is sent, and the locals carry the old state into the
  // background part.
  const QString device = std::exchange(device_, QString());
  bus_.disconnect(kFprintService, device, kFprintDevice, u"VerifyStatus"_s, this,
                  SLOT(verifyStatus(QString, bool)));
  const bool verifying = std::exchange(verifying_, false);
  const bool claimed = std::exchange(claimed_, false);
  releasing_ = true;
  // The lambda captures nothing and takes its state as parameters, which are copied into the
  // coroutine frame; captures would die with the temporary lambda at the first suspension. Bus and
  // path are copies too, so stop and release are still sent if the object is destroyed meanwhile.
  [](QPointer<FprintdAuth> self, QDBusConnection bus, QString device, bool verifying,
     bool claimed) -> QCoro::Task<> {
    const auto send = [&bus, &device](const QString& method) {
      return bus.asyncCall(
          QDBusMessage::createMethodCall(kFprintService, device, kFprintDevice, method));
    };
    if (verifying) {
      QDBusPendingCallWatcher stopping(send(u"VerifyStop"_s));
      co_await qCoro(&stopping, &QDBusPendingCallWatcher::finished);
    }
    if (claimed) {
      QDBusPendingCallWatcher releasing(send(u"Release"_s));
      co_await qCoro(&releasing, &QDBusPendingCallWatcher::finished);
    }
    if (self) {
      self->releasing_ = false;
      emit self->released();
    }
  }(QPointer(this), bus_, device, verifying, claimed);
}

std::shared_ptr<LocalAuth> fprintdAuth()
{
  return fprintdAuth(QDBusConnection::systemBus());
}

std::shared_ptr<LocalAuth> fprintdAuth(const QDBusConnection& bus)
{
  return std::make_shared<FprintdAuth>(bus);
}

} // namespace quorel
