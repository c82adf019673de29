// The home screen's Apps tab: the page's address, short links, shares, galleries and the bottom
// inset as tables; the tab's events over the loopback server (a bot's chat or main app, the
// router for everything else, one short link at a time, screenshots in the media viewer, the
// copied share, outside links, a bot's reviews and the reload after them), the cover on the
// window's clock, the remembered place and Back through the page's history.

#include "features/home/home_state.h"
#include "features/miniapps/apps_tab.h"
#include "features/miniapps/qml/apps_tab_model.h"
#include "features/miniapps/qml/mini_app_page_model.h"
#include "features/resolve/deep_links.h"
#include "kit/qml/nav_object.h"
#include "support/signed_in_window.h"
#include "support/worlds/mini_app_world.h"

#include <QClipboard>
#include <QCoro/QCoroSignal>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// The replies and expected routes below spell these ids out, as in /api/v1/users/6 and /rooms/50,
// so they must change together.
constexpr qint64 kAppsBot = 6;
constexpr qint64 kAppsDirect = 50;
// The site for the tables of plain functions. Tests with a window use the loopback server's
// address instead.
const QString kSite = u"https://quorel.app"_s;

// Text that is not a JSON object gives an empty object, without a failure here.
QJsonObject appsObj(const char* json)
{
  return QJsonDocument::fromJson(json).object();
}

/// The web view as the controller sees it: its steps back and reloads counted.
class CountingView : public QObject
{
  Q_OBJECT
public:
  // Q_INVOKABLE lets a caller that holds just a QObject reach these two by name.
  Q_INVOKABLE void reload() { ++reloads; }
  Q_INVOKABLE void goBack() { ++backs; }
  int reloads = 0;
  int backs = 0;
};

/// Opens once: a sheet held behind it closes.
class SheetGate : public QObject
{
  Q_OBJECT
signals:
  void opened();
};

/// The reviews sheet: every request kept; it closes at once, or with `hold` once released.
class RecordingReviews : public BusinessReviews
{
public:
  using BusinessReviews::BusinessReviews;
  // The request is stored before any waiting, so a test can look at it while the sheet is still
  // open. It is taken by value, so the coroutine has its own copy across the wait.
  QCoro::Task<> showBusinessReviews(BusinessReviewsRequest request) override
  {
    shown << request;
    if (hold)
      co_await qCoro(&gate, &SheetGate::opened);
  }
  // Lets a held sheet close from the next turn of the event loop, not inside this call. The flag
  // goes down first, so later sheets do not wait. The gate is the timer's context, so the timer
  // does nothing once the gate is gone.
  void release()
  {
    hold = false;
    QTimer::singleShot(0, &gate, [this] { emit gate.opened(); });
  }
  QList<BusinessReviewsRequest> shown;
  // Must be set before the event that shows the sheet, since it is read once, when the sheet is
  // asked for.
  bool hold = false;
  SheetGate gate;
};

/// Outside links kept instead of the browser.
class RecordingBrowser : public MiniAppAsks
{
public:
  using MiniAppAsks::MiniAppAsks;
  void openInBrowser(const QUrl& url) override { opened << url.toString(); }
  QStringList opened;
};

/// A signed-in window whose Apps site is the loopback server, with bot 6 ("somebot", a main
/// app), person 5 ("someone") and their direct chat 50.
struct AppsWorld
{
  // Fills the server and replaces the providers before a test makes its tab. The two recorders
  // belong to the window's scope, and this struct keeps references to them for the checks.
  AppsWorld()
      : w({.openers = true})
      , apps(w.server)
      , reviews(
            w.scope.override(businessReviewsProvider, std::make_unique<RecordingReviews>(w.scope)))
      , browser(w.scope.override(miniAppAsksProvider, std::make_unique<RecordingBrowser>(w.scope)))
  {
    // The page's address and the origin allowed for screenshots then both come from the loopback
    // server.
    w.scope.override(appsSiteProvider, std::make_unique<QString>(w.base()));
    apps.addName(u"somebot"_s, appsObj(R"({"type": "user", "user": {"id": 6, "is_bot": true,
                                          "display_name": "Some bot"}})"));
    // This bot has neither a display name here nor a main app in its profile below, which serves
    // the fallbacks: the chat in place of the app, and the handle in place of the title.
    apps.addName(u"nomainbot"_s, appsObj(R"({"type": "user", "user": {"id": 7, "is_bot": true}})"));
    apps.addName(u"someone"_s, appsObj(R"({"type": "user", "user": {"id": 5, "is_bot": false}})"));
    apps.addName(u"someroom"_s, appsObj(R"({"type": "room", "room": {"id": 9, "member": true}})"));
    w.world.addRoom({{"id", kAppsDirect}, {"type", "dm"}, {"name", ""}});
    w.server.replyJson("GET", "/api/v1/users/6", 200, appsObj(R"({"id": 6, "is_bot": true,
                                   "bot_info": {"main_app": "https://shop.example/main"}})"));
    w.server.replyJson("GET", "/api/v1/users/7", 200, appsObj(R"({"id": 7, "is_bot": true})"));
    // One reply for whichever person is asked for, so a chat with bot 7 also ends at /rooms/50.
    w.server.replyJson("POST", "/api/v1/rooms/dm", 200,
                       QJsonObject{{"id", kAppsDirect},
                                   {"type", "dm"},
                                   {"name", ""},
                                   {"role", "member"},
                                   {"last_read_seq", 0},
                                   {"last_seq", 0}});
    SignedInWindow::acceptMessages(w.server);
    // Starts on the Apps tab, so a test can tell a move to the chats tab, 0, from staying, 1.
    w.scope.read(tabProvider).set(1);
  }
  // Counts the name lookups in the server's log, which shows whether a link was resolved or went
  // straight to the router.
  int resolves() const { return int(apps.log().filter(u"resolve "_s).size()); }

  // Declared first because the members below are built from it. It is also destroyed last.
  SignedInWindow w;
  MiniAppWorld apps;
  RecordingReviews& reviews;
  RecordingBrowser& browser;
};

