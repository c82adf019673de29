#pragma once

// Preferences that belong to one account rather than to the installation: their key in the
// preferences store carries a hash of the account's server and id, so two accounts (on one
// server or on two) never read each other's settings, and the key shows neither.
//
//   prefs->set(accountPrefKey(u"drafts_folder", session), value);
//
// The key is `key` + "." + the first 16 hex digits of SHA-256 over the normalised server, a
// newline and the account's id. The same account gets the same key on every run and machine.

#include "account/session.h"

#include <QString>
#include <QStringView>

namespace quorel {

/// The store key of the per-account preference `key` of the account `accountId` on `server`
/// (a server as Session keeps it: normalised at sign-in).
QString accountPrefKey(QStringView key, const QString& server, qint64 accountId);
/// The same for the signed-in account of `session`.
QString accountPrefKey(QStringView key, const Session& session);

} // namespace quorel
