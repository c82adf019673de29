// Invite and guest pages in the real main window on the loopback server's demo workspace. The
// navigator keeps such a page from one link to the next (same route key) and only passes the
// new key: the page must then show, and join, what the new link names. A failed Join says
// "Something went wrong".

#include "account/server_address.h"
#include "account/session_notifier.h"
#include "account/stored_session.h"
#include "await.h"
#include "base/prefs_store.h"
#include "demo_workspace.h"
#include "features/guest/qml/guest_join_model.h"
#include "features/invite/qml/invite_model.h"
#include "kit/router.h"
#include "main_window.h"
#include "platform/secure_store.h"
#include "shell/qml/app_main.h"
#include "test_server.h"

#include "ui/screenshot.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// The visible item named `name`, or null.
QQuickItem* shown(QQuickWindow* window, const QString& name)
{
  // Hidden items can carry the same name, so the search goes on past them. An item without width
  // or height counts as not shown, even when `isVisible()` is true.
  for (QQuickItem* item : window->findChildren<QQuickItem*>(name)) {
    if (item->isVisible() && item->width() > 0 && item->height() > 0)
      return item;
  }
  return nullptr;
}

/// The model of the page on screen.
template <class Model> Model* pageModel(QQuickWindow* window)
{
  // A page kept in the window but hidden still has its model in the object tree. The model must be
  // a direct child of its page's item, because the parent's visibility decides.
  for (Model* model : window->findChildren<Model*>()) {
    auto* page = qobject_cast<QQuickItem*>(model->parent());
    if (page && page->isVisible())
      return model;
  }
  return nullptr;
}

} // namespace

// Lets the data tables below carry a `TestResponse` column. It stands outside the namespaces
// because it specialises a Qt template.
Q_DECLARE_METATYPE(quorel::test::TestResponse)

class TestInvitePages : public QObject
{
  Q_OBJECT

private:
  TestServer server_;
  QTemporaryDir dir_;
  int windows_ = 0;
  // Kept after the window is gone so that `cleanup` can reach the credential store; null means the
  // test opened no window.
  std::shared_ptr<PrefsStore> prefs_;

  QString service() const
  {
    // The process id keeps two runs at the same time from sharing credentials. `cleanup` has to
    // build the same name to find what the window stored.
    return u"Quorel invite pages %1"_s.arg(QCoreApplication::applicationPid());
  }

  QString address() const { return server_.baseUrl().toString(QUrl::StripTrailingSlash); }

  std::unique_ptr<AppWindow> openWindow(const QString& language, const QString& theme = u"light"_s)
  {
    // The first window gets p1.json, the next p2.json, so settings saved by one test do not reach
    // another. Language and theme are written before the window is built, so it starts with them.
    prefs_ = PrefsStore::open(dir_.filePath(u"p%1.json"_s.arg(++windows_)));
    prefs_->set(u"language"_s, language);
    prefs_->set(u"theme"_s, theme);
    return showMainWindow(prefs_, service(), [this](Scope& scope) {
      // Guests join on the build's server: the test's.
      scope.override(defaultServerProvider, std::make_unique<QString>(address()));
    });
  }

  void signIn(AppWindow& app)
  {
    SessionNotifier& session = app.scope().read(sessionProvider);
    await(session.login(await(session.probe(address())), u"demo"_s, demoPassword()));
    // Waits for the move to the start page to finish; otherwise it could come after, and undo, the
    // address a test opens next.
    QTRY_COMPARE(app.scope().read(routerProvider).location(), u"/"_s);
  }

private slots:
  void initTestCase()
  {
    // Must come before the application is set up, so that standard paths already point to the test
    // locations.
    QStandardPaths::setTestModeEnabled(true);
    initApplication();
    QVERIFY(server_.listen());
  }

  void init()
  {
    // Runs before each test and each data row. Clearing the log is what lets tests expect exactly
    // one request to an address, though they share one server.
    server_.clearRoutes();
    server_.clearRequests();
    installDemoWorkspace(server_);
  }