/// The tab of `world`'s window; with `withView` its page is a counting view.
struct Tab
{
  // Attaching the model to the scope is enough for most tests. A view is added for those that
  // count steps back or reloads.
  explicit Tab(AppsWorld& world, bool withView = false)
  {
    model.attach(world.w.scope);
    if (!withView)
      return;
    // The counting view takes no bridge script, and says so.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"the view takes no bridge script"_s));
    model.controller()->attach(&view, nullptr, u"web_apps"_s);
  }
  void link(const QString& path) { model.event(u"web_app_open_tg_link"_s, {{"path_full", path}}); }

  // Declared before the model, so the model is destroyed first and its view outlives it.
  CountingView view;
  AppsTabModel model;
};

} // namespace

// Test data columns need types that are declared to the meta-object system, and these optionals
// are not declared by Qt itself.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<AppShare>)
Q_DECLARE_METATYPE(std::optional<AppGallery>)

class TestAppsTab : public QObject
{
  Q_OBJECT

private slots:
  // Standard paths point to test locations from here on, so a run leaves the real user's files
  // alone.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void address_data()
  {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<std::optional<QString>>("page");
    QTest::addColumn<QString>("address");
    // Wraps the text explicitly, so that the cell has exactly the column's type, an optional
    // string.
    const auto at = [](const char* page) {
      return std::optional<QString>(QString::fromUtf8(page));
    };
    // The page's own query stays, and the two parameters are appended with "&". Without a query
    // they start with "?", as in the next row.
    QTest::newRow("remembered, dark") << true << at("/apps/games?sort=new")
                                      << kSite + u"/apps/games?sort=new&inapp=1&theme=dark"_s;
    QTest::newRow("nothing, light")
        << false << std::optional<QString>() << kSite + u"/apps?inapp=1&theme=light"_s;
    QTest::newRow("/apps itself") << true << at("/apps") << kSite + u"/apps?inapp=1&theme=dark"_s;
    QTest::newRow("/apps?q") << false << at("/apps?q=1")
                             << kSite + u"/apps?q=1&inapp=1&theme=light"_s;
    // Sharing the first five characters is not enough: what follows "/apps" must end it or go on
    // with "/" or "?". Otherwise the front page opens.
    QTest::newRow("/appsx") << false << at("/appsx") << kSite + u"/apps?inapp=1&theme=light"_s;
    QTest::newRow("a double slash")
        << false << at("/apps//evil.example") << kSite + u"/apps?inapp=1&theme=light"_s;
    QTest::newRow("\"//\" alone") << false << at("//") << kSite + u"/apps?inapp=1&theme=light"_s;
    // A pattern's end sign may let one final line break pass, so this row makes sure that the
    // whole text is matched.
    QTest::newRow("a line break after /apps")
        << false << at("/apps\n") << kSite + u"/apps?inapp=1&theme=light"_s;
    QTest::newRow("elsewhere") << false << at("/rooms/1") << kSite + u"/apps?inapp=1&theme=light"_s;
  }
  void address()
  {
    QFETCH(bool, dark);
    QFETCH(std::optional<QString>, page);
    // QTEST compares with the named column of the current row. The other tables are checked in the
    // same way.
    QTEST(appsUrl(kSite, dark, page), "address");
  }

  void shortLinks_data()
  {
    QTest::addColumn<QString>("path");
    QTest::addColumn<std::optional<QString>>("route");
    const std::optional<QString> none;
    const auto to = [](const char* route) {
      return std::optional<QString>(QString::fromUtf8(route));
    };
    QTest::newRow("two characters") << u"/ab"_s << none;
    QTest::newRow("a digit first") << u"/1bot"_s << none;
    QTest::newRow("dashes") << u"/a-b-c"_s << none;
    QTest::newRow("a line break") << u"/abc\n"_s << none;
    // One letter and 32 more make 33, one over the limit. With 31 more, the row for 32 characters
    // is just accepted.
    QTest::newRow("33 characters") << u"/a"_s + QString(32, u'b') << none;
    QTest::newRow("a path below") << u"/somebot/app"_s << none;
    QTest::newRow("no slash") << u"somebot"_s << none;
    QTest::newRow("32 characters")
        << u"/a"_s + QString(31, u'b') << std::optional<QString>(u"/@a"_s + QString(31, u'b'));
    QTest::newRow("no query") << u"/somebot"_s << to("/@somebot");
    // Of the query just start, startapp and startattach reach the route; x is dropped.
    QTest::newRow("others dropped") << u"/somebot?x=1&start=abc"_s << to("/@somebot?start=abc");
    // The route has its own fixed order, start, startapp, startattach, however the link was
    // written. The empty start stays, while text is dropped.
    QTest::newRow("in their order, empty kept")
        << u"/somebot?startattach=c&start=&startapp=b&text=t"_s
        << to("/@somebot?start=&startapp=b&startattach=c");
    QTest::newRow("only others") << u"/somebot?x=1"_s << to("/@somebot");
    // Values pass on still encoded. Decoding %26 to "&" would split the value and begin a new
    // parameter.
    QTest::newRow("encoded values") << u"/somebot?start=a%26b+c"_s << to("/@somebot?start=a%26b+c");
  }
  void shortLinks()
  {
    QFETCH(QString, path);
    QTEST(appLinkRoute(path), "route");
  }

