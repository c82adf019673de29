// The real main window, offscreen, against the loopback server's demo workspace: from the
// workspace-address step to the home screen.

#include "core/kit/navigator.h"
#include "core/kit/router.h"
#include "core/prefs_store.h"
#include "core/secure_store.h"
#include "data/session/server_address.h"
#include "data/session/session_notifier.h"
#include "data/session/stored_session.h"
#include "demo_workspace.h"
#include "features/login/login_flow_model.h"
#include "main/app_main.h"
#include "main_window.h"
#include "test_server.h"

#include "await.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

// Signs in through the real window by calling its LoginFlowModel step by step, waiting after each
// request until the step changes. The server runs in the same process, so the checks use QTRY_
// macros, which keep the event loop turning while they wait. The window lives in an inner block
// and is gone before the stored session is removed.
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
    // The process id keeps runs at the same time from sharing one stored session.
    const QString service = u"Quorel login e2e %1"_s.arg(QCoreApplication::applicationPid());
    {
      auto shown = showMainWindow(prefs, service, [](Scope& scope) {
        // An empty default address makes the flow open on the server step.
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
      // The old screen may outlive the change of location for a moment, so its removal is waited
      // for too.
      QTRY_VERIFY(!window->findChild<QQuickItem*>(u"loginFlow"_s));
      const Navigator& navigator = app.scope().read(rootNavigatorProvider);
      QVERIFY(!navigator.routes().empty());
      QCOMPARE(navigator.routes().back()->key(), u"home"_s);
      QVERIFY(app.scope().read(sessionProvider).signedIn());
      // The address was entered without its scheme, yet the session must hold the full one.
      QCOMPARE(app.scope().read(sessionProvider).session()->server, address);
    }
    SecretStore store(prefs, service);
    try {
      // Only cleanup: an error here must not fail a sign-in that already passed.
      await(store.remove(storedSessionKey()));
    } catch (...) {
    }
  }
};

QTEST_MAIN(TestLoginEndToEnd)
#include "tst_login_e2e.moc"
