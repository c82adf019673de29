#pragma once

// A window's scope signed in to the loopback server (or signed out): preferences in a
// temporary folder, a FakeClock, and a session whose profile is `me`. The account's
// repository is built on its first read, as in a window.
//
//   AccountScope w(42);
//   ChatRepository* repo = w.scope.read(repositoryProvider).get();

#include "account/session_notifier.h"
#include "base/clock.h"
#include "base/preferences.h"
#include "base/prefs_store.h"
#include "platform/secure_store.h"
#include "store/app_db.h"
#include "store/db_internal.h"
#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace quorel::test {

/// Deletes the account databases of every account on `server` from the accounts folder.
/// They are named by server address and account, and the loopback server's port comes back
/// in later runs: a file left behind would hand a new test the cache of an old one.
inline void removeAccountDatabases(const QUrl& server)
{
  Session s;
  s.server = server.toString(QUrl::StripTrailingSlash);
  QString prefix = s.databaseName(); // "quorel_<server>_0"
  prefix.chop(1);
  QDir docs(db::AppDb::accountsFolder());
  const QStringList files = docs.entryList({prefix + QLatin1Char('*')}, QDir::Files);
  for (const QString& file : files)
    docs.remove(file);
}

struct AccountScope
{
  explicit AccountScope(qint64 me, bool signedIn = true)
      : world(server, me)
  {
    if (!server.listen())
      qFatal("the loopback server cannot listen");
    removeAccountDatabases(server.baseUrl());
    auto prefs = PrefsStore::open(dir.filePath(QStringLiteral("preferences.json")));
    scope.override(sharedPrefsProvider, std::make_unique<SharedPrefs>(prefs));
    clock = &scope.override(clockProvider,
                            std::make_unique<FakeClock>(QDateTime::currentDateTimeUtc()));
    std::optional<Session> session;
    if (signedIn)
      session = sessionFor(me);
    scope.override(
        sessionProvider,
        std::make_unique<SessionNotifier>(
            session, prefs, SecureStore(prefs, QStringLiteral("quorel-test-account")), *clock));
  }
  ~AccountScope()
  {
    scope.dispose();
    db::detail::waitForAbandonedWorkers(10'000);
    removeAccountDatabases(server.baseUrl());
  }

  Session sessionFor(qint64 id) const
  {
    Session s;
    s.server = server.baseUrl().toString(QUrl::StripTrailingSlash);
    s.info.url = s.server;
    s.profile.id = id;
    s.profile.username = QStringLiteral("sara");
    s.accessToken = QStringLiteral("a1");
    s.refreshToken = QStringLiteral("r1");
    s.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600);
    return s;
  }

  bool waitUntil(const std::function<bool()>& condition)
  {
    return server.waitUntil(condition, 5000);
  }

  QTemporaryDir dir;
  TestServer server;
  ChatWorld world;
  Scope scope;
  FakeClock* clock = nullptr;
};

} // namespace quorel::test