  void shares_data()
  {
    QTest::addColumn<QString>("link");
    QTest::addColumn<std::optional<AppShare>>("share");
    // Both values are decoded: %3A%2F%2F becomes "://" and %20 a space.
    QTest::newRow("https with text")
        << u"/share/url?url=https%3A%2F%2Fa.example%2Fx&text=Try%20it"_s
        << std::optional(AppShare{u"Try it"_s, QUrl(u"https://a.example/x"_s)});
    QTest::newRow("http, no text")
        << u"/share/url?url=http%3A%2F%2Fa.example"_s
        << std::optional(AppShare{QString(), QUrl(u"http://a.example"_s)});
    // The address must be http or https. With another scheme there is no share at all, not one
    // with an empty address.
    QTest::newRow("another scheme")
        << u"/share/url?url=javascript%3Aalert(1)"_s << std::optional<AppShare>();
    QTest::newRow("a file") << u"/share/url?url=file%3A%2F%2F%2Fetc%2Fpasswd"_s
                            << std::optional<AppShare>();
    QTest::newRow("another path") << u"/share/urls?url=https%3A%2F%2Fa.example"_s
                                  << std::optional<AppShare>();
    QTest::newRow("no url") << u"/share/url?text=x"_s << std::optional<AppShare>();
  }
  void shares()
  {
    QFETCH(QString, link);
    QTEST(appShare(link), "share");
  }

  void galleries_data()
  {
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<std::optional<AppGallery>>("gallery");
    QJsonArray many;
    QStringList first20;
    // 25 addresses of the site, and beside them the first 20, which is what a gallery keeps.
    for (int i = 0; i < 25; ++i) {
      many.append(kSite + u"/s/%1.png"_s.arg(i));
      if (i < 20)
        first20 << kSite + u"/s/%1.png"_s.arg(i);
    }
    const QStringList one{kSite + u"/s/a.png"_s};
    QTest::newRow("25 give 20") << QJsonObject{{"urls", many}, {"index", 3}, {"title", "Shop"}}
                                << std::optional(AppGallery{3, u"Shop"_s, first20});
    // The index is limited to the kept addresses: 99 becomes 19, the last of 20, and not 24, the
    // last of the 25 sent.
    QTest::newRow("index 99: the last")
        << QJsonObject{{"urls", many}, {"index", 99}} << std::optional(AppGallery{19, {}, first20});
    QTest::newRow("index \"x\": 0")
        << QJsonObject{{"urls", QJsonArray{one.first()}}, {"index", "x"}}
        << std::optional(AppGallery{0, {}, one});
    QTest::newRow("index 1.7 of 2: 1")
        << QJsonObject{{"urls", QJsonArray{one.first(), one.first()}}, {"index", 1.7}}
        << std::optional(AppGallery{1, {}, {one.first(), one.first()}});
    QTest::newRow("negative index: 0")
        << QJsonObject{{"urls", QJsonArray{one.first()}}, {"index", -4}}
        << std::optional(AppGallery{0, {}, one});
    // A title of the wrong type is converted, while an index of the wrong type falls back to 0.
    QTest::newRow("a number title as text")
        << QJsonObject{{"urls", QJsonArray{one.first()}}, {"title", 7}}
        << std::optional(AppGallery{0, u"7"_s, one});
    QJsonArray foreign = many;
    // One foreign address among the first 20 refuses the whole gallery; it is not just left out.
    foreign.replace(4, u"https://evil.example/s.png"_s);
    QTest::newRow("one foreign address")
        << QJsonObject{{"urls", foreign}} << std::optional<AppGallery>();
    // The list is cut to 20 before the addresses are checked, so position 22 is not looked at.
    QTest::newRow("a foreign one after 20 does not count")
        << QJsonObject{{"urls",
                        [&] {
                          QJsonArray a = many;
                          a.replace(22, u"https://evil.example/s.png"_s);
                          return a;
                        }()}}
        << std::optional(AppGallery{0, {}, first20});
    // The same site means the same scheme, host and port. This row differs in the port, the next
    // one in the scheme.
    QTest::newRow("another port") << QJsonObject{{"urls",
                                                  QJsonArray{u"https://quorel.app:8443/s.png"_s}}}
                                  << std::optional<AppGallery>();
    QTest::newRow("plain http of the site")
        << QJsonObject{{"urls", QJsonArray{u"http://quorel.app/s.png"_s}}}
        << std::optional<AppGallery>();
    QTest::newRow("not an address")
        << QJsonObject{{"urls", QJsonArray{5}}} << std::optional<AppGallery>();
    QTest::newRow("a data address")
        << QJsonObject{{"urls", QJsonArray{u"data:image/png;base64,AAAA"_s}}}
        << std::optional<AppGallery>();
    // An empty list gives no gallery, so the viewer is not opened with nothing to show.
    QTest::newRow("empty") << QJsonObject{{"urls", QJsonArray()}} << std::optional<AppGallery>();
    QTest::newRow("not a list") << QJsonObject{{"urls", "x"}} << std::optional<AppGallery>();
    QTest::newRow("missing") << QJsonObject() << std::optional<AppGallery>();
  }
  void galleries()
  {
    QFETCH(QJsonObject, data);
    QTEST(appGallery(data, kSite), "gallery");
  }

