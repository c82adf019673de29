#pragma once

// Storing the account's @ID, as the settings' username page and the first-run setup both do.
//
//   if (co_await saveUsername(scope, name, owner)) ...   // the name is the account's now
//
// The account's own name is not sent again. A refusal of the server is said in a toast (while
// `owner` is alive): a reserved name, a taken one (409), a name of the wrong form (400), else
// "Something went wrong"; the answer is false then. A cancelled call and a reply that is no
// profile are thrown to the caller.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

namespace quorel {

class ApiError;
class S;
class Scope;

/// The toast of a refused save.
QString saveUsernameErrorText(const ApiError& error, const S& s);

/// `name` is trimmed by the caller. The session takes the profile the server answers with.
QCoro::Task<bool> saveUsername(Scope& scope, QString name, QPointer<QObject> owner);

} // namespace quorel
