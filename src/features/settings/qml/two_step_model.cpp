/*
 * Reads whether the account's second factor is on, then switches it through a setup and a
 * six-digit code. Requests go through the base class's run(), with one lane for the read and
 * another shared by setup and codes. Two fields carry the state: enabled_ stays empty until a read
 * succeeds, and a non-empty secret_ means a setup is in progress. attach() must come first, as the
 * API, the toasts and the language are found through the scope.
 */
#include "features/settings/qml/two_step_model.h"

#include "chat/api/account_api.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "net/api_error.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

enum TwoStepLane
{
  kTwoStepReadLane = 0,
  kTwoStepActionLane = 1,
};

// Takes ASCII digits only, so Persian or Arabic digits are refused. An empty text passes; submit()
// checks the length before calling this.
bool allDigits(const QString& code)
{
  for (const QChar c : code) {
    if (c < u'0' || c > u'9')
      return false;
  }
  return true;
}

} // namespace

TwoStepModel::TwoStepModel(QObject* parent)
    : ScreenModel(parent)
{}

void TwoStepModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  load();
}

void TwoStepModel::toast(const QString& en, const QString& fa)
{
  const S* s = language();
  if (Toasts* toasts = scope_.read(toastsProvider); toasts && s)
    toasts->show(s->t(en, fa));
}

void TwoStepModel::load()
{
  AccountApi* account = scope_.read(accountApiProvider);
  // Once a read has succeeded, further calls do nothing. After a failed one enabled_ is still
  // empty, so the call goes through and serves as the retry.
  if (!account || loaded())
    return;
  readFailed_ = false;
  run([account, owner = QPointer<QObject>(this)] { return account->account(owner); },
      [this](const QJsonObject& record) {
        // Only a JSON true is on.
        const QJsonValue on = record.value("totp_enabled"_L1);
        // A missing or non-boolean member stores false rather than leaving enabled_ empty, so the
        // page still counts as loaded.
        enabled_ = on.isBool() && on.toBool();
      },
      {.busy = false,
       .failed = [this](const std::exception&) { readFailed_ = true; },
       .lane = kTwoStepReadLane});
}

void TwoStepModel::turnOn()
{
  AccountApi* account = scope_.read(accountApiProvider);
  // The settingUp() test keeps a second press from replacing a key the user may already have
  // scanned.
  if (!account || busy() || !loaded() || enabled() || settingUp())
    return;
  run([account, owner = QPointer<QObject>(this)] { return account->totpSetup(owner); },
      [this](const TotpSetup& setup) {
        // An empty key can't be stored as a setup, because settingUp() is read from secret_
        // itself; it is reported like a failed request.
        if (setup.secret.isEmpty()) {
          toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
          return;
        }
        secret_ = setup.secret;
        uri_ = setup.uri;
      },
      {.failed =
           [this](const std::exception&) { toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s); },
       .lane = kTwoStepActionLane});
}

void TwoStepModel::submit(const QString& code)
{
  AccountApi* account = scope_.read(accountApiProvider);
  if (!account || busy() || !loaded() || code.size() != kCodeLength || !allDigits(code))
    return;
  // Fixed before the request, so the answer stores the state that was asked for: from off, target
  // is true and totpEnable is called.
  const bool target = !enabled();
  run(
      [account, code, target, owner = QPointer<QObject>(this)] {
        return target ? account->totpEnable(code, owner) : account->totpDisable(code, owner);
      },
      [this, target] {
        enabled_ = target;
        // Emptying the key is what ends the setup, as settingUp() turns false with it.
        secret_.clear();
        uri_.clear();
        emit codeCleared();
        if (target)
          toast(u"Two-step verification is on"_s,
                u"تأیید دومرحله‌ای روشن شد"_s);
        else
          toast(u"Two-step verification is off"_s,
                u"تأیید دومرحله‌ای خاموش شد"_s);
      },
      {.failed =
           [this](const std::exception& e) {
             // The key and enabled_ are left alone, so another code can be tried in the same
             // setup.
             emit codeCleared();
             // A refusal from the server is a wrong code; no answer at all is something else.
             const auto* api = dynamic_cast<const ApiError*>(&e);
             if (api && api->kind() == ApiError::Kind::BadResponse)
               toast(u"The code is not right"_s, u"کد درست نیست"_s);
             else
               toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
           },
       .lane = kTwoStepActionLane});
}

void TwoStepModel::copySecret()
{
  if (secret_.isEmpty())
    return;
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(secret_);
  toast(u"Copied to clipboard"_s, u"کپی شد"_s);
}

} // namespace quorel