  void galleryItems()
  {
    const QList<MediaItem> named =
        appGalleryItems({1, u"Shop"_s, {kSite + u"/a.png"_s, kSite + u"/b.png"_s}});
    QCOMPARE(named.size(), 2);
    // The id counts positions from 0 and the file name from 1, so the second screenshot is
    // "app-shot-1-" with its address but is named "Shop 2.png". The position keeps the ids apart
    // even when an address repeats.
    QCOMPARE(named.at(1).id(), u"app-shot-1-"_s + kSite + u"/b.png"_s);
    QCOMPARE(named.at(1).mime(), u"image/png"_s);
    QCOMPARE(named.at(1).attachment.value(u"name"_s).toString(), u"Shop 2.png"_s);
    QCOMPARE(named.at(1).url, kSite + u"/b.png"_s);
    QCOMPARE(named.at(1).authorName, u"Shop"_s);
    // Screenshots belong to no room, which 0 stands for.
    QCOMPARE(named.at(1).roomId, 0);
    // Without a title the file name begins with "app".
    const QList<MediaItem> untitled = appGalleryItems({0, QString(), {kSite + u"/a.png"_s}});
    QCOMPARE(untitled.at(0).attachment.value(u"name"_s).toString(), u"app 1.png"_s);
  }

  void bottomInset_data()
  {
    QTest::addColumn<int>("inset");
    QTest::addColumn<int>("free");
    QTest::newRow("0") << 0 << 88;
    // Below 64 the inset gets 88 more: 63 + 88 = 151. From 64 on it is taken as it is, so the
    // result drops to 64 at that boundary.
    QTest::newRow("63") << 63 << 151;
    QTest::newRow("64") << 64 << 64;
    QTest::newRow("70") << 70 << 70;
  }
  void bottomInset()
  {
    QFETCH(int, inset);
    QTEST(appsBottomInset(inset), "free");
  }

  void site()
  {
    // A bare port means plain http on this machine. A full address of a server, or none, gives the
    // public site.
    QCOMPARE(defaultAppsSite(u":8787"_s), u"http://127.0.0.1:8787"_s);
    QCOMPARE(defaultAppsSite(u"https://chat.example"_s), siteLink(QString()));
    QCOMPARE(defaultAppsSite(QString()), siteLink(QString()));
  }

