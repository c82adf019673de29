#pragma once

// What a screen says when a server call failed, for the failures every screen shares:
//
//   catch (const ApiError& e) {
//     if (e.status() == 409)
//       return s.t(u"This ID is taken"_s, ...);   // the screen's own cases first
//     return errorText(e, s);                     // then the shared ones
//   }
//
// No connection, a time-out, an answer that could not be read, 403, 404, 429 (with the wait
// when the server gave one) and 5xx have a text of their own; everything else (other statuses,
// a cancelled call) is "Something went wrong".

#include "l10n/s.h"
#include "net/api_error.h"

#include <QString>

namespace quorel {

QString errorText(const ApiError& error, const S& s);
/// "Something went wrong", the text of every failure without a text of its own.
QString somethingWentWrong(const S& s);

} // namespace quorel
