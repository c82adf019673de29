#pragma once

// The update and promotion tests' window and update settings.

#include "features/update/update_notifier.h"
#include "support/signed_in_window.h"

#include <QTemporaryDir>

namespace quorel::test {

/// Update settings that trust the loopback `server` and install into `dir`/updates.
inline UpdateSettings loopbackUpdates(const QTemporaryDir& dir, const QString& server)
{
  UpdateSettings settings;
  settings.folder = UpdateFolder(dir.filePath(QStringLiteral("updates")));
  settings.buildVersion = QStringLiteral("26.7.0");
  settings.trustedServer = server;
  settings.allowLoopback = true;
  settings.canSelfInstall = true;
  return settings;
}

/// A window of the update and promotion tests on `server`: the preferences' own language, and
/// a token that outlasts every wait of the tests.
inline FakeClock& updateWindow(Scope& scope, const QString& prefsPath, const QString& server,
                               bool signedIn = true)
{
  return SignedInWindow::prepare(scope, prefsPath, server,
                                 {.signedIn = signedIn,
                                  .language = {},
                                  .start = FakeClock::defaultStart(),
                                  .tokenSeconds = 3600 * 24 * 365});
}

} // namespace quorel::test