  // A short link of the page: a bot with a start opens its chat on the chats tab, with
  // "startapp" its main app over the chat; anything else goes to the router.
  void opens_data()
  {
    // "sent" lists the messages posted to the chat, "app" is the launched address or empty for no
    // launch, and "tab" is 0 for chats or 1 for Apps. "resolves" counts the name lookups.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("app");
    QTest::addColumn<QString>("startParam");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("resolves");
    QTest::newRow("start: the chat and /start")
        << u"/somebot?start=abc"_s << u"/rooms/50"_s << QStringList{u"/start abc"_s} << QString()
        << QString() << 0 << 1;
    QTest::newRow("startapp: the main app, the chat behind")
        << u"/somebot?startapp=x"_s << u"/rooms/50"_s << QStringList()
        << u"https://shop.example/main"_s << u"x"_s << 0 << 1;
    // startapp wins over start: the app is launched with "x" and no "/start abc" is sent.
    QTest::newRow("both: only the app")
        << u"/somebot?start=abc&startapp=x"_s << u"/rooms/50"_s << QStringList()
        << u"https://shop.example/main"_s << u"x"_s << 0 << 1;
    // It counts that startapp is there, not that it has a value. The app starts with an empty
    // parameter.
    QTest::newRow("empty startapp: the main app")
        << u"/somebot?startapp="_s << u"/rooms/50"_s << QStringList()
        << u"https://shop.example/main"_s << QString() << 0 << 1;
    // The chat opens all the same, but the parameter has nowhere to go: nothing is launched and
    // nothing is sent.
    QTest::newRow("a bot without a main app: its chat")
        << u"/nomainbot?startapp=x"_s << u"/rooms/50"_s << QStringList() << QString() << QString()
        << 0 << 1;
    QTest::newRow("no start: the router")
        << u"/somebot"_s << u"/@somebot"_s << QStringList() << QString() << QString() << 1 << 0;
    // "+" stands for a space, so this start is blank and the name is not looked up. The route
    // still carries the "+" as it was written.
    QTest::newRow("a blank start: the router") << u"/somebot?start=+"_s << u"/@somebot?start=+"_s
                                               << QStringList() << QString() << QString() << 1 << 0;
    QTest::newRow("a person: the router") << u"/someone?start=abc"_s << u"/@someone?start=abc"_s
                                          << QStringList() << QString() << QString() << 1 << 1;
    QTest::newRow("a room: the router") << u"/someroom?start=abc"_s << u"/@someroom?start=abc"_s
                                        << QStringList() << QString() << QString() << 1 << 1;
    // This name is not registered with the server, so the lookup finds nobody and the router gets
    // the link with its query.
    QTest::newRow("no such name: the router")
        << u"/nobodyhere?startapp=1"_s << u"/@nobodyhere?startapp=1"_s << QStringList() << QString()
        << QString() << 1 << 1;
  }
  void opens()
  {
    QFETCH(QString, path);
    QFETCH(QString, location);
    QFETCH(QString, app);
    AppsWorld world;
    // The signed-in repository has to be there before the link arrives, because signed out the
    // link goes to the router without a lookup.
    QVERIFY(world.w.repo());
    Tab tab(world);
    tab.link(path);
    QVERIFY(world.w.waitUntil([&] { return world.w.router().location() == location; }));
    // The flag must already be down when the new place shows, or the next link would be taken for
    // a second one at the same time.
    QVERIFY(!tab.model.opening());
    QTEST(world.w.posted(kAppsDirect), "sent");
    QTEST(world.w.scope.read(tabProvider).state(), "tab");
    QTEST(world.resolves(), "resolves");
    if (app.isEmpty()) {
      QVERIFY(world.w.launches.isEmpty());
      return;
    }
    // The launch is a step of its own and may come after the change of place, so it gets its own
    // wait.
    QVERIFY(world.w.waitUntil([&] { return !world.w.launches.isEmpty(); }));
    const QJsonObject launch = world.w.launches.first();
    QCOMPARE(launch.value("url").toString(), app);
    QCOMPARE(launch.value("bot_id").toInteger(), kAppsBot);
    QCOMPARE(launch.value("room_id").toInteger(), kAppsDirect);
    QCOMPARE(launch.value("from").toString(), u"link"_s);
    QTEST(launch.value("start_param").toString(), "startParam");
    // A launch from a link carries neither the bot's name nor a button text, although the lookup's
    // reply has a display name.
    QCOMPARE(launch.value("bot_name").toString(), QString());
    QCOMPARE(launch.value("button_text").toString(), QString());
  }

  // Every failure of the resolve road ends at the router, the flag down.
  void openFailures_data()
  {
    QTest::addColumn<int>("how");
    QTest::newRow("the server fails") << 0;
    QTest::newRow("a malformed reply") << 1;
    QTest::newRow("a reply of the wrong shape") << 2;
    QTest::newRow("the chat cannot be opened") << 3;
    QTest::newRow("the bot cannot be read") << 4;
  }
  void openFailures()
  {
    QFETCH(int, how);
    AppsWorld world;
    QVERIFY(world.w.repo());
    // The replies below are set after the world's good ones for the same paths and take their
    // place.
    TestServer& server = world.w.server;
    if (how == 0)
      world.apps.resolveStatus = 500;
    if (how == 1)
      server.reply("GET", "/api/v1/resolve/<name>", TestResponse::malformedBody());
    // Valid JSON, but a list where an object is expected. This differs from the body before it,
    // which does not parse.
    if (how == 2)
      server.replyJson("GET", "/api/v1/resolve/<name>", 200, QJsonArray{1, 2});
    if (how == 3)
      server.reply("POST", "/api/v1/rooms/dm", TestResponse::error(403, u"no"_s, u"No"_s));
    if (how == 4)
      server.reply("GET", "/api/v1/users/6", TestResponse::error(500, u"down"_s, u"Down"_s));
    Tab tab(world);
    // startapp needs the name, the bot's profile and the chat, so a failure at any of the three is
    // on its way.
    tab.link(u"/somebot?startapp=x"_s);
    QVERIFY(world.w.waitUntil(
        [&] { return world.w.router().location() == u"/@somebot?startapp=x"_s; }));
    QVERIFY(!tab.model.opening());
    // A failed link must not leave the user on the chats tab.
    QCOMPARE(world.w.scope.read(tabProvider).state(), 1);
    QVERIFY(world.w.launches.isEmpty());
  }

  // Signed out, the router takes the link (and the sign-in that comes with it).
  void opensSignedOut()
  {
    // Made by hand, because AppsWorld signs in. No wait follows the event: the router has the link
    // before the call returns.
    SignedInWindow w({.signedIn = false});
    AppsTabModel model;
    model.attach(w.scope);
    model.event(u"web_app_open_tg_link"_s, {{"path_full", "/somebot?start=abc"}});
    QCOMPARE(w.router().location(), u"/@somebot?start=abc"_s);
  }

