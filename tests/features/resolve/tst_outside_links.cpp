// Links from outside, handed over by the host, with the real main window on the loopback
// server's demo workspace: every link form the application accepts, signed in and signed out
// (the link waits for the sign-in). Each lands on the right page or on the marked placeholder
// of its screen, says why when it cannot, never crashes, and nothing on screen shows raw JSON
// or the application's own keys.

#include "account/session_notifier.h"
#include "account/stored_session.h"
#include "await.h"
#include "base/app_info.h"
#include "base/clock.h"
#include "base/method_channel.h"
#include "base/prefs_store.h"
#include "demo_workspace.h"
#include "features/calls/qml/call_screen_model.h"
#include "features/home/screen_names.h"
#include "features/invite/qml/invite_model.h"
#include "features/resolve/deep_links.h"
#include "features/resolve/qml/resolve_model.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "main_window.h"
#include "platform/secure_store.h"
#include "shell/qml/app_main.h"
#include "shell/referral.h"
#include "shell/windows/windows_io.h"
#include "test_server.h"
#include "ui/qml/text_style.h"

#include "ui/screenshot.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// A call link opens the call page, whose media page is a real web view. Qt WebEngine's own
// teardown deletes one of Chromium's objects through a type of another size (Debian's build of
// the engine, not instrumented here), which the address sanitizer would stop this program for;
// that one check is off in this program only.
extern "C" const char* __asan_default_options()
{
  return "new_delete_type_mismatch=0";
}
#endif
#endif

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

QString site(const QString& path)
{
  return u"https://"_s + siteHost() + path;
}

QString webApp(const QString& path)
{
  return u"https://"_s + webAppHost() + path;
}

/// The visible item named `name`, or null.
QQuickItem* shown(QQuickWindow* window, const QString& name)
{
  // The visual tree: pages made by a repeater (a pane navigator's) hang only there.
  QList<QQuickItem*> items{window->contentItem()};
  while (!items.isEmpty()) {
    QQuickItem* item = items.takeFirst();
    if (item->objectName() == name && item->isVisible() && item->width() > 0 && item->height() > 0)
      return item;
    items.append(item->childItems());
  }
  return nullptr;
}

/// Texts on screen that show raw JSON or the application's own keys: the route keys of the
/// home screen, explore places and the names of screens as the code calls them.
QStringList internalTexts(QQuickWindow* window)
{
  static const QRegularExpression json(u"[{\\[]\\s*\"|\"\\s*:"_s);
  static const QRegularExpression keys(
      u"\\b(forYou|chatsList|adsPage|exploreTab|exploreMain|settingsPane|settingsPage|ownProfile|"
      "chatPage|explorePage|PersonProfilePage|PublicRoomPreview|SystemRoomScreen|ChatScreen|"
      "MiniAppWindow|miniApp|systemRoom)\\b"_s);
  QStringList ids = home::namedScreens();
  ids << u"ads"_s << u"user"_s << u"room"_s << u"missing"_s << u"home"_s;
  const QStringList icons{iconFamily(u"filled"_s), iconFamily(u"outlined"_s),
                          iconFamily(u"round"_s)};
  QStringList found;
  for (QQuickItem* item : window->findChildren<QQuickItem*>()) {
    // Icons are texts of the icon font, named by their ligatures ("explore", "tag").
    if (!item->isVisible() || !item->inherits("QQuickText") ||
        icons.contains(item->property("font").value<QFont>().family()))
      continue;
    const QString text = item->property("text").toString();
    if (text.contains(json) || text.contains(keys) || ids.contains(text.trimmed()) ||
        text.contains(u"Placeholder:"))
      found << text;
  }
  return found;
}

} // namespace

