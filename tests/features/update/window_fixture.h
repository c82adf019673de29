#pragma once

// A window scope for the update and promotion tests: preferences in `dir`, this run's
// credential-store service, a FakeClock and, when asked, a session on the loopback server
// whose token outlasts every wait of the tests.

#include "account/session_notifier.h"
#include "base/clock.h"
#include "base/prefs_store.h"
#include "base/scope.h"
#include "features/update/update_notifier.h"
#include "platform/secure_store.h"

#include <QTemporaryDir>

namespace quorel::test {

inline FakeClock& windowScope(Scope& scope, const QString& prefsPath, const QString& server,
                              bool signedIn = true)
{
  if (!scope.has(sharedPrefsProvider))
    scope.override(sharedPrefsProvider, std::make_unique<SharedPrefs>(PrefsStore::open(prefsPath)));
  auto prefs = scope.read(sharedPrefsProvider).store;
  scope.override(secureStoreProvider,
                 std::make_unique<SecureStore>(prefs, QStringLiteral("quorel-test-update")));
  FakeClock& clock = scope.override(clockProvider, std::make_unique<FakeClock>());
  if (signedIn) {
    Session s;
    s.server = server;
    s.info.url = server;
    s.info.name = QStringLiteral("Test");
    s.profile.id = 42;
    s.accessToken = QStringLiteral("a1");
    s.refreshToken = QStringLiteral("r1");
    s.expiresAt = clock.now().addSecs(3600 * 24 * 365);
    scope.override(initialSessionProvider, std::make_unique<std::optional<Session>>(s));
  }
  return clock;
}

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

} // namespace quorel::test