  // While one link resolves, a second goes straight to the router; the first still ends in
  // its chat.
  void oneLinkAtATime()
  {
    AppsWorld world;
    QVERIFY(world.w.repo());
    bool released = false;
    // The pattern covers every name, so a lookup of the second bot would be held too. The count of
    // 0 below shows that none was sent.
    world.w.server.reply(
        "GET", "/api/v1/resolve/<name>",
        TestResponse::json(200, appsObj(R"({"type": "user", "user": {"id": 6, "is_bot": true}})"))
            .heldUntil([&] { return released; }));
    Tab tab(world);
    tab.link(u"/somebot?start=abc"_s);
    // The flag goes up inside the event call, which is what makes the next link the second one.
    QVERIFY(tab.model.opening());
    tab.link(u"/otherbot?start=xyz"_s);
    QCOMPARE(world.w.router().location(), u"/@otherbot?start=xyz"_s);
    QCOMPARE(world.w.server.requestsTo("GET", u"/api/v1/resolve/otherbot"_s).size(), 0);
    released = true;
    // The first link ends later, so its chat replaces the place that the second one had opened.
    QVERIFY(world.w.waitUntil([&] { return world.w.router().location() == u"/rooms/50"_s; }));
    QVERIFY(!tab.model.opening());
    QCOMPARE(world.w.posted(kAppsDirect), QStringList{u"/start abc"_s});
  }

  // A tab gone while its link or its reviews resolve: nothing opens, nothing is shown.
  void eventsAfterTheTabIsGone()
  {
    AppsWorld world;
    QVERIFY(world.w.repo());
    bool released = false;
    world.w.server.reply(
        "GET", "/api/v1/resolve/<name>",
        TestResponse::json(200, appsObj(R"({"type": "user", "user": {"id": 6, "is_bot": true}})"))
            .heldUntil([&] { return released; }));
    // Held by pointer, so the tab can be destroyed while both replies are still held back.
    auto tab = std::make_unique<Tab>(world);
    tab->link(u"/somebot?start=abc"_s);
    tab->model.event(u"quorel_app_review"_s, {{"username", "@somebot"}, {"name", "Shop"}});
    // Both lookups must have reached the server before the tab goes, or there would be nothing
    // under way. The "@" of the handle is not part of the looked-up name, so both count under the
    // same path.
    QVERIFY(world.w.waitUntil([&] {
      return world.w.server.requestsTo("GET", u"/api/v1/resolve/somebot"_s).size() == 2;
    }));
    tab.reset();
    released = true;
    // Nothing is to happen: the replies are given their time.
    QTest::qWait(300);
    // The world began with no location and on tab 1, and both must still be so.
    QCOMPARE(world.w.router().location(), QString());
    QCOMPARE(world.w.scope.read(tabProvider).state(), 1);
    QVERIFY(world.w.posted(kAppsDirect).isEmpty());
    QVERIFY(world.reviews.shown.isEmpty());
  }

  // The cover leaves by itself after kCoverMs. The clock is moved by hand, so the test checks the
  // last millisecond before that and the exact moment without real waiting.
  void cover()
  {
    AppsWorld world;
    Tab tab(world);
    QVERIFY(!tab.model.ready());
    world.w.clock->advance(AppsTabModel::kCoverMs - 1);
    QVERIFY(!tab.model.ready());
    world.w.clock->advance(1);
    QVERIFY(tab.model.ready());
    // The page's own word later changes nothing; nor does a theme switch's new address.
    tab.model.event(u"web_app_ready"_s, {});
    tab.model.address(true);
    QVERIFY(tab.model.ready());
  }

  void coverLeavesWhenThePageIsReady()
  {
    AppsWorld world;
    Tab tab(world);
    world.w.clock->advance(1000);
    tab.model.event(u"web_app_ready"_s, {});
    QVERIFY(tab.model.ready());
    // The page was ready first, so the cover's timer must be gone and not fire later.
    QCOMPARE(world.w.clock->pendingTimers(), 0);
  }

  // The place the page reports is where the next address (either theme, a new tab) opens.
  void location()
  {
    AppsWorld world;
    const QString base = world.w.base();
    auto tab = std::make_unique<Tab>(world);
    QCOMPARE(tab->model.address(false), base + u"/apps?inapp=1&theme=light"_s);
    tab->model.event(u"quorel_apps_location"_s, {{"path", "/apps/games?sort=new"}});
    QCOMPARE(tab->model.address(true), base + u"/apps/games?sort=new&inapp=1&theme=dark"_s);
    QCOMPARE(tab->model.address(false), base + u"/apps/games?sort=new&inapp=1&theme=light"_s);
    // A path outside the Apps pages, a number and a list. None may replace the remembered place,
    // which the new tab below proves by still opening the games page.
    for (const QJsonValue& ignored :
         {QJsonValue(u"/rooms/1"_s), QJsonValue(5), QJsonValue(QJsonArray{u"/apps/x"_s})})
      tab->model.event(u"quorel_apps_location"_s, {{"path", ignored}});
    // The place lives in the window's scope and not in the tab, so it outlasts this one.
    tab.reset();
    Tab again(world);
    QCOMPARE(again.model.address(true), base + u"/apps/games?sort=new&inapp=1&theme=dark"_s);
    // Kept as said, opened only by the address rule.
    again.model.event(u"quorel_apps_location"_s, {{"path", "/appsx"}});
    // "/appsx" is remembered because it begins with "/apps", but the address rule refuses it and
    // opens the front page.
    QCOMPARE(world.w.scope.read(homeMemoryProvider).appsLocation, u"/appsx"_s);
    QCOMPARE(again.model.address(false), base + u"/apps?inapp=1&theme=light"_s);
  }

