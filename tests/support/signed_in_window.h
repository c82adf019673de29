#pragma once

// A window's scope signed in to the loopback test server (or signed out), as the application
// makes it: preferences in a temporary folder, a FakeClock, this run's own credential-store
// service and the session the window starts with. The account's client and repository are
// made on their first read, as in a window.
//
//   SignedInWindow w;                                  // signed in as kMe, English
//   SignedInWindow w({.signedIn = false, .language = u"fa"_s});
//   ChatRepository* repo = w.repo();
//
// `openers` adds what the screens that open things need: the server answers /me, saved
// messages are room 1, the toast host is on screen and mini-app launches reach `launches`.
// A scope made elsewhere (a view-shot harness) is set up with prepare().

#include "account/session_notifier.h"
#include "base/clock.h"
#include "base/preferences.h"
#include "base/prefs_store.h"
#include "base/scope.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "platform/secure_store.h"
#include "shell/windows/windows_io.h"
#include "store/app_db.h"
#include "store/db_internal.h"
#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QDateTime>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace quorel::test {

/// Deletes the account databases of every account on `server` from the accounts folder.
/// They are named by server address and account, and the loopback server's port comes back
/// in later runs: a file left behind would hand a new test the cache of an old one.
void removeAccountDatabases(const QUrl& server);

/// Items of this test run in the credential store live under their own service name, so that
/// parallel runs and the user's own items are never touched.
QString windowStoreService();

/// How a SignedInWindow starts.
struct WindowOptions
{
  static constexpr qint64 kMe = 42;

  /// Signed in as `me`; signed out when false.
  bool signedIn = true;
  qint64 me = kMe;
  /// The window's language; "" leaves the preferences' own.
  QString language = QStringLiteral("en");
  /// The wall clock's start: now when null.
  QDateTime start = {};
  /// How long the session's access token lasts from `start`.
  qint64 tokenSeconds = 3600;
  /// What the screens that open things need (see above).
  bool openers = false;
};

struct SignedInWindow
{
  static constexpr qint64 kMe = WindowOptions::kMe;

  using Options = WindowOptions;

  explicit SignedInWindow(Options options = {});
  ~SignedInWindow();
  SignedInWindow(const SignedInWindow&) = delete;
  SignedInWindow& operator=(const SignedInWindow&) = delete;

  /// Sets up a scope made elsewhere as a window on `server`: preferences at `prefsPath` unless
  /// the scope has them already, the clock, the credential store and the starting session.
  static FakeClock& prepare(Scope& scope, const QString& prefsPath, const QString& server,
                            const Options& options = {});
  /// The session `options` start with on `server`.
  static Session sessionOn(const QString& server, const Options& options, const QDateTime& now);

  /// Accepts every message posted to any room on `server`, answering its stored record.
  static void acceptMessages(TestServer& server);

  /// The server address ("http://127.0.0.1:<port>").
  QString base() const;
  /// The session of `id` on this window's server, as the window starts with it.
  Session sessionFor(qint64 id) const;
  std::shared_ptr<PrefsStore> prefs() const { return prefs_; }
  ChatRepository* repo();
  Router& router();
  Navigator& navigator();
  /// Handles events until `condition` holds or `ms` have passed. The default bound is wide:
  /// suites run many windows at once on small machines, and a wait that holds returns at once.
  bool waitUntil(const std::function<bool()>& condition, int ms = 20000);
  /// Bodies of the messages posted to `room`.
  QStringList posted(qint64 room) const;

  Options options;
  QTemporaryDir dir;
  QTemporaryDir sockets{QStringLiteral("/tmp/qr-XXXXXX")};
  MethodChannels channels;
  /// The test's end of the mini-app launches (`openers`).
  std::unique_ptr<WindowsIo> miniApps;
  QList<QJsonObject> launches;
  TestServer server;
  ChatWorld world;
  Scope scope;
  FakeClock* clock = nullptr;

private:
  std::shared_ptr<PrefsStore> prefs_;
};

} // namespace quorel::test