  void cleanup()
  {
    // The session the test signed in with leaves the test's credential store.
    if (!prefs_)
      return;
    SecureStore store(prefs_, service());
    // A test that never signed in, such as `guestToGuest`, may have nothing to remove; a failure
    // here must not fail the test.
    try {
      await(store.remove(storedSessionKey()));
    } catch (...) {
    }
    prefs_.reset();
  }

  void inviteToInvite()
  {
    auto app = openWindow(u"en"_s);
    QVERIFY(app);
    signIn(*app);
    QQuickWindow* view = app->window();
    Router& router = app->scope().read(routerProvider);

    appGo(app->scope(), u"/invite/TEAMinvite1"_s);
    InviteModel* invite = nullptr;
    // The pointer is fetched again at each try, because the page and its model appear some time
    // after the navigation.
    QTRY_VERIFY((invite = pageModel<InviteModel>(view)) && invite->loaded());
    QCOMPARE(invite->name(), u"Quorel Team"_s);

    // Another invite link while the page is shown: the same page takes the new key.
    appGo(app->scope(), u"/invite/BOOKclub22"_s);
    QTRY_COMPARE(invite->key(), u"BOOKclub22"_s);
    // The same pointer shows that the page was kept, so the new name below comes from a reload
    // inside the model and not from a fresh page.
    QCOMPARE(pageModel<InviteModel>(view), invite);
    QTRY_COMPARE(invite->name(), u"Book club"_s);
    QVERIFY(!invite->member());
    QTRY_COMPARE(server_.requestsTo("GET", u"/api/v1/invites/BOOKclub22"_s).size(), 1);

    // Join joins what the page shows.
    invite->open();
    QTRY_COMPARE(router.location(), u"/rooms/5"_s);
    QCOMPARE(server_.requestsTo("POST", u"/api/v1/invites/BOOKclub22/join"_s).size(), 1);
  }

  // The first link is still being checked when the second opens. "Choir" arrives at once and "Town
  // hall" 400 ms after its request; the late one must be dropped.
  void guestToGuest()
  {
    server_.route("GET", "/api/v1/guest/<key>", [](const TestRequest& r) {
      const QString key = r.params.value("key");
      TestResponse answer =
          TestResponse::json(200, QJsonObject{{"name", key == u"first" ? "Town hall" : "Choir"}});
      // The first link's answer comes after the second's.
      if (key == u"first")
        answer.delayMs = 400;
      return answer;
    });
    auto app = openWindow(u"en"_s);
    QVERIFY(app);
    QQuickWindow* view = app->window();

    appGo(app->scope(), u"/guest/first"_s);
    GuestJoinModel* guest = nullptr;
    QTRY_VERIFY((guest = pageModel<GuestJoinModel>(view)) && guest->checking());
    appGo(app->scope(), u"/guest/second"_s);
    QTRY_COMPARE(guest->guestKey(), u"second"_s);
    QCOMPARE(pageModel<GuestJoinModel>(view), guest);
    QTRY_COMPARE(guest->roomName(), u"Choir"_s);
    // The first link's late answer changes nothing.
    QTRY_COMPARE(server_.requestsTo("GET", u"/api/v1/guest/first"_s).size(), 1);
    // The first request is already logged, so 600 ms outlasts its 400 ms delay and the stale
    // answer has had time to arrive.
    QTest::qWait(600);
    QCOMPARE(guest->roomName(), u"Choir"_s);
    QVERIFY(guest->canJoin());
  }