  // Back goes through the page's history only while the page has one and the tab is in front.
  void back_data()
  {
    QTest::addColumn<bool>("history");
    QTest::addColumn<bool>("inFront");
    QTest::addColumn<int>("backs");
    QTest::newRow("history, in front") << true << true << 1;
    QTest::newRow("history, behind") << true << false << 0;
    QTest::newRow("no history, in front") << false << true << 0;
  }
  void back()
  {
    QFETCH(bool, history);
    QFETCH(bool, inFront);
    QFETCH(int, backs);
    AppsWorld world;
    // Two places, so the window's own Back has somewhere to go from /rooms/2 when the page does
    // not take it.
    world.w.router().go(u"/rooms/1"_s);
    world.w.router().go(u"/rooms/2"_s);
    Tab tab(world, true);
    tab.model.setInFront(inFront);
    tab.model.controller()->setCanGoBack(history);
    // Having a history is independent of being in front. Both together decide who takes Back.
    QCOMPARE(tab.model.canGoBack(), history);
    world.w.scope.read(navObjectProvider).back(nullptr);
    QCOMPARE(tab.view.backs, backs);
    // Exactly one side moves: either the page steps back and the window stays at /rooms/2, or the
    // window leaves it and the page stays.
    QCOMPARE(world.w.router().location() == u"/rooms/2"_s, backs == 1);
  }

