// The windows' start-up, their roots and the main window's layers, text scale, save toasts
// and the room window's router and title.
#include "account/session_notifier.h"
#include "base/clock.h"
#include "base/method_channel.h"
#include "base/preferences.h"
#include "base/prefs_store.h"
#include "base/scope.h"
#include "features/away/away_watch.h"
#include "features/chatpicker/share_in.h"
#include "features/screenlock/screen_lock.h"
#include "features/update/qml/update_model.h"
#include "kit/navigator.h"
#include "kit/qml/nav_object.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "net/pids/pids.h"
#include "shell/qml/account_route_facts.h"
#include "shell/qml/app_main.h"
#include "shell/qml/shell_object.h"
#include "shell/route_facts.h"
#include "shell/save_outcomes.h"
#include "shell/window_role.h"
#include "shell/windows/window_args.h"
#include "shell/windows/windows_io.h"
#include "ui/qml/theme_object.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "fake_keyring.h"
#include "ui/screenshot.h"
#include "ui/view_shots.h"

using namespace quorel;
using namespace Qt::StringLiterals;

// Builds whole application windows from their launch arguments, loads them and checks what comes
// out: items by object name, the navigator's routes, the router's address and channel calls. A
// test first prepares the window's scope, by overriding providers or patching preferences, then
// calls load(), then reads the same providers back to act on the window and inspect it. The Window
// helper does the common preparation with a temporary prefs file and no session; tests that need a
// session or a keyring prepare an AppWindow themselves. The screen lock and the pending-update
// hook are installed outside any scope, so the tests that set them also clear them.
Q_DECLARE_METATYPE(quorel::test::FakeKeyring::State)

namespace {

// Answers the router's question about being signed in without any session behind it. A window
// given these facts opens its pages while its initial session stays empty.
class SignedIn : public RouteFacts
{
public:
  bool signedIn() const override { return true; }
};

struct Window
{
  // Declared before app, because members are destroyed in reverse order: the window goes first,
  // while the folder with its prefs file still exists.
  QTemporaryDir dir;
  AppWindow app;

  // The signedIn flag replaces only the route facts. Code that asks for the session itself still
  // finds none, so a test that needs a real profile or tokens has to set up AppWindow directly.
  explicit Window(const QStringList& arguments, const QString& language = u"en"_s,
                  bool signedIn = false)
      : app(arguments)
  {
    // The language is written before the store is handed to the scope, so whatever reads the
    // preferences first already sees it.
    auto store = PrefsStore::open(dir.filePath(u"p.json"_s));
    store->set(u"language"_s, language);
    app.scope().override(sharedPrefsProvider, std::make_unique<SharedPrefs>(store));
    // No stored session: the credential store is not asked.
    app.scope().override(initialSessionProvider, std::make_unique<std::optional<Session>>());
    if (signedIn)
      app.scope().override(routeFactsProvider, std::make_unique<SignedIn>());
  }
  QQuickWindow* window() { return app.window(); }
  Navigator& navigator() { return app.scope().read(rootNavigatorProvider); }
};

// Lists the keys in the navigator's own order. Comparing the result with a one-element list checks
// two things at once: which route is shown and that nothing else is stacked with it.
QStringList topKeys(const Navigator& navigator)
{
  QStringList keys;
  for (const NavRoute* route : navigator.routes())
    keys << route->key();
  return keys;
}

} // namespace