  // A 200 answer with an object keeps the link valid even without a usable name, and the page
  // shows "…" instead. An array is invalid despite its 200, as is a 404.
  void guestLinkChecked_data()
  {
    QTest::addColumn<TestResponse>("answer");
    QTest::addColumn<bool>("invalid");
    QTest::addColumn<QString>("roomName");
    QTest::newRow("named") << TestResponse::json(200, QJsonObject{{"name", "Choir"}}) << false
                           << u"Choir"_s;
    QTest::newRow("no name") << TestResponse::json(200, QJsonObject{{"id", 4}}) << false << u"…"_s;
    QTest::newRow("name not text")
        << TestResponse::json(200, QJsonObject{{"name", 7}}) << false << u"…"_s;
    QTest::newRow("not a record") << TestResponse::json(200, QJsonArray{QJsonObject{}}) << true
                                  << u"…"_s;
    QTest::newRow("unknown link") << TestResponse::json(404, QJsonObject{{"error", "not_found"}})
                                  << true << u"…"_s;
  }

  void guestLinkChecked()
  {
    QFETCH(TestResponse, answer);
    QFETCH(bool, invalid);
    QFETCH(QString, roomName);
    // Captured by value: the route stays on the shared server after this function returns.
    server_.route("GET", "/api/v1/guest/<key>", [answer](const TestRequest&) { return answer; });
    auto app = openWindow(u"en"_s);
    QVERIFY(app);
    appGo(app->scope(), u"/guest/link-1"_s);
    GuestJoinModel* guest = nullptr;
    QTRY_VERIFY((guest = pageModel<GuestJoinModel>(app->window())));
    // The check has gone out (it starts as the page opens), and has been answered.
    QTRY_COMPARE(server_.requestsTo("GET", u"/api/v1/guest/link-1"_s).size(), 1);
    QTRY_VERIFY(!guest->checking());
    QCOMPARE(guest->invalid(), invalid);
    QCOMPARE(guest->roomName(), roomName);
  }

  // Three different statuses lead to the same general message, translated to the window's
  // language; the wait of 30 in the 429 answer is not shown.
  void failedJoinSaysWhy_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<TestResponse>("answer");
    QTest::addColumn<QString>("error");

    QTest::newRow("en, light, 503")
        << u"en"_s << u"light"_s << TestResponse::error(503, u"down"_s, u"down"_s)
        << u"Something went wrong"_s;
    QTest::newRow("fa, dark, 429")
        << u"fa"_s << u"dark"_s << TestResponse::json(429, QJsonObject{{"retry_after", 30}})
        << u"مشکلی پیش آمد"_s;
    QTest::newRow("fa, black, 403")
        << u"fa"_s << u"black"_s << TestResponse::error(403, u"closed"_s, u"closed"_s)
        << u"مشکلی پیش آمد"_s;
  }

  void failedJoinSaysWhy()
  {
    QFETCH(QString, language);
    QFETCH(QString, theme);
    QFETCH(TestResponse, answer);
    QFETCH(QString, error);

    // Answers a single POST; the second try below falls through to the demo workspace's own route
    // and succeeds.
    server_.once("POST", u"/api/v1/invites/BOOKclub22/join"_s, answer);
    auto app = openWindow(language, theme);
    QVERIFY(app);
    signIn(*app);
    QQuickWindow* view = app->window();
    appGo(app->scope(), u"/invite/BOOKclub22"_s);
    InviteModel* invite = nullptr;
    QTRY_VERIFY((invite = pageModel<InviteModel>(view)) && invite->loaded());
    QVERIFY(!shown(view, u"inviteError"_s));
    invite->open();
    QTRY_VERIFY(shown(view, u"inviteError"_s));
    QCOMPARE(shown(view, u"inviteError"_s)->property("text").toString(), error);
    QVERIFY(!invite->busy());
    QCOMPARE(app->scope().read(routerProvider).location(), u"/invite/BOOKclub22"_s);
    QTest::qWait(150);
    keepScreenshot(view->grabWindow(), u"invite_join_failed_"_s + language + u'_' + theme);

    // Another try that works leaves for the room.
    invite->open();
    // Checked without waiting: `open()` has to take the old error away before it returns, not when
    // the new answer comes.
    QVERIFY(!shown(view, u"inviteError"_s));
    QTRY_COMPARE(app->scope().read(routerProvider).location(), u"/rooms/5"_s);
  }
};

QTEST_MAIN(TestInvitePages)
#include "tst_invite_pages.moc"