  void gallery()
  {
    AppsWorld world;
    Tab tab(world);
    // The addresses must be on the tab's site, which is the loopback server here, or the gallery
    // would be refused.
    const QString base = world.w.base();
    tab.model.event(u"quorel_open_gallery"_s, {{"urls", QJsonArray{base + u"/apps/shots/1.png"_s,
                                                                   base + u"/apps/shots/2.png"_s}},
                                               {"index", 1},
                                               {"title", "Shop"}});
    // The viewer opens after the event call, so until then the top route may be null.
    QVERIFY(world.w.waitUntil([&] {
      NavRoute* top = world.w.navigator().top();
      return top && top->name() == u"mediaViewer"_s;
    }));
    const QVariantMap shown = world.w.navigator().top()->properties();
    QCOMPARE(shown.value(u"initial"_s).toInt(), 1);
    const auto items = shown.value(u"items"_s).value<QList<MediaItem>>();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(1).url, base + u"/apps/shots/2.png"_s);
    QCOMPARE(items.at(1).attachment.value(u"name"_s).toString(), u"Shop 2.png"_s);
  }

  void galleryRefused()
  {
    AppsWorld world;
    Tab tab(world);
    const QString base = world.w.base();
    tab.model.event(
        u"quorel_open_gallery"_s,
        {{"urls", QJsonArray{base + u"/apps/shots/1.png"_s, u"https://evil.example/x.png"_s}}});
    tab.model.event(u"quorel_open_gallery"_s, {{"urls", "x"}});
    // Nothing may open, so there is no event to wait for, just a short time for a viewer to
    // appear.
    QTest::qWait(100);
    QCOMPARE(world.w.navigator().top(), nullptr);
  }

  void share()
  {
    AppsWorld world;
    Tab tab(world);
    // The clipboard is shared by the whole process. Clearing it first keeps text left from before
    // out of the check.
    QGuiApplication::clipboard()->clear();
    // The copied text is the decoded address alone, with its own query ?y=1. The text "Try" is not
    // copied.
    tab.link(u"/share/url?url=https%3A%2F%2Fa.example%2Fx%3Fy%3D1&text=Try"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"https://a.example/x?y=1"_s);
    QCOMPARE(world.w.scope.read(toastsProvider).message(), u"Link copied"_s);
    // Another scheme is neither shared nor opened.
    QGuiApplication::clipboard()->clear();
    // A refused share is not tried as a bot's name either, so the router stays where it was.
    tab.link(u"/share/url?url=javascript%3Aalert(1)"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    QCOMPARE(world.w.router().location(), QString());
  }

  void outsideLinks_data()
  {
    // The column holds a JSON value and not text, so a row can also send a number.
    QTest::addColumn<QJsonValue>("url");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("https") << QJsonValue(u"https://a.example/p?q=1"_s)
                           << QStringList{u"https://a.example/p?q=1"_s};
    QTest::newRow("http") << QJsonValue(u"http://a.example/"_s)
                          << QStringList{u"http://a.example/"_s};
    QTest::newRow("javascript") << QJsonValue(u"javascript:alert(1)"_s) << QStringList();
    QTest::newRow("a file") << QJsonValue(u"file:///etc/passwd"_s) << QStringList();
    // The app's own scheme is not handed to the browser from this event; http and https are.
    QTest::newRow("our scheme") << QJsonValue(u"quorel://resolve?domain=x"_s) << QStringList();
    QTest::newRow("no address") << QJsonValue(u"not an address"_s) << QStringList();
    QTest::newRow("a number") << QJsonValue(5) << QStringList();
  }
  void outsideLinks()
  {
    QFETCH(QJsonValue, url);
    AppsWorld world;
    Tab tab(world);
    tab.model.event(u"web_app_open_link"_s, {{"url", url}});
    QTEST(world.browser.opened, "opened");
  }

  // A review event: the bot's reviews sheet (the stand-in here), then the page reloads.
  void reviews_data()
  {
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QString>("title");
    QTest::newRow("the given name, trimmed")
        << QJsonObject{{"username", "@somebot"}, {"name", "  Shop "}} << u"Shop"_s;
    QTest::newRow("no name: the bot's") << QJsonObject{{"username", "somebot"}} << u"Some bot"_s;
    // A name that is no text counts as missing, and this bot has no display name in the lookup's
    // reply, so the handle is left.
    QTest::newRow("neither: the handle")
        << QJsonObject{{"username", "nomainbot"}, {"name", 5}} << u"nomainbot"_s;
  }
  void reviews()
  {
    QFETCH(QJsonObject, data);
    AppsWorld world;
    QVERIFY(world.w.repo());
    // The sheet stays open until released, so the reload can be checked both before and after it
    // closes.
    world.reviews.hold = true;
    Tab tab(world, true);
    tab.model.event(u"quorel_app_review"_s, data);
    QVERIFY(world.w.waitUntil([&] { return !world.reviews.shown.isEmpty(); }));
    const BusinessReviewsRequest asked = world.reviews.shown.first();
    QTEST(asked.title, "title");
    QCOMPARE(asked.roomId, 0);
    QVERIFY(asked.composeOnLoad);
    // Bot 7 belongs to the handle with "nomain" in it, and the other rows use bot 6.
    const qint64 bot = data.value("username").toString().contains(u"nomain"_s) ? 7 : kAppsBot;
    QCOMPARE(asked.basePath, u"/bots/%1/reviews"_s.arg(bot));
    // With the sheet open the page has not been reloaded; that follows its closing.
    QCOMPARE(tab.view.reloads, 0);
    world.reviews.release();
    QVERIFY(world.w.waitUntil([&] { return tab.view.reloads == 1; }));
  }

  void reviewsRefused_data()
  {
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<int>("failure");
    // How many lookups the event may cause: 1 when the refusal comes from the reply, 0 when the
    // handle itself is unusable.
    QTest::addColumn<int>("resolves");
    QTest::newRow("a person") << QJsonObject{{"username", "someone"}} << 0 << 1;
    QTest::newRow("a room") << QJsonObject{{"username", "someroom"}} << 0 << 1;
    QTest::newRow("no such name") << QJsonObject{{"username", "nobodyhere"}} << 0 << 1;
    QTest::newRow("the server fails") << QJsonObject{{"username", "somebot"}} << 500 << 1;
    // Without its "@" the handle is empty, so the server is not asked.
    QTest::newRow("only an @") << QJsonObject{{"username", "@"}} << 0 << 0;
    QTest::newRow("a number") << QJsonObject{{"username", 5}} << 0 << 0;
  }
  void reviewsRefused()
  {
    QFETCH(QJsonObject, data);
    QFETCH(int, failure);
    QFETCH(int, resolves);
    AppsWorld world;
    QVERIFY(world.w.repo());
    // 0 keeps the normal replies, and another value becomes the status of the lookup.
    world.apps.resolveStatus = failure;
    Tab tab(world, true);
    tab.model.event(u"quorel_app_review"_s, data);
    // With 0 expected this is true at once, so the time given after it is what would let a wrong
    // lookup or sheet show.
    QVERIFY(world.w.waitUntil([&] { return world.resolves() == resolves; }));
    QTest::qWait(100);
    QVERIFY(world.reviews.shown.isEmpty());
    QCOMPARE(tab.view.reloads, 0);
  }

  // Members of the wrong type and unknown events change nothing and break nothing.
  void badEvents()
  {
    AppsWorld world;
    Tab tab(world);
    const QList<QPair<QString, QJsonObject>> events{
        {u"web_app_open_tg_link"_s, {{"path_full", 5}}},
        {u"web_app_open_tg_link"_s, {{"path_full", QJsonObject()}}},
        {u"web_app_open_tg_link"_s, {}},
        {u"web_app_open_link"_s, {{"url", QJsonArray()}}},
        {u"quorel_open_gallery"_s, {{"urls", QJsonArray{QJsonObject()}}}},
        {u"quorel_apps_location"_s, {}},
        {u"quorel_app_review"_s, {{"username", QJsonArray()}}},
        {u"something_else"_s, {{"path", "/apps/x"}}},
    };
    // All events go to one tab, so the checks after the loop cover them together.
    for (const auto& [type, data] : events)
      tab.model.event(type, data);
    // None of these events counts as the page being ready, so the cover is still there.
    QVERIFY(!tab.model.ready());
    QCOMPARE(world.w.router().location(), QString());
    QCOMPARE(world.w.navigator().top(), nullptr);
    QVERIFY(world.browser.opened.isEmpty());
    // The unknown event carries a good path, but its type decides, so nothing is remembered.
    QCOMPARE(world.w.scope.read(homeMemoryProvider).appsLocation, std::nullopt);
  }
};

// Unlike a test of plain functions, this one needs an application object, for the clipboard, the
// timers and the loopback server's replies.
QTEST_MAIN(TestAppsTab)
#include "tst_apps_tab.moc"
