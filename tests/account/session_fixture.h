#pragma once

// Shared pieces of the session tests: the credential-store service of this run, child
// processes, and a notifier wired to a loopback server.

#include "account/session.h"
#include "account/session_notifier.h"
#include "base/clock.h"
#include "base/prefs_store.h"
#include "platform/secure_store.h"
#include "test_server.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace quorel::test {

/// Items of this test run live under their own service name, so that parallel runs and the
/// user's own items are never touched.
QString testService();

/// Runs this test binary again as a child in `mode` (see runChild in tst_session.cpp); its
/// standard output. Without the keyring the child has no session bus at all.
QString child(const QString& mode, const QString& prefsPath, bool withKeyring = true);

/// A signed-in session on `server`: tokens a1/r1, expiring `expiresInSeconds` after `now`.
Session sessionOn(const QString& server, const QDateTime& now, int expiresInSeconds = 3600,
                  const QString& access = QStringLiteral("a1"),
                  const QString& refresh = QStringLiteral("r1"));

/// A notifier over a fresh preferences file, this run's credential store and a FakeClock. The
/// store is the session's keyring unless `backend` stands in for it.
struct NotifierFixture
{
  explicit NotifierFixture(std::optional<Session> initial = std::nullopt,
                           std::shared_ptr<CredentialBackend> backend = nullptr);
  ~NotifierFixture();

  QTemporaryDir dir;
  std::shared_ptr<PrefsStore> prefs;
  SecureStore store;
  FakeClock clock;
  std::unique_ptr<SessionNotifier> notifier;

  /// The stored session as it is now (none on any failure).
  std::optional<Session> stored();
  /// Waits until the stored session equals `expected`.
  bool waitStored(const std::optional<Session>& expected, int timeoutMs = 5000);
};

} // namespace quorel::test

int runSignInTests(int argc, char** argv);
int runRefreshTests(int argc, char** argv);
int runKeyringTests(int argc, char** argv);
