#pragma once

// The texts of the sign-in screens, in the window's language. Numbers inside them (code
// lengths, seconds, the version) are written with Persian digits in Persian; phone numbers,
// codes and the version read left to right inside Persian text (isolated).

#include "l10n/s.h"

#include <QString>

namespace quorel::login {

/// What went wrong in a sign-in step, as the error line says it.
enum class Problem
{
  None,
  NotQuorelServer,  // the typed address is not a server of this product
  Unreachable,      // the server could not be reached, or any other failure of a call
  BadNumber,        // the code request was refused for the number
  SmsFailed,        // the server could not send the SMS
  Wait,             // rate limit before any code was sent (with the seconds to wait)
  WrongCode,        // the one-time or authenticator code was refused
  WrongCredentials, // username or password refused
  SessionEnded      // not a failure of the flow: the server refused to renew the last session
};

/// The error line of `problem`; `seconds` is the wait of Problem::Wait.
QString problemText(const S& s, Problem problem, int seconds = 0);

/// "Send the SMS again in 12s", and the label of the SMS button while it counts.
QString smsAgainIn(const S& s, int seconds);
QString smsInsteadIn(const S& s, int seconds);

/// The explanation of the code steps: `totp`, else a code of `length` digits sent to the app
/// (`viaApp`) or by SMS to `number` (as shown, e.g. "+98 912 345 6789").
QString codeExplanation(const S& s, bool totp, bool viaApp, int length, const QString& number);

/// "App version: 1.2.3" under every step.
QString versionLine(const S& s, const QString& version);

/// "Test code (no SMS on this server): 12345", the code sent back by a server without SMS.
QString testCodeLine(const S& s, const QString& code);

/// "Invite code: ABC12", the stored invite code on its button.
QString inviteCodeLabel(const S& s, const QString& code);

} // namespace quorel::login
