// The real main window, offscreen, against the loopback server's demo workspace: from the
// workspace-address step to the home screen, and what a signed-in window does when the
// server stops taking its tokens.

#include "account/account_slot.h"
#include "account/server_address.h"
#include "account/session_notifier.h"
#include "account/stored_session.h"
#include "base/prefs_store.h"
#include "demo_workspace.h"
#include "features/login/qml/credentials_model.h"
#include "features/login/qml/login_flow_model.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "main_window.h"
#include "platform/secure_store.h"
#include "shell/qml/app_main.h"
#include "test_server.h"

#include "await.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// The window's realtime link is up.
bool online(AppWindow& app)
{
  RealtimeClient* link = app.scope().read(accountSlotProvider).realtime();
  return link && link->currentStatus() == ConnectionStatus::Online;
}

/// The main window signed in as the demo user on `server`, its link online and the sync that
/// follows done (its last step asks who is online).
std::unique_ptr<AppWindow> signedInWindow(TestServer& server, std::shared_ptr<PrefsStore> prefs,
                                          const QString& service,
                                          const std::function<void(Scope&)>& prepare = {})
{
  auto app = showMainWindow(prefs, service, prepare);
  if (!app)
    return nullptr;
  SessionNotifier& session = app->scope().read(sessionProvider);
  const QString address = server.baseUrl().toString(QUrl::StripTrailingSlash);
  await(session.login(await(session.probe(address)), u"demo"_s, demoPassword()));
  Router& router = app->scope().read(routerProvider);
  if (!QTest::qWaitFor([&] { return router.location() == u"/" && online(*app); }, 10'000))
    return nullptr;
  if (!server.waitForRequest("POST", u"/api/v1/users/online"_s, 10'000))
    return nullptr;
  QTest::qWait(200);
  return app;
}

} // namespace

class TestLoginEndToEnd : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    QStandardPaths::setTestModeEnabled(true);
    initApplication();
  }

  void addressToHome()
  {
    TestServer server;
    QVERIFY(server.listen());
    installDemoWorkspace(server);
    const QString address = server.baseUrl().toString(QUrl::StripTrailingSlash);

    QTemporaryDir dir;
    auto prefs = PrefsStore::open(dir.filePath(u"p.json"_s));
    prefs->set(u"language"_s, u"en"_s);
    const QString service = u"Quorel login e2e %1"_s.arg(QCoreApplication::applicationPid());
    {
      auto shown = showMainWindow(prefs, service, [](Scope& scope) {
        scope.override(defaultServerProvider, std::make_unique<QString>());
      });
      QVERIFY(shown);
      AppWindow& app = *shown;
      QQuickWindow* window = app.window();
      Router& router = app.scope().read(routerProvider);
      QTRY_COMPARE(router.location(), u"/login"_s);

      auto* screen = window->findChild<QQuickItem*>(u"loginFlow"_s);
      QVERIFY(screen);
      auto* flow = screen->property("flow").value<LoginFlowModel*>();
      QVERIFY(flow);
      QCOMPARE(flow->step(), LoginFlowModel::Server);

      // The address typed as a user would: no scheme, then Enter.
      const QString typed = address.mid(u"http://"_s.size());
      flow->setAddress(typed);
      flow->connectServer();
      QTRY_COMPARE(flow->step(), LoginFlowModel::Phone);

      flow->setPhone(u"+4915112345678"_s);
      flow->sendCode();
      QTRY_COMPARE(flow->step(), LoginFlowModel::Code);
      QCOMPARE(flow->devCode(), demoCode());
      flow->verify(flow->devCode());

      // The flow itself does not navigate: the router's redirect leaves /login.
      QTRY_COMPARE(router.location(), u"/"_s);
      QTRY_VERIFY(!window->findChild<QQuickItem*>(u"loginFlow"_s));
      const Navigator& navigator = app.scope().read(rootNavigatorProvider);
      QVERIFY(!navigator.routes().empty());
      QCOMPARE(navigator.routes().back()->key(), u"home"_s);
      QVERIFY(app.scope().read(sessionProvider).signedIn());
      QCOMPARE(app.scope().read(sessionProvider).session()->server, address);
    }
    SecureStore store(prefs, service);
    try {
      await(store.remove(storedSessionKey()));
    } catch (...) {
    }
  }

  // The server stopped taking the access token (expired early): the socket it refuses asks
  // for one refresh and is back at once, without waiting out a back-off.
  void tokenExpiredOnTheServer()
  {
    TestServer server;
    QVERIFY(server.listen());
    DemoWorkspace demo = installDemoWorkspace(server);
    QTemporaryDir dir;
    auto prefs = PrefsStore::open(dir.filePath(u"p.json"_s));
    prefs->set(u"language"_s, u"en"_s);
    const QString service = u"Quorel expiry e2e %1"_s.arg(QCoreApplication::applicationPid());
    {
      auto app = signedInWindow(server, prefs, service);
      QVERIFY(app);
      const qsizetype sockets = server.webSocketHistory().size();
      server.clearRequests();

      QElapsedTimer clock;
      clock.start();
      QList<qint64> connectedAt;
      connect(&server, &TestServer::webSocketConnected, this,
              [&] { connectedAt.append(clock.elapsed()); });
      demo.expireAccessTokens();
      server.dropWebSockets();
      // The back-off of the lost link, a socket refused for its token, then at once (well
      // inside the shortest back-off of 1 s) the socket with the renewed token.
      QTRY_VERIFY_WITH_TIMEOUT(connectedAt.size() >= 2 && online(*app), 5000);
      QCOMPARE(server.webSocketHistory().size(), sockets + 2);
      QCOMPARE(connectedAt.size(), 2);
      QVERIFY2(connectedAt.at(1) - connectedAt.at(0) < 1000,
               qPrintable(u"%1 ms"_s.arg(connectedAt.at(1) - connectedAt.at(0))));
      QCOMPARE(server.requestsTo("POST", u"/api/v1/auth/refresh"_s).size(), 1);
      QCOMPARE(app->scope().read(routerProvider).location(), u"/"_s);
      QVERIFY(app->scope().read(sessionProvider).signedIn());
    }
    SecureStore store(prefs, service);
    try {
      await(store.remove(storedSessionKey()));
    } catch (...) {
    }
  }

  // The server restarted and knows none of the window's tokens: the refused socket's refresh
  // is refused too, and the window is back on the sign-in screen, saying why.
  void serverRestarted()
  {
    TestServer server;
    QVERIFY(server.listen());
    DemoWorkspace demo = installDemoWorkspace(server);
    QTemporaryDir dir;
    auto prefs = PrefsStore::open(dir.filePath(u"p.json"_s));
    prefs->set(u"language"_s, u"en"_s);
    const QString service = u"Quorel restart e2e %1"_s.arg(QCoreApplication::applicationPid());
    {
      auto app = signedInWindow(server, prefs, service);
      QVERIFY(app);
      server.clearRequests();

      demo.restart();
      Router& router = app->scope().read(routerProvider);
      QTRY_COMPARE_WITH_TIMEOUT(router.location(), u"/login"_s, 8000);
      QCOMPARE(server.requestsTo("POST", u"/api/v1/auth/refresh"_s).size(), 1);
      QVERIFY(!app->scope().read(sessionProvider).signedIn());
      QTRY_VERIFY(app->window()->findChild<QQuickItem*>(u"loginFlow"_s));
      auto* flow = app->window()
                       ->findChild<QQuickItem*>(u"loginFlow"_s)
                       ->property("flow")
                       .value<LoginFlowModel*>();
      QVERIFY(flow);
      QCOMPARE(flow->error(), u"Your session has ended. Please sign in again."_s);
      SecureStore store(prefs, service);
      QTRY_VERIFY(!await(loadStoredSessionOrNone(store)));
    }
    SecureStore store(prefs, service);
    try {
      await(store.remove(storedSessionKey()));
    } catch (...) {
    }
  }

  // Signed out because the server restarted, the user signs in again, with a code or with a
  // username and password: the window leaves the sign-in screen for the chats and is online,
  // as after the first sign-in.
  void signInAgainAfterTheSessionEnded_data()
  {
    QTest::addColumn<bool>("withPassword");
    QTest::addColumn<bool>("startedSignedIn");
    QTest::newRow("code") << false << false;
    QTest::newRow("username and password") << true << false;
    QTest::newRow("code, the window started signed in") << false << true;
    QTest::newRow("username and password, the window started signed in") << true << true;
  }
  void signInAgainAfterTheSessionEnded()
  {
    QFETCH(bool, withPassword);
    QFETCH(bool, startedSignedIn);
    TestServer server;
    QVERIFY(server.listen());
    DemoWorkspace demo = installDemoWorkspace(server);
    const QString address = server.baseUrl().toString(QUrl::StripTrailingSlash);
    QTemporaryDir dir;
    auto prefs = PrefsStore::open(dir.filePath(u"p.json"_s));
    prefs->set(u"language"_s, u"en"_s);
    const QString service = u"Quorel again e2e %1"_s.arg(QCoreApplication::applicationPid());
    {
      const auto atDemo = [address](Scope& scope) {
        scope.override(defaultServerProvider, std::make_unique<QString>(address));
      };
      auto app = signedInWindow(server, prefs, service, atDemo);
      QVERIFY(app);
      if (startedSignedIn) {
        // The program started again with the session it keeps.
        const std::optional<Session> kept = app->scope().read(sessionProvider).session();
        app.reset();
        app = showMainWindow(prefs, service, [&](Scope& scope) {
          atDemo(scope);
          scope.override(initialSessionProvider, std::make_unique<std::optional<Session>>(kept));
        });
        QVERIFY(app);
        QTRY_VERIFY_WITH_TIMEOUT(online(*app), 5000);
        QTRY_COMPARE(app->scope().read(routerProvider).location(), u"/"_s);
      }
      demo.restart();
      Router& router = app->scope().read(routerProvider);
      QTRY_COMPARE_WITH_TIMEOUT(router.location(), u"/login"_s, 8000);
      QTRY_VERIFY(app->window()->findChild<QQuickItem*>(u"loginFlow"_s));
      auto* flow = app->window()
                       ->findChild<QQuickItem*>(u"loginFlow"_s)
                       ->property("flow")
                       .value<LoginFlowModel*>();
      QVERIFY(flow);
      QTRY_VERIFY(!flow->loading());
      if (withPassword) {
        flow->showServerStep();
        flow->setAddress(address);
        flow->connectServer();
        QTRY_COMPARE(flow->step(), LoginFlowModel::Username);
        CredentialsModel* form = nullptr;
        QTRY_VERIFY((form = app->window()->findChild<CredentialsModel*>()));
        form->setUser(u"demo"_s);
        form->setPassword(demoPassword());
        QTRY_VERIFY(form->canSubmit());
        form->submit();
      } else {
        flow->setPhone(u"+4915112345678"_s);
        flow->sendCode();
        QTRY_COMPARE(flow->step(), LoginFlowModel::Code);
        flow->verify(flow->devCode());
      }
      QTRY_VERIFY(app->scope().read(sessionProvider).signedIn());
      QTRY_COMPARE_WITH_TIMEOUT(router.location(), u"/"_s, 5000);
      QTRY_VERIFY(!app->window()->findChild<QQuickItem*>(u"loginFlow"_s));
      QTRY_VERIFY_WITH_TIMEOUT(online(*app), 5000);
    }
    SecureStore store(prefs, service);
    try {
      await(store.remove(storedSessionKey()));
    } catch (...) {
    }
  }
};

QTEST_MAIN(TestLoginEndToEnd)
#include "tst_login_e2e.moc"
