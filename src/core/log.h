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

/// Masks secret values in `text` with "***":
/// - credentials after "Bearer" and after "Authorization:" (any scheme);
/// - values of fields named access_token, refresh_token, token, password, passcode, code, otp,
///   secret or key, and of names ending in _token, _password, _passcode, _secret or _key
///   (also with '-', e.g. X-Api-Key), in any letter case, written as JSON members
///   ("password":"x", also inside escaped JSON), query or form fields (code=123&...) or
///   "name: value" / "name=value" pairs.
QString redactSecrets(QString text);

/// Logs one warning line, `areaPrefix` followed by `error`, in the quorel category. Line
/// breaks and other control characters in the error collapse to single spaces and secrets
/// are masked (see redactSecrets).
void logFailure(QStringView areaPrefix, const QString& error);

} // namespace quorel
