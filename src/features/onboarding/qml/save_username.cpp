/*
 * Changes the account's name on the server and brings the session and the user up to date with the
 * outcome. The request is skipped when the session already has the name; otherwise the reply's
 * profile goes into the session, or a refusal becomes a toast.
 */
#include "features/onboarding/qml/save_username.h"

#include "account/session_notifier.h"
#include "chat/api/account_api.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "net/api_error.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace quorel {

QString saveUsernameErrorText(const ApiError& error, const S& s)
{
  // Both refusals have status 409, so the code is tested first; the plain 409 test would otherwise
  // take reserved names too.
  if (error.status() == 409 && error.code() == u"reserved")
    return s.t(u"This ID is reserved"_s, u"این نام رزرو شده است و نمی\u200Cشود آن را برداشت"_s);
  if (error.status() == 409)
    return s.t(u"This ID is taken"_s, u"قبلاً گرفته شده است"_s);
  if (error.status() == 400)
    return s.t(u"5–32 letters, digits or _, starting with a letter"_s,
               u"۵ تا ۳۲ حرف انگلیسی، عدد یا _ و شروع با حرف"_s);
  return s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
}

QCoro::Task<bool> saveUsername(Scope& scope, QString name, QPointer<QObject> owner)
{
  const SessionNotifier& session = scope.read(sessionProvider);
  if (session.session() && session.session()->profile.username == name)
    co_return true;
  AccountApi& account = scope.read(accountApiProvider);
  // The scope may go while the request runs: only the guard is read after the wait.
  QPointer<Scope> alive(&scope);
  // Both outcomes are held here so that one liveness test covers them before the scope is read
  // again.
  std::optional<ApiError> refused;
  std::optional<Profile> profile;
  try {
    profile = co_await account.setUsername(name, owner.data());
  } catch (const ApiError& e) {
    if (e.isCancelled() || !e.isHttpError())
      throw;
    refused = e;
  }
  // With the scope gone there is no session to update, so the answer is false whatever the server
  // said.
  if (!alive || !alive->isLive())
    co_return false;
  if (refused) {
    if (owner)
      alive->read(toastsProvider)
          .show(saveUsernameErrorText(*refused, alive->read(languageProvider).s()));
    co_return false;
  }
  alive->read(sessionProvider).updateProfile(*profile);
  co_return true;
}

} // namespace quorel
