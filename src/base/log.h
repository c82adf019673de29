#pragma once

// Logging. Everything the application logs goes to the "quorel" category:
//
//   qCInfo(lcQuorel) << "sync resumed after" << gapMs << "ms";
//
// Failures are logged as one line through logFailure(), which also masks secrets:
//
//   logFailure(u"push registration failed: ", error.message);
//   // quorel: push registration failed: timeout
//
// Nothing that may hold a token, password or code is ever logged without passing through
// redactSecrets().

#include <QLoggingCategory>
#include <QString>
#include <QStringView>

namespace quorel {

Q_DECLARE_LOGGING_CATEGORY(lcQuorel)

/// Masks secret values in `text` with "***", wherever they travel:
/// - fields whose name says secret, in snake, kebab or camel case: names ending in token,
///   password, passcode, secret, key, ticket, cookie, otp or totp (access_token, refreshToken,
///   sip_password, X-Api-Key, api_key, sms_token, invite_key); "pin" and current/old/new pins;
///   one-time codes ("code", dev_code, otp_code, ...; not status_code or referral_code);
///   "invite". As JSON members (string, number or array values, also inside escaped JSON),
///   query and form fields (code=1&..., codes[]=1), "name: value" pairs and Qt's debug form of
///   a variant map. A JSON string under a bare "code" that reads like an error code
///   ("rate_limited") is kept;
/// - Authorization credentials (any scheme), Bearer tokens, Cookie and Set-Cookie values;
/// - JWT-shaped tokens anywhere, invite keys in links (/invite/<key>, /+<key>) and passwords
///   in URLs (scheme://user:password@host).
QString redactSecrets(QString text);

/// Logs one warning line, `areaPrefix` followed by `error`, in the quorel category. Line
/// breaks and other control characters in the error collapse to single spaces and secrets
/// are masked (see redactSecrets).
void logFailure(QStringView areaPrefix, const QString& error);

} // namespace quorel
