/*
 * Builds a scope that acts as one window against a loopback server, and takes it down again. The
 * constructor starts the server first, because the address it gets names the databases, the
 * session and the Apps page, then prepare() puts the test's own providers in the scope before the
 * test reads from it. The preferences store is kept outside the scope as well, so the destructor
 * can still reach the stored session once the scope is gone. Databases are deleted at both ends of
 * a window's life.
 */
#include "support/signed_in_window.h"
#include "support/window_store.h"

#include "account/session_notifier.h"
#include "account/stored_session.h"
#include "await.h"
#include "base/preferences.h"
#include "chat/repository_provider.h"
#include "fake_keyring.h"
#include "features/miniapps/apps_tab.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "platform/secure_store.h"
#include "store/app_db.h"
#include "store/db_internal.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace quorel::test {

// The name is built from a session with no account set, so it ends in account 0. Chopping that
// digit leaves the prefix up to the last underscore, which matches each account of this server;
// the underscore that stays keeps port 5000 from also matching port 50001.
void removeAccountDatabases(const QUrl& server)
{
  Session s;
  s.server = server.toString(QUrl::StripTrailingSlash);
  QString prefix = s.databaseName(); // "quorel_<server>_0"
  prefix.chop(1);
  QDir docs(db::AppDb::accountsFolder());
  const QStringList files = docs.entryList({prefix + u'*'}, QDir::Files);
  for (const QString& file : files)
    docs.remove(file);
}

// The name is made on the first call and kept for the whole process, so the store the destructor
// makes finds the items of the one prepare() made. The random number tells two runs apart when a
// process id comes round again.
QString windowStoreService()
{
  static const QString name = u"Quorel test window %1 %2"_s.arg(QCoreApplication::applicationPid())
                                  .arg(QRandomGenerator::global()->generate());
  return name;
}

std::shared_ptr<CredentialBackend> windowKeyring()
{
  static const auto keyring = std::make_shared<FakeKeyring>();
  return keyring;
}

SecureStore windowStore(std::shared_ptr<PrefsStore> prefs)
{
  return SecureStore(std::move(prefs), windowStoreService(), windowKeyring());
}

// Expiry counts from the `now` passed in: with the default 3600 seconds, a session made at 09:00
// expires at 10:00. A negative tokenSeconds gives one that has already expired.
Session SignedInWindow::sessionOn(const QString& server, const Options& options,
                                  const QDateTime& now)
{
  Session s;
  s.server = server;
  s.info.url = server;
  s.info.name = u"Test"_s;
  s.profile.id = options.me;
  s.profile.username = u"sara"_s;
  s.profile.displayName = u"Sara"_s;
  s.accessToken = u"a1"_s;
  s.refreshToken = u"r1"_s;
  s.expiresAt = now.addSecs(options.tokenSeconds);
  return s;
}

FakeClock& SignedInWindow::prepare(Scope& scope, const QString& prefsPath, const QString& server,
                                   const Options& options)
{
  if (!scope.has(sharedPrefsProvider))
    scope.override(sharedPrefsProvider, std::make_unique<SharedPrefs>(PrefsStore::open(prefsPath)));
  // Read back from the scope, so the credential store below sits on the same preferences whether
  // they were set here or earlier by the caller.
  const std::shared_ptr<PrefsStore> prefs = scope.read(sharedPrefsProvider).store;
  FakeClock& clock = scope.override(
      clockProvider, std::make_unique<FakeClock>(
                         options.start.isNull() ? QDateTime::currentDateTimeUtc() : options.start));
  if (!options.language.isEmpty())
    scope.read(preferencesProvider).patch([&](Preferences p) {
      p.language = options.language;
      return p;
    });
  scope.override(secureStoreProvider, std::make_unique<SecureStore>(windowStore(prefs)));
  // The Apps page comes from the loopback server, never from the public site.
  scope.override(appsSiteProvider, std::make_unique<QString>(server));
  // The clock is overridden before this, since the session's expiry is counted from it. When
  // signed out, the provider is left as it is.
  if (options.signedIn)
    scope.override(initialSessionProvider, std::make_unique<std::optional<Session>>(
                                               sessionOn(server, options, clock.now())));
  // The scope owns the clock, so the reference must not be used after the scope has gone.
  return clock;
}

