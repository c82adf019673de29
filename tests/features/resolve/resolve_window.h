/*
 * Puts a test's scope and an in-process HTTP server side by side, so screens can be driven through
 * providers without showing a window. The constructor starts the server, then overrides the
 * preferences, clock, socket and session providers. The accessors read from that same scope, so
 * messages posted through it land in the server's log, where `posted` looks them up. A second
 * `WindowsIo` on the same socket folder collects mini app launches into `launches`.
 */
#pragma once

// A main window's scope on the loopback server for the screens that open things: signed in as
// kMe with the account's repository (or signed out), the kit's router without the shell's
// redirect, and the root navigator.

#include "account/session_notifier.h"
#include "base/clock.h"
#include "base/preferences.h"
#include "base/prefs_store.h"
#include "chat/repository_provider.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "platform/secure_store.h"
#include "shell/windows/windows_io.h"
#include "store/db_internal.h"
#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QTemporaryDir>

namespace quorel::test {

struct ResolveWindow
{
  static constexpr qint64 kMe = 42;

  explicit ResolveWindow(bool signedIn = true, const QString& language = QStringLiteral("en"))
  {
    if (!server.listen())
      qFatal("the loopback server cannot listen");
    server.replyJson("GET", "/api/v1/me", 200,
                     QJsonObject{{"id", kMe}, {"username", "sara"}, {"display_name", "Sara"}});
    world.setSavedRoom(1);
    auto prefs = PrefsStore::open(dir.filePath(QStringLiteral("preferences.json")));
    scope.override(sharedPrefsProvider, std::make_unique<SharedPrefs>(prefs));
    clock = &scope.override(clockProvider,
                            std::make_unique<FakeClock>(QDateTime::currentDateTimeUtc()));
    scope.read(preferencesProvider).patch([&](Preferences p) {
      p.language = language;
      p.messageSound = false;
      return p;
    });
    // Mini apps go to a listener of the test on a short private folder.
    scope.override(windowsIoProvider,
                   std::make_unique<WindowsIo>(*clock, scope.read(methodChannelsProvider),
                                               sockets.path(), false));
    miniApps = std::make_unique<WindowsIo>(*clock, channels, sockets.path(), false);
    // A line that is not a JSON object still adds an empty object, so the size of `launches`
    // counts the lines received.
    miniApps->listenMiniAppLaunches([this](const QString& line) {
      launches << QJsonDocument::fromJson(line.toUtf8()).object();
    });
    // The window's toast host is on screen.
    scope.read(toastsProvider).addHost();
    std::optional<Session> session;
    if (signedIn) {
      Session s;
      s.server = server.baseUrl().toString(QUrl::StripTrailingSlash);
      s.info.url = s.server;
      s.profile.id = kMe;
      s.profile.username = QStringLiteral("sara");
      s.profile.displayName = QStringLiteral("Sara");
      s.accessToken = QStringLiteral("a1");
      s.refreshToken = QStringLiteral("r1");
      // An hour ahead of the wall clock, from which the fake clock starts too, so the token begins
      // unexpired.
      s.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600);
      session = s;
    }
    scope.override(
        sessionProvider,
        std::make_unique<SessionNotifier>(
            session, prefs, SecureStore(prefs, QStringLiteral("quorel-test-resolve")), *clock));
  }
  ~ResolveWindow()
  {
    // Runs before any member is destroyed, so the workers get their time to finish while `dir`
    // still exists on disk.
    scope.dispose();
    db::detail::waitForAbandonedWorkers(10'000);
  }

  /// Accepts every message posted to any room on `server`, answering its stored record.
  static void acceptMessages(TestServer& server)
  {
    // Nothing is kept between calls: `seq` is 1 for each post, and the client's own id is echoed
    // so that the answer can be matched to its message.
    server.route("POST", QStringLiteral("/api/v1/rooms/<id>/messages"), [](const TestRequest& r) {
      const QJsonObject body = r.jsonObject();
      return TestResponse::json(201, QJsonObject{{"room_id", r.params.value("id").toLongLong()},
                                                 {"seq", 1},
                                                 {"author_id", kMe},
                                                 {"client_msg_id", body.value("client_msg_id")},
                                                 {"body", body.value("body")},
                                                 {"created_at", "2024-05-01T09:00:00Z"}});
    });
  }

  ChatRepository* repo() { return scope.read(repositoryProvider).get(); }
  Router& router() { return scope.read(routerProvider); }
  Navigator& navigator() { return scope.read(rootNavigatorProvider); }
  bool waitUntil(const std::function<bool()>& condition, int ms = 5000)
  {
    return server.waitUntil(condition, ms);
  }
  /// Bodies of the messages posted to `room`.
  QStringList posted(qint64 room) const
  {
    // A body that is missing or not text becomes an empty string, so the list still has one entry
    // per request.
    QStringList bodies;
    for (const TestRequest& r :
         server.requestsTo("POST", QStringLiteral("/api/v1/rooms/%1/messages").arg(room)))
      bodies << r.jsonObject().value(QStringLiteral("body")).toString();
    return bodies;
  }

  // Members are destroyed in reverse order, so `scope` goes before the world, the server and the
  // folders; keep what its providers use above it.
  QTemporaryDir dir;
  // Unix socket paths have room for only about a hundred bytes, hence the short template.
  QTemporaryDir sockets{QStringLiteral("/tmp/qr-XXXXXX")};
  MethodChannels channels;
  std::unique_ptr<WindowsIo> miniApps;
  QList<QJsonObject> launches;
  TestServer server;
  ChatWorld world{server, kMe};
  Scope scope;
  FakeClock* clock = nullptr;
};

} // namespace quorel::test
