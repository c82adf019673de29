/*
 * Holds the three fields of the password form and sends the change. submit() checks the new
 * password locally, sends the old and the new one, then either reports success and emits done() or
 * explains the failure in a toast.
 */
#include "features/settings/qml/change_password_model.h"

#include "base/log.h"
#include "chat/api/account_api.h"
#include "features/settings/account_rules.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "net/api_error.h"

using namespace Qt::StringLiterals;

namespace quorel {

ChangePasswordModel::ChangePasswordModel(QObject* parent)
    : ScreenModel(parent)
{}

// An unchanged value emits nothing, so a field bound both ways does not loop.
void ChangePasswordModel::setCurrent(const QString& v)
{
  if (v == current_)
    return;
  current_ = v;
  emit changed();
}

void ChangePasswordModel::setNext(const QString& v)
{
  if (v == next_)
    return;
  next_ = v;
  emit changed();
}

void ChangePasswordModel::setRepeated(const QString& v)
{
  if (v == repeated_)
    return;
  repeated_ = v;
  emit changed();
}

void ChangePasswordModel::toast(const QString& text)
{
  if (Toasts* toasts = scope_.read(toastsProvider))
    toasts->show(text);
}

void ChangePasswordModel::submit()
{
  const S* s = language();
  AccountApi* account = scope_.read(accountApiProvider);
  if (!s || !account || busy())
    return;
  // A problem found here ends the attempt before a request is made.
  if (const std::optional<QString> problem = settings::passwordProblem(next_, repeated_, *s)) {
    toast(*problem);
    return;
  }
  // Both values are copied, so typing during the request does not alter what is sent.
  run([account, old = current_, next = next_,
       owner = QPointer<QObject>(this)] { return account->changePassword(old, next, owner); },
      [this] {
        if (const S* now = language())
          toast(now->t(u"Password changed"_s, u"رمز عبور تغییر کرد"_s));
        // Emitted last, because the page may close on it, and even when there is no language for
        // the toast.
        emit done();
      },
      {.failed = [this](const std::exception& e) {
        // Null for an exception other than ApiError; its what() is logged then and the general
        // message shown.
        const auto* api = dynamic_cast<const ApiError*>(&e);
        // What the server said, never what was typed.
        logFailure(u"password change: "_s, api ? api->describe() : QString::fromUtf8(e.what()));
        const S* now = language();
        if (!now)
          return;
        if (api && api->status() == 403)
          toast(now->t(u"The current password is wrong"_s, u"رمز فعلی اشتباه است"_s));
        else
          toast(now->t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
      }});
}

} // namespace quorel