class TestOutsideLinks : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    QStandardPaths::setTestModeEnabled(true);
    initApplication();
  }

  void linkFromOutside_data()
  {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("language");
    // Where the window lands (after the sign-in when the link came while signed out).
    QTest::addColumn<QString>("location");
    // What is on screen there: an item's name (a placeholder is "placeholder:<screen>").
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("toast");
    // The link asks before it acts as the user (a bot's app): the test says yes.
    QTest::addColumn<bool>("confirm");
    // Launches that reach the mini-app window.
    QTest::addColumn<int>("launches");

    struct Row
    {
      const char* name;
      QString link;
      QString language;
      QString location;
      QString marker;
      QString toast = {};
      bool confirm = false;
      int launches = 0;
    };
    const QList<Row> rows{
        {"join, member", u"quorel://join?invite=TEAMinvite1"_s, u"en"_s, u"/invite/TEAMinvite1"_s,
         u"inviteScreen"_s},
        {"join, to join", u"quorel://join?invite=BOOKclub22"_s, u"fa"_s, u"/invite/BOOKclub22"_s,
         u"inviteScreen"_s},
        {"join, unknown key", u"quorel://join?invite=NOSUCHkey9"_s, u"en"_s,
         u"/invite/NOSUCHkey9"_s, u"inviteFailed"_s},
        {"resolve, a person", u"quorel://resolve?domain=@sara_rad"_s, u"en"_s, u"/rooms/2"_s,
         u"chatScreen"_s},
        {"resolve, no messages", u"quorel://resolve?domain=kian_moradi"_s, u"fa"_s,
         u"/kian_moradi"_s, u"personProfilePage"_s},
        {"resolve, a room", u"quorel://resolve?domain=teamroom"_s, u"en"_s, u"/rooms/3"_s,
         u"chatScreen"_s},
        {"resolve, nobody", u"quorel://resolve?domain=nobody_here"_s, u"en"_s,
         u"/resolve/nobody_here"_s, u"resolveNotFound"_s},
        {"site handle", site(u"/@sara_rad"_s), u"en"_s, u"/rooms/2"_s, u"chatScreen"_s},
        {"site plus invite", site(u"/+TEAMinvite1"_s), u"en"_s, u"/invite/TEAMinvite1"_s,
         u"inviteScreen"_s},
        {"site invite", site(u"/invite/BOOKclub22/extra"_s), u"en"_s, u"/invite/BOOKclub22"_s,
         u"inviteScreen"_s},
        {"site /p code", site(u"/p/ABCDEFGHIJ"_s), u"fa"_s, u"/p/ABCDEFGHIJ"_s,
         u"placeholder:ads"_s},
        {"referral", webApp(u"/r/AB12cd"_s), u"en"_s, u"/"_s, u"roomsList"_s},
        {"mini app", u"quorel://resolve?domain=shopbot&appname=store&startapp=x1"_s, u"en"_s,
         u"/rooms/4"_s, u"chatScreen"_s, QString(), true, 1},
        {"main app", site(u"/@shopbot?startapp=x2"_s), u"fa"_s, u"/rooms/4"_s, u"chatScreen"_s,
         QString(), true, 1},
        {"no such app", u"quorel://resolve?domain=shopbot&appname=nothere&startapp=x1"_s, u"en"_s,
         u"/rooms/4"_s, u"chatScreen"_s, u"This bot has no such app"_s, true, 0},
        {"web app, businesses", webApp(u"/b"_s), u"en"_s, u"/b"_s, u"placeholder:businesses"_s},
        {"web app, short videos", webApp(u"/reels"_s), u"fa"_s, u"/reels"_s, u"explore-tab"_s},
        {"web app, a short video", webApp(u"/reels/3/7"_s), u"en"_s, u"/reels/3/7"_s,
         u"reelRoute"_s},
        {"web app, a call", webApp(u"/call/3?ring=1&video=1"_s), u"en"_s, u"/call/3?outside=1"_s,
         u"callJoinQuestion"_s},
        {"web app, starred", webApp(u"/system/starred"_s), u"en"_s, u"/system/starred"_s,
         u"systemRoom"_s},
        {"web app, settings", webApp(u"/settings"_s), u"fa"_s, u"/settings"_s, u"settingsTab"_s},
        {"web app, no route", webApp(u"/a/b/c/d"_s), u"en"_s, u"/a/b/c/d"_s, u"notFoundPage"_s},
        {"malformed key", u"quorel://join?invite=abc"_s, u"en"_s, QString(), QString(),
         u"This link is not valid"_s},
        {"unknown action", u"quorel://settings?x=1"_s, u"fa"_s, QString(), QString(),
         u"این لینک معتبر نیست"_s},
        {"foreign site", u"https://example.com/@sara_rad"_s, u"en"_s, QString(), QString(),
         u"This link is not valid"_s},
        {"not a link", u"hello there"_s, u"en"_s, QString(), QString(),
         u"This link is not valid"_s},
    };
    for (const Row& row : rows) {
      for (const bool signedIn : {true, false}) {
        QTest::addRow("%s, %s", row.name, signedIn ? "signed in" : "signed out")
            << row.link << row.language << row.location << row.marker << row.toast << row.confirm
            << row.launches;
      }
    }
  }

  void linkFromOutside()
  {
    QFETCH(QString, link);
    QFETCH(QString, language);
    QFETCH(QString, location);
    QFETCH(QString, marker);
    QFETCH(QString, toast);
    QFETCH(bool, confirm);
    QFETCH(int, launches);
    const bool signedIn = QString::fromUtf8(QTest::currentDataTag()).endsWith(u"signed in");

    TestServer server;
    QVERIFY(server.listen());
    installDemoWorkspace(server);
    const QString address = server.baseUrl().toString(QUrl::StripTrailingSlash);

    QTemporaryDir dir;
    QTemporaryDir sockets(u"/tmp/qr-XXXXXX"_s);
    auto prefs = PrefsStore::open(dir.filePath(u"p.json"_s));
    prefs->set(u"language"_s, language);
    // The mini-app window of this test: a listener on the window's private socket folder.
    SystemClock clock;
    MethodChannels channels;
    WindowsIo miniApps(clock, channels, sockets.path(), false);
    QList<QJsonObject> launched;
    QVERIFY(miniApps.listenMiniAppLaunches(
        [&](const QString& line) { launched << QJsonDocument::fromJson(line.toUtf8()).object(); }));
    const QString service = u"Quorel outside links %1"_s.arg(QCoreApplication::applicationPid());
    {
      auto window = showMainWindow(prefs, service, [&](Scope& scope) {
        scope.override(windowsIoProvider,
                       std::make_unique<WindowsIo>(scope.read(clockProvider),
                                                   scope.read(methodChannelsProvider),
                                                   sockets.path(), false));
      });
      QVERIFY(window);
      AppWindow& app = *window;
      QQuickWindow* view = app.window();
      Router& router = app.scope().read(routerProvider);
      Toasts& toasts = app.scope().read(toastsProvider);
      SessionNotifier& session = app.scope().read(sessionProvider);
      MethodChannel& links = app.scope().read(methodChannelsProvider).channel(channel_names::links);
      QTRY_COMPARE(router.location(), u"/login"_s);
      const auto signIn = [&] {
        await(session.login(await(session.probe(address)), u"demo"_s, demoPassword()));
      };

      // A link that names nothing says so at once, signed in or not.
      const bool malformed = location.isEmpty();
      if (signedIn) {
        signIn();
        QTRY_COMPARE(router.location(), u"/"_s);
        links.send(u"link"_s, link);
        if (malformed)
          QTRY_COMPARE(toasts.message(), toast);
      } else {
        links.send(u"link"_s, link);
        if (malformed)
          QTRY_COMPARE(toasts.message(), toast);
        // The sign-in comes first; the link waits for it.
        QTest::qWait(100);
        QCOMPARE(router.location(), u"/login"_s);
        QVERIFY(shown(view, u"loginFlow"_s));
        signIn();
      }

      if (confirm) {
        Navigator& navigator = app.scope().read(rootNavigatorProvider);
        QTRY_VERIFY(navigator.top() && navigator.top()->kind() == NavRoute::Kind::Dialog);
        navigator.top()->close(true);
      }
      QTRY_COMPARE(router.location(), location.isEmpty() ? u"/"_s : location);
      if (!marker.isEmpty()) {
        QTRY_VERIFY2(shown(view, marker), qPrintable(marker));
        if (marker.startsWith(u"placeholder:")) {
          // The screen's name in the user's language.
          const home::ScreenName name = home::screenName(marker.mid(12));
          auto* title = shown(view, marker)->findChild<QQuickItem*>(u"placeholderTitle"_s);
          QVERIFY(title);
          QCOMPARE(title->property("text").toString(), language == u"fa" ? name.fa : name.en);
        }
      }
      if (marker == u"inviteScreen") {
        auto* invite = view->findChild<InviteModel*>();
        QTRY_VERIFY(invite && invite->loaded());
        QVERIFY(!invite->name().isEmpty());
        QVERIFY(!invite->members().isEmpty());
      }
      if (marker == u"callJoinQuestion") {
        // A call link from outside asks first: nothing is asked of the server until Join,
        // which joins without ringing and with the camera off.
        const QString joins = u"/api/v1/rooms/3/call"_s;
        QTest::qWait(150);
        QVERIFY(server.requestsTo("POST", joins).isEmpty());
        auto* call = view->findChild<CallScreenModel*>();
        QVERIFY(call && call->asking());
        call->join();
        QTRY_COMPARE(router.location(), u"/call/3"_s);
        QTRY_COMPARE(server.requestsTo("POST", joins).size(), 1);
        const QJsonObject body =
            QJsonDocument::fromJson(server.requestsTo("POST", joins).first().body).object();
        QCOMPARE(body.value("ring").toBool(true), false);
        QCOMPARE(body.value("video").toBool(true), false);
      }
      if (!toast.isEmpty() && !malformed)
        QTRY_COMPARE(toasts.message(), toast);
      QTRY_COMPARE(launched.size(), launches);
      if (launches > 0)
        QCOMPARE(launched.first().value("bot_id").toInteger(), 4);
      if (link.endsWith(u"/r/AB12cd"))
        QCOMPARE(app.scope().read(referralProvider).code(), u"AB12CD"_s);
      // Let whatever the page started settle, then look at the screen.
      QTest::qWait(150);
      keepScreenshot(view->grabWindow(),
                     u"outside_link_"_s +
                         QString::fromUtf8(QTest::currentDataTag())
                             .replace(QRegularExpression(u"[^A-Za-z0-9]+"_s), u"_"_s));
      const QStringList internal = internalTexts(view);
      QVERIFY2(internal.isEmpty(), qPrintable(internal.join(u" | "_s)));
      // Joining through the link opens the room.
      if (auto* invite = view->findChild<InviteModel*>(); invite && invite->loaded()) {
        const QString room = u"/rooms/"_s + (invite->member() ? u"3"_s : u"5"_s);
        invite->open();
        QTRY_COMPARE(router.location(), room);
      }
    }
    SecureStore store(prefs, service);
    try {
      await(store.remove(storedSessionKey()));
    } catch (...) {
    }
  }
};

QTEST_MAIN(TestOutsideLinks)
#include "tst_outside_links.moc"