class TestShellViews : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void initTestCase()
  {
    // Comes before initApplication(), so any standard path looked up from there on is a test
    // location and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    initApplication();
    // Glass and gradients need shaders: OpenGL on the test display when there is one.
    test::useOpenGlWhenAvailable();
  }

  void mainWindowHasItsLayers()
  {
    Window w({});
    QVERIFY(w.app.load());
    QVERIFY(w.window()->findChild<QQuickItem*>(u"connectionBanner"_s));
    for (const QString& layer :
         {u"LockGate"_s, u"UpdateWatcher"_s, u"ContactsAutoSync"_s, u"IncomingCallListener"_s,
          u"MessageNotifier"_s, u"PhoneLayer"_s, u"MiniAppLayer"_s})
      QVERIFY2(w.window()->findChild<QQuickItem*>(u"layer:"_s + layer), qPrintable(layer));
    // The update layer is the real one: it watches for updates and "What's new".
    auto* updates = w.window()->findChild<QQuickItem*>(u"layer:UpdateWatcher"_s);
    QVERIFY(updates->findChild<UpdateModel*>());
    QVERIFY(updates->findChild<UpdateModel*>()->watcher());
    // Share-in is C++ (ShareIn), fed by the links channel.
    QVERIFY(w.app.scope().has(shareInProvider));
    // Signed out, the router shows sign-in.
    QTRY_COMPARE(topKeys(w.navigator()), QStringList{u"login"_s});
    QCOMPARE(w.app.scope().read(routerProvider).location(), u"/login"_s);
    // Nobody is connecting while signed out.
    QVERIFY(!w.window()->findChild<QQuickItem*>(u"connectionBanner"_s)->isVisible());
  }

  // The connection pill stands 72 pixels down, or under the bars a page keeps at its top (a
  // chat's header and pinned bar) when they reach further, so it never covers them.
  void connectionPillKeepsBelowThePageBars()
  {
    Window w({});
    QVERIFY(w.app.load());
    auto* pill = w.window()->findChild<QQuickItem*>(u"connectionBanner"_s);
    QVERIFY(pill);
    NavObject& nav = w.app.scope().read(navObjectProvider);
    // Measured in scene coordinates, so the figure is the distance from the top of the window
    // whatever the pill's parent is. It is worked out anew at each call, after the bars have
    // moved.
    const auto top = [&] { return pill->mapToScene(QPointF(0, 0)).y(); };
    QCOMPARE(top(), 72.0);
    // Bars ending at 40 are well above the resting place at 72, so the pill must not move.
    nav.setTopBarsBottom(40);
    QCOMPARE(top(), 72.0);
    // Here the bars reach past 72 and the pill keeps a gap of 8 below them: 118 + 8 = 126. With
    // the earlier 40 the same sum gives only 48, which is why 72 stood.
    nav.setTopBarsBottom(118);
    QCOMPARE(top(), 126.0);
    // A page that drops its bars reports 0, and the pill has to return to its resting place
    // instead of staying at the lowest point it reached.
    nav.setTopBarsBottom(0);
    QCOMPARE(top(), 72.0);
  }

  void signedInOpensHomeAndKeepsItsPage()
  {
    Window w({}, u"en"_s, true);
    QVERIFY(w.app.load());
    QTRY_COMPARE(topKeys(w.navigator()), QStringList{u"home"_s});
    // The pointer is kept to compare identity later. A new home route with the same key would pass
    // a check of keys, yet it would lose the page's state.
    NavRoute* home = w.navigator().top();
    w.app.scope().read(routerProvider).go(u"/rooms/12?jump=4"_s);
    QCOMPARE(w.navigator().top(), home);
    QCOMPARE(home->value(u"roomId"_s).toLongLong(), 12);
    QCOMPARE(home->value(u"jump"_s).toLongLong(), 4);
    w.app.scope().read(routerProvider).go(u"/settings"_s);
    QCOMPARE(w.navigator().top(), home);
    // The room id must be absent, not merely 0: an invalid value is how the home route says that
    // no room is open after leaving /rooms/12.
    QVERIFY(!home->value(u"roomId"_s).isValid());
    // Settings is a tab of the home route and not a route of its own, so going there changes a
    // value on the same object.
    QCOMPARE(home->value(u"tab"_s).toInt(), 6);
  }

  void accountFactsFollowTheSession_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("guest");
    QTest::addColumn<QString>("landing");
    QTest::newRow("named") << u"Sara"_s << false << u"/"_s;
    // The name is two spaces, not an empty string, so a plain test for emptiness would take it for
    // a real name and miss the set-up page.
    QTest::newRow("no display name") << u"  "_s << false << u"/setup"_s;
    // Guests are exempt from the name rule: the same lack of a name that sends a member to /setup
    // leaves a guest at the root.
    QTest::newRow("guest without a name") << QString() << true << u"/"_s;
  }
  void accountFactsFollowTheSession()
  {
    QFETCH(QString, name);
    QFETCH(bool, guest);
    QFETCH(QString, landing);
    QTemporaryDir dir;
    // Built without the Window helper, which would put an empty session in the scope; this test
    // needs the facts to be derived from a filled one.
    AppWindow app({});
    app.scope().override(sharedPrefsProvider, std::make_unique<SharedPrefs>(
                                                  PrefsStore::open(dir.filePath(u"p.json"_s))));
    Session session;
    session.server = u"https://example.invalid"_s;
    session.profile.id = 3;
    session.profile.displayName = name;
    session.profile.isGuest = guest;
    app.scope().override(initialSessionProvider, std::make_unique<std::optional<Session>>(session));
    QVERIFY(app.load());
    // Makes sure the facts in use are the ones that follow the session, since a substitute such as
    // SignedIn could satisfy some rows for the wrong reason.
    QVERIFY(qobject_cast<AccountRouteFacts*>(&app.scope().read(routeFactsProvider)));
    QTRY_COMPARE(app.scope().read(routerProvider).location(), landing);
    // Public ids learned by the window name rooms for the router.
    app.scope().read(pidsProvider).room(7, u"devs42"_s);
    QCOMPARE(app.scope().read(routeFactsProvider).roomOf(u"devs42"_s), 7);
  }

  void roomWindowStaysOnItsRoom()
  {
    Window w({u"multi_window"_s, u"2"_s, u"--quorel-room=42"_s});
    // Collects titles from before load() to the end. The final comparison is with the whole list,
    // so it also shows that neither start-up nor the two address changes sent a title of their
    // own.
    QStringList titles;
    w.app.scope()
        .read(methodChannelsProvider)
        .channel(channel_names::window)
        .setHandler([&titles](const QString& method, const QVariant& argument) {
          if (method == u"setTitle")
            titles << argument.toString();
          // Other methods on the window channel are answered as done too, so the window's calls
          // complete although only titles are recorded.
          return MethodResult::done();
        });
    QVERIFY(w.app.load());
    QVERIFY(w.window()->findChild<QQuickItem*>(u"chatScreen"_s));
    // The screen lock covers room windows too.
    QVERIFY(w.window()->findChild<QQuickItem*>(u"layer:LockGate"_s));
    ShellObject& shell = w.app.scope().read(shellObjectProvider);
    QVERIFY(shell.isRoomWindow());
    QCOMPARE(shell.roomId(), 42);
    Router& router = w.app.scope().read(routerProvider);
    // An address that is not a room is refused and the location stays at /rooms/42, while the next
    // call shows that another room is accepted and moves the shell with it.
    router.go(u"/settings"_s);
    QCOMPARE(router.location(), u"/rooms/42"_s);
    router.go(u"/rooms/43?jump=9"_s);
    QCOMPARE(shell.roomId(), 43);
    QCOMPARE(shell.jump(), 9);

    // Four calls give three titles. The repeated direct chat is not sent twice; it is titled by
    // the third argument and not the second. Saved messages have a fixed title, and a group with
    // no names yet falls back to the application's name alone.
    shell.showRoomTitle(u"dm"_s, u"ignored"_s, u"Sara"_s);
    shell.showRoomTitle(u"dm"_s, u"ignored"_s, u"Sara"_s);
    shell.showRoomTitle(u"saved"_s, QString(), QString());
    shell.showRoomTitle(u"group"_s, QString(), QString());
    QCOMPARE(titles, (QStringList{u"Sara - Quorel"_s, u"Saved Messages - Quorel"_s, u"Quorel"_s}));
  }

  // While the screen lock covers a window, its keys and the mouse's Back button leave the pages
  // under the cover as they are: the top route stays and the address does not go back.
  void coveredWindowKeepsItsPagesStill_data()
  {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("next"); // an address to go back from, if the window has any
    QTest::addColumn<QString>("input");
    struct Shown
    {
      const char* window;
      QStringList arguments;
      QString start;
      QString next;
    };
    // Three windows by three inputs make nine rows, such as "room window, mouse Back". The
    // mini-app window leaves both addresses empty, which makes the test skip the navigation step
    // for it.
    for (const Shown& shown :
         {Shown{"main", {}, u"/"_s, u"/settings"_s},
          Shown{"room",
                {u"multi_window"_s, u"2"_s, u"--quorel-room=42"_s},
                u"/rooms/42"_s,
                u"/rooms/43"_s},
          Shown{"mini-app",
                {u"multi_window"_s, u"3"_s,
                 miniAppWindowArgument(u"{\"bot_id\":1,\"url\":\"https://a.example/\"}"_s)},
                {},
                {}}})
      for (const QString& input : {u"Escape"_s, u"Back"_s, u"mouse Back"_s})
        QTest::addRow("%s window, %s", shown.window, qPrintable(input))
            << shown.arguments << shown.start << shown.next << input;
  }
  void coveredWindowKeepsItsPagesStill()
  {
    QFETCH(QStringList, arguments);
    QFETCH(QString, start);
    QFETCH(QString, next);
    QFETCH(QString, input);
    Window w(arguments, u"en"_s, true);
    Scope& scope = w.app.scope();
    // Unix socket paths are limited to roughly a hundred bytes, so a short folder name leaves room
    // for the socket's file name.
    QTemporaryDir sockets(u"/tmp/qm-XXXXXX"_s);
    scope.override(windowsIoProvider,
                   std::make_unique<WindowsIo>(scope.read(clockProvider),
                                               scope.read(methodChannelsProvider), sockets.path(),
                                               false));
    // The lock is switched on before ScreenLock is built, because the test expects it to cover the
    // window straight away, before load().
    scope.read(preferencesProvider).patch([](Preferences p) {
      p.lockEnabled = true;
      return p;
    });
    const std::shared_ptr<PrefsStore> prefs = scope.read(sharedPrefsProvider).store;
    AwayWatch away;
    ScreenLock lock(
        prefs,
        SecureStore(prefs, u"Quorel shell lock test"_s, std::make_shared<test::FakeKeyring>()),
        scope.read(clockProvider), away, nullptr);
    // The installed pointer does not own the lock, which lives on this function's stack. The guard
    // below is declared after the lock and so runs before it is destroyed, also when a failed
    // check returns early; later tests then find no stale lock.
    ScreenLock::install(&lock);
    const auto uninstall = qScopeGuard([] { ScreenLock::install(nullptr); });
    QVERIFY(lock.covered());
    QVERIFY(w.app.load());
    Router& router = scope.read(routerProvider);
    // The first route may arrive only after load() has returned, and the dialog pushed below must
    // land on top of it.
    QTRY_VERIFY(w.navigator().depth() > 0);
    if (!start.isEmpty()) {
      QTRY_COMPARE(router.location(), start);
      // Gives the window an earlier address to return to. Without one, an unchanged address after
      // Back would prove nothing.
      router.go(next);
      QCOMPARE(router.location(), next);
    }
    const QString location = router.location();
    // A route on top for Escape to close.
    w.navigator().push(NavRoute::make(NavRoute::Kind::Dialog, QVariant()));
    // Counted with the dialog already on top, so a covered press must leave this number and the
    // press after unlocking must bring it down by exactly one.
    const int depth = w.navigator().depth();
    w.window()->show();
    w.window()->requestActivate();
    // Key events go to the active window, so without this wait a press could be lost and the
    // covered half of the test would pass for no reason.
    QVERIFY(QTest::qWaitForWindowActive(w.window()));
    QQuickItem* cover = w.window()->findChild<QQuickItem*>(u"passcodeScreen"_s);
    QVERIFY(cover && cover->isVisible());

    // Shared by the covered and the uncovered half, so the only difference between the two presses
    // is the lock. The mouse press lands in the middle of the window, over the cover.
    const auto press = [&] {
      if (input == u"mouse Back")
        QTest::mouseClick(w.window(), Qt::BackButton, Qt::NoModifier,
                          QPoint(w.window()->width() / 2, w.window()->height() / 2));
      else
        QTest::keyClick(w.window(), input == u"Escape" ? Qt::Key_Escape : Qt::Key_Back);
    };
    press();
    QTest::qWait(100); // nothing to wait for: the route would have closed by now
    QCOMPARE(w.navigator().depth(), depth);
    QCOMPARE(router.location(), location);

    // Unlocked, the same input reaches the pages again.
    lock.unlock();
    // The cover may take a moment to go; pressing earlier could still hit it.
    QTRY_VERIFY(!cover->isVisible());
    press();
    QTRY_COMPARE(w.navigator().depth(), depth - 1);
  }

  void miniAppWindow()
  {
    // Its home around the shell, the system's text scale alone, its socket in a folder of
    // the test's own.
    QTemporaryDir sockets(u"/tmp/qm-XXXXXX"_s);
    Window good({u"multi_window"_s, u"3"_s,
                 miniAppWindowArgument(u"{\"bot_id\":1,\"url\":\"https://a.example/\"}"_s)});
    Scope& scope = good.app.scope();
    scope.override(windowsIoProvider,
                   std::make_unique<WindowsIo>(scope.read(clockProvider),
                                               scope.read(methodChannelsProvider), sockets.path(),
                                               false));
    // A preference other than 1 is needed here: with 1.3 stored, the text scale of 1.0 checked
    // below can only mean that this window ignores it.
    scope.read(preferencesProvider).patch([](Preferences p) {
      p.textScale = 1.3;
      return p;
    });
    QVERIFY(good.app.load());
    QVERIFY(good.window()->findChild<QQuickItem*>(u"miniapp-home"_s));
    QVERIFY(good.window()->findChild<QQuickItem*>(u"miniapp-tabs"_s));
    // The layer belongs to the main window; this window has its own home and tabs instead.
    QVERIFY(!good.window()->findChild<QQuickItem*>(u"layer:MiniAppLayer"_s));
    QCOMPARE(scope.read(themeProvider).textScale(), 1.0);
    // Its home listens on the window's socket in that folder, and opens the launch after the
    // first frame.
    QObject* home = good.window()->property("home").value<QObject*>();
    QVERIFY(home);
    QVERIFY(home->property("listening").toBool());
    QVERIFY(QFile::exists(sockets.filePath(u"quorel-miniapps.sock"_s)));
    // A launch that is not a JSON object ends that window only, logged.
    Window bad({u"multi_window"_s, u"4"_s, miniAppWindowArgument(u"nope"_s)});
    // Has to be set before load(). It also makes the test fail if no warning with this beginning
    // is logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^mini app window: "_s));
    QVERIFY(!bad.app.load());
    // A false from load() has two meanings, told apart by exitRequested(): here the window alone
    // could not start, while a pending update at the main start asks the whole program to end.
    QVERIFY(!bad.app.exitRequested());
  }

  void pendingUpdateEndsOnlyAtMainStart()
  {
    int asked = 0;
    setPendingUpdateHook([&asked] {
      ++asked;
      return true;
    });
    // Loaded first, with the hook already answering true: a room window must start normally and
    // not even ask.
    Window room({u"multi_window"_s, u"2"_s, u"--quorel-room=5"_s});
    QVERIFY(room.app.load());
    QCOMPARE(asked, 0);
    Window main({});
    QVERIFY(!main.app.load());
    QVERIFY(main.app.exitRequested());
    QCOMPARE(asked, 1);
    // The hook holds a reference to the local counter and would also stop the main windows that
    // later tests load.
    setPendingUpdateHook({});
  }

  void textScale_data()
  {
    QTest::addColumn<double>("system");
    QTest::addColumn<double>("preference");
    QTest::addColumn<double>("expected");
    QTest::newRow("1.5 x 1.2") << 1.5 << 1.2 << 1.8;
    // A system factor of 0 stands for none reported and counts as 1, so the preference alone
    // decides: 1.2 and not 0.
    QTest::newRow("no system factor") << 0.0 << 1.2 << 1.2;
    QTest::newRow("plain") << 1.0 << 1.0 << 1.0;
  }
  void textScale()
  {
    QFETCH(double, system);
    QFETCH(double, preference);
    QFETCH(double, expected);
    // Not loaded: the theme comes from the scope alone and needs no window on screen.
    Window w({});
    Scope& scope = w.app.scope();
    scope.read(preferencesProvider).patch([preference](Preferences p) {
      p.textScale = preference;
      return p;
    });
    ThemeObject& theme = scope.read(themeProvider);
    theme.setSystemTextScale(system);
    QCOMPARE(theme.textScale(), expected);
    const ThemeObject plain(scope.read(preferencesProvider), scope.read(systemAppearanceProvider));
    // Checks that the scale reaches the fonts and not only the property. In the first row, size 20
    // must come out like size 20 x 1.8 = 36 from the plain theme.
    QCOMPARE(theme.ts(20).pixelSize(), QFont(plain.ts(20 * expected)).pixelSize());
    // The mini-app window keeps the system's scale alone.
    theme.setFollowsTextSize(false);
    // Passing 1.0 in the preference's place takes the stored one out of the product, so the rows
    // with 1.2 would fail if it still counted.
    QCOMPARE(theme.textScale(), effectiveTextScale(system, 1.0));
  }

  void saveToasts_data()
  {
    // The outcome travels as an int, which QTest can store without registering the enum, and is
    // cast back where it is used.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("toast");
    QTest::newRow("files") << int(SaveOutcome::files) << u"en"_s << u"File saved"_s;
    // The non-English row shows that a toast raised from C++ follows the window's language as the
    // pages do.
    QTest::newRow("downloads, Persian")
        << int(SaveOutcome::downloads) << u"fa"_s << u"در Downloads/Quorel ذخیره شد"_s;
    QTest::newRow("failed") << int(SaveOutcome::failed) << u"en"_s << u"Could not save"_s;
    // An empty text means that no toast is expected: whoever cancelled a save already knows it.
    QTest::newRow("cancelled: none") << int(SaveOutcome::cancelled) << u"en"_s << QString();
  }
  void saveToasts()
  {
    QFETCH(int, outcome);
    QFETCH(QString, language);
    QFETCH(QString, toast);
    Window w({}, language);
    QVERIFY(w.app.load());
    Toasts& toasts = w.app.scope().read(toastsProvider);
    // Attached after load(), so a change during start-up is not counted.
    QSignalSpy shown(&toasts, &Toasts::changed);
    w.app.scope().read(saveOutcomesProvider).add(SaveOutcome(outcome));
    // Read right after add() with no waiting, so the toast has to be raised within that call.
    QCOMPARE(shown.size(), toast.isEmpty() ? 0 : 1);
    if (!toast.isEmpty())
      QCOMPARE(toasts.message(), toast);
  }

  void screenshots_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    // Two languages at a narrow and a wide size make four rows, named like "fa-700"; Persian also
    // shows the layout from right to left.
    for (const QString& language : {u"fa"_s, u"en"_s}) {
      for (int width : {700, 1200})
        QTest::addRow("%s-%d", qPrintable(language), width) << language << width;
    }
  }
  void screenshots()
  {
    QFETCH(QString, language);
    QFETCH(int, width);
    Window w({}, language, true);
    QVERIFY(w.app.load());
    QQuickWindow* window = w.window();
    window->resize(width, 760);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(topKeys(w.navigator()), QStringList{u"home"_s});
    QTest::qWait(400);
    // The picture is not compared with a reference. The test fails only if the window cannot be
    // grabbed, and the image is kept for people to look at.
    const QImage shot = window->grabWindow();
    QVERIFY(!shot.isNull());
    keepScreenshot(shot, u"shell-home-%1-%2"_s.arg(language).arg(width));
  }

  // ---- the keyring locked or missing ----

  void keyringBanner_data()
  {
    QTest::addColumn<test::FakeKeyring::State>("state");
    QTest::addColumn<bool>("atStart"); // else: after a sign-in whose session it refused
    QTest::newRow("locked at start") << test::FakeKeyring::State::Locked << true;
    QTest::newRow("missing at start") << test::FakeKeyring::State::Missing << true;
    QTest::newRow("locked at sign-in") << test::FakeKeyring::State::Locked << false;
    QTest::newRow("missing at sign-in") << test::FakeKeyring::State::Missing << false;
  }

  void keyringBanner()
  {
    QFETCH(test::FakeKeyring::State, state);
    QFETCH(bool, atStart);
    QTemporaryDir dir;
    auto prefs = PrefsStore::open(dir.filePath(u"p.json"_s));
    prefs->set(u"language"_s, u"en"_s);
    // Shared with the store given to the window, so the test can change the keyring's state and
    // count its calls while the window is running.
    auto keyring = std::make_shared<test::FakeKeyring>();
    const QString service = u"quorel-test-shell"_s;
    // Must match the way the store names its items, service first and then the session key, or the
    // session put in below would not be found.
    const QString itemKey = service + u"/session"_s;
    Session session;
    session.server = u"https://example.invalid"_s;
    session.info.url = session.server;
    session.profile.id = 3;
    session.profile.displayName = u"Sara"_s;
    session.accessToken = u"shell-access"_s;
    session.refreshToken = u"shell-refresh"_s;
    session.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600);
    // Put straight into the fake's items before its state changes. The sign-in rows start with
    // nothing stored, so the item found at the end must have been written by Retry.
    if (atStart)
      keyring->items.insert(itemKey, QString::fromUtf8(session.toJson().toJson()));
    keyring->state = state;

    AppWindow app({});
    app.scope().override(sharedPrefsProvider, std::make_unique<SharedPrefs>(prefs));
    app.scope().override(secureStoreProvider,
                         std::make_unique<SecureStore>(prefs, service, keyring));
    // At start the window reads the stored session itself, as the program does.
    if (!atStart)
      app.scope().override(initialSessionProvider,
                           std::make_unique<std::optional<Session>>(session));
    QVERIFY(app.load());
    app.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.window()));
    SessionNotifier& notifier = app.scope().read(sessionProvider);
    if (!atStart) {
      // The signed-in window stores its session again (new tokens, profile or server info).
      notifier.updateInfo(notifier.session()->info);
    }
    // At start the session cannot be read, so the window is signed out. After a sign-in it stays
    // signed in from memory, although the keyring refused to store it.
    QCOMPARE(notifier.signedIn(), !atStart);

    auto* banner = app.window()->findChild<QQuickItem*>(u"keyringBanner"_s);
    QVERIFY(banner);
    QTRY_VERIFY(banner->isVisible());
    QVERIFY(banner->height() > 0);
    auto* message = app.window()->findChild<QQuickItem*>(u"keyringMessage"_s);
    QVERIFY(message);
    // One text serves all four rows: locked or missing, at start or after signing in.
    QCOMPARE(message->property("text").toString(),
             u"Your sign-in could not be saved: the system keyring is locked or missing"_s);
    // The row's name becomes part of the file name, so "locked at start" gives
    // keyring_banner_locked_at_start.
    keepScreenshot(
        app.window()->grabWindow(),
        u"keyring_banner_%1"_s.arg(QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'_')));

    auto* retry = app.window()->findChild<QQuickItem*>(u"keyringRetry"_s);
    QVERIFY(retry);
    // The centre is worked out at each click in scene coordinates, as the button may have moved
    // with the banner.
    const auto clickRetry = [&] {
      const QPointF centre = retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2));
      QTest::mouseClick(app.window(), Qt::LeftButton, {}, centre.toPoint());
    };
    // Still locked or missing: the message stays.
    const int calls = keyring->calls;
    clickRetry();
    // A rise in the count proves that the click led to a new attempt. Without it, a banner that is
    // still visible would also fit a click that did nothing.
    QTRY_VERIFY(keyring->calls > calls);
    // The button may be disabled while an attempt runs, and a click then would be lost; the next
    // one waits for this.
    QTRY_VERIFY(retry->isEnabled());
    QVERIFY(banner->isVisible());

    // Unlocked (or started): Retry reaches it, the message goes and the sign-in is kept.
    keyring->state = test::FakeKeyring::State::Available;
    clickRetry();
    QTRY_VERIFY(!banner->isVisible());
    // The hidden banner must also give up its height, or it would leave an empty strip above the
    // page.
    QCOMPARE(banner->height(), 0.0);
    // In the rows that began signed out, this is where the stored session finally comes in: Retry
    // reads it and signs the window in without a new login.
    QVERIFY(notifier.signedIn());
    QCOMPARE(notifier.session()->accessToken, u"shell-access"_s);
    QVERIFY(keyring->items.contains(itemKey));
    // The store was given the prefs as well as the keyring, so a fallback that wrote the token
    // there during the refusals would show up in this file.
    QFile file(dir.filePath(u"p.json"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("shell-access")); // never in the clear
  }
};

QUOREL_VIEW_TEST_MAIN(TestShellViews)
#include "tst_shell_views.moc"