// Members are set up in the order the class declares them, so `server` must stay declared before
// `world`, which is given a reference to it.
SignedInWindow::SignedInWindow(Options o)
    : options(std::move(o))
    , world(server, options.me)
{
  if (!server.listen())
    qFatal("the loopback server cannot listen");
  // This runs before the scope is prepared, so nothing in this window has a database open yet.
  removeAccountDatabases(server.baseUrl());
  clock = &prepare(scope, dir.filePath(u"preferences.json"_s), base(), options);
  prefs_ = scope.read(sharedPrefsProvider).store;
  if (!options.openers)
    return;
  server.replyJson("GET", "/api/v1/me", 200,
                   QJsonObject{{"id", options.me}, {"username", "sara"}, {"display_name", "Sara"}});
  world.setSavedRoom(1);
  scope.read(preferencesProvider).patch([](Preferences p) {
    p.messageSound = false;
    return p;
  });
  // Mini apps go to a listener of the test on a short private folder.
  scope.override(windowsIoProvider,
                 std::make_unique<WindowsIo>(*clock, scope.read(methodChannelsProvider),
                                             sockets.path(), false));
  // This is the listening end on the same private folder the scope's own WindowsIo was given. A
  // line that is not a JSON object is still counted in `launches`, as an empty object.
  miniApps = std::make_unique<WindowsIo>(*clock, channels, sockets.path(), false);
  miniApps->listenMiniAppLaunches(
      [this](const QString& line) { launches << QJsonDocument::fromJson(line.toUtf8()).object(); });
  // The window's toast host is on screen.
  scope.read(toastsProvider).addHost();
}

SignedInWindow::~SignedInWindow()
{
  // Order matters here: the scope goes first, then up to ten seconds are allowed for database
  // workers to finish, and only then are their files deleted. The removal is awaited inside a try
  // because an exception leaving a destructor would end the program.
  SecureStore store = windowStore(prefs_);
  scope.dispose();
  db::detail::waitForAbandonedWorkers(10'000);
  removeAccountDatabases(server.baseUrl());
  try {
    await(store.remove(storedSessionKey()));
  } catch (...) {
    // Nothing was stored, or the store is not there: nothing to clean.
  }
}

// The answer depends on the request alone: the room id comes from the path, client_msg_id and body
// are echoed, and seq is 1 each time, even for a second message to the same room.
void SignedInWindow::acceptMessages(TestServer& server)
{
  server.route("POST", u"/api/v1/rooms/<id>/messages"_s, [](const TestRequest& r) {
    const QJsonObject body = r.jsonObject();
    return TestResponse::json(201, QJsonObject{{"room_id", r.params.value("id").toLongLong()},
                                               {"seq", 1},
                                               {"author_id", kMe},
                                               {"client_msg_id", body.value("client_msg_id")},
                                               {"body", body.value("body")},
                                               {"created_at", "2024-05-01T09:00:00Z"}});
  });
}

QString SignedInWindow::base() const
{
  return server.baseUrl().toString(QUrl::StripTrailingSlash);
}

// Expiry counts from the clock's present time, so after the clock has moved on 600 seconds this
// session ends 600 seconds later than the one the window started with.
Session SignedInWindow::sessionFor(qint64 id) const
{
  Options as = options;
  as.me = id;
  return sessionOn(base(), as, clock->now());
}

ChatRepository* SignedInWindow::repo()
{
  return scope.read(repositoryProvider).get();
}

Router& SignedInWindow::router()
{
  return scope.read(routerProvider);
}

Navigator& SignedInWindow::navigator()
{
  return scope.read(rootNavigatorProvider);
}

bool SignedInWindow::waitUntil(const std::function<bool()>& condition, int ms)
{
  return server.waitUntil(condition, ms);
}

// A post whose JSON has no text body still counts, as an empty string.
QStringList SignedInWindow::posted(qint64 room) const
{
  QStringList bodies;
  for (const TestRequest& r : server.requestsTo("POST", u"/api/v1/rooms/%1/messages"_s.arg(room)))
    bodies << r.jsonObject().value(u"body"_s).toString();
  return bodies;
}

} // namespace quorel::test
