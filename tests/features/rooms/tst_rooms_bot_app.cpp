// Bots' menu-button apps: what counts as an app, which addresses open, the copy the composer
// keeps per room, one entry per bot that asks the loopback server once and follows its answer,
// and the opening in the mini-app window with the bot's chat (opened first when unknown).

#include "account/account_prefs.h"
#include "await.h"
#include "features/composer/bot_apps.h"
#include "support/signed_in_window.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

Q_DECLARE_METATYPE(std::optional<quorel::BotApp>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

constexpr qint64 kBot = 7;
constexpr qint64 kBotRoom = 5;

QJsonObject webApp(const QString& text, const QString& url)
{
  return {{"type", "web_app"}, {"text", text}, {"web_app", QJsonObject{{"url", url}}}};
}

QString compact(const QJsonObject& object)
{
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

class TestRoomsBotApp : public QObject
{
  Q_OBJECT

private slots:
  void cleanup() { db::detail::waitForAbandonedWorkers(5000); }

  void menuButtons_data()
  {
    QTest::addColumn<QJsonObject>("button");
    QTest::addColumn<std::optional<BotApp>>("app");
    QTest::newRow("web app") << webApp(u"Shop"_s, u"https://shop.example/app"_s)
                             << std::optional(BotApp{u"Shop"_s, u"https://shop.example/app"_s});
    QTest::newRow("commands") << QJsonObject{{"type", "commands"}, {"text", "Menu"}}
                              << std::optional<BotApp>();
    QTest::newRow("no text") << webApp(u" "_s, u"https://shop.example/app"_s)
                             << std::optional<BotApp>();
    QTest::newRow("no address") << webApp(u"Shop"_s, QString()) << std::optional<BotApp>();
    QTest::newRow("nothing") << QJsonObject{} << std::optional<BotApp>();
  }

  void menuButtons()
  {
    QFETCH(QJsonObject, button);
    QFETCH(std::optional<BotApp>, app);
    QCOMPARE(composer::botAppOf(button), app);
  }

  void addresses_data()
  {
    QTest::addColumn<QString>("url");
    QTest::addColumn<std::optional<QString>>("opens");
    const QString own = u"http://127.0.0.1:8080"_s;
    QTest::newRow("https") << u"https://shop.example/app?x=1"_s
                           << std::optional(u"https://shop.example/app?x=1"_s);
    QTest::newRow("own server") << own + u"/apps/shop"_s << std::optional(own + u"/apps/shop"_s);
    QTest::newRow("path on the own server")
        << u"/apps/shop"_s << std::optional(own + u"/apps/shop"_s);
    QTest::newRow("http elsewhere") << u"http://shop.example/app"_s << std::optional<QString>();
    QTest::newRow("own host, other port")
        << u"http://127.0.0.1:9090/app"_s << std::optional<QString>();
    QTest::newRow("no scheme, other host") << u"//evil.example/app"_s << std::optional<QString>();
    QTest::newRow("file") << u"file:///tmp/app.html"_s << std::optional<QString>();
    QTest::newRow("script") << u"javascript:alert(1)"_s << std::optional<QString>();
    QTest::newRow("empty") << QString() << std::optional<QString>();
  }

  void addresses()
  {
    QFETCH(QString, url);
    QFETCH(std::optional<QString>, opens);
    QCOMPARE(composer::openableAppAddress(url, u"http://127.0.0.1:8080"_s), opens);
  }

  // The composer's copies are per room and per account: the bot's lowest room with an app
  // wins; other bots, other accounts and buttons without an app do not count.
  void storedCopies()
  {
    QTemporaryDir dir;
    auto prefs = PrefsStore::open(dir.filePath(u"p.json"_s));
    const QString mine = accountPrefKey(u"", u"http://s"_s, 42);
    const QString other = accountPrefKey(u"", u"http://s"_s, 43);
    QVERIFY(!composer::storedBotApp(*prefs, kBot, mine));
    prefs->set(u"bot_menu_7_30"_s + mine, compact(webApp(u"Late"_s, u"https://b.example"_s)));
    prefs->set(u"bot_menu_7_12"_s + mine, compact(webApp(u"Early"_s, u"https://a.example"_s)));
    prefs->set(u"bot_menu_7_3"_s + other, compact(webApp(u"Other"_s, u"https://o.example"_s)));
    prefs->set(u"bot_menu_77_1"_s + mine, compact(webApp(u"Bot 77"_s, u"https://c.example"_s)));
    prefs->set(u"bot_menu_7_2"_s + mine, compact(QJsonObject{{"type", "commands"}}));
    prefs->set(u"bot_menu_7_x"_s + mine, compact(webApp(u"Odd"_s, u"https://d.example"_s)));
    QCOMPARE(composer::storedBotApp(*prefs, kBot, mine),
             std::optional(BotApp{u"Early"_s, u"https://a.example"_s}));
    QCOMPARE(composer::storedBotApp(*prefs, 77, mine),
             std::optional(BotApp{u"Bot 77"_s, u"https://c.example"_s}));
    QVERIFY(!composer::storedBotApp(*prefs, 8, mine));
  }

  // One entry per bot: it starts from the stored copy, asks the server once with the room,
  // stores the answer as the composer does and tells its holders; a failure keeps the app, a
  // button without an app takes it away.
  void entryFollowsTheServer()
  {
    SignedInWindow w;
    QJsonObject menu = webApp(u"Shop"_s, u"https://shop.example/app"_s);
    bool failing = false;
    w.server.route("GET", u"/api/v1/bots/<id>/menu-button"_s, [&](const TestRequest& r) {
      if (r.query.queryItemValue(u"room_id"_s) != QString::number(kBotRoom))
        return TestResponse::json(400, QJsonObject{});
      return failing ? TestResponse::json(500, QJsonObject{}) : TestResponse::json(200, menu);
    });
    const QString path = u"/api/v1/bots/7/menu-button"_s;
    const QString key = accountPrefKey(u"bot_menu_7_5", *w.scope.read(sessionProvider).session());

    std::shared_ptr<BotAppEntry> app = w.scope.read(botAppProvider, kBot);
    QCOMPARE(w.scope.read(botAppProvider, kBot).get(), app.get());
    QVERIFY(!app->app());
    QSignalSpy changed(app.get(), &BotAppEntry::changed);
    app->load(kBotRoom);
    app->load(kBotRoom);
    QVERIFY(w.waitUntil([&] { return app->app().has_value(); }));
    QCOMPARE(*app->app(), (BotApp{u"Shop"_s, u"https://shop.example/app"_s}));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(w.server.requestsTo("GET", path).size(), 1);
    QVERIFY(w.prefs()->getString(key).value_or(QString()).contains(u"web_app"_s));

    // Released and read again: the stored copy at once; a failed load keeps it.
    app.reset();
    failing = true;
    app = w.scope.read(botAppProvider, kBot);
    QCOMPARE(app->app(), std::optional(BotApp{u"Shop"_s, u"https://shop.example/app"_s}));
    app->load(kBotRoom);
    QVERIFY(w.waitUntil([&] { return w.server.requestsTo("GET", path).size() == 2; }));
    QTest::qWait(100);
    QVERIFY(app->app().has_value());

    // The bot drops its app: gone from the entry and from the preferences.
    app.reset();
    failing = false;
    menu = QJsonObject{{"type", "commands"}};
    app = w.scope.read(botAppProvider, kBot);
    QSignalSpy gone(app.get(), &BotAppEntry::changed);
    app->load(kBotRoom);
    QVERIFY(w.waitUntil([&] { return !app->app().has_value(); }));
    QCOMPARE(gone.size(), 1);
    QVERIFY(!w.prefs()->contains(key));
  }

  // With the room known, the app opens at once with it; without, the bot's chat is opened
  // first and its id goes with the launch.
  void opens_data()
  {
    QTest::addColumn<std::optional<qint64>>("room");
    QTest::newRow("room known") << std::optional<qint64>(kBotRoom);
    QTest::newRow("chat opened first") << std::optional<qint64>();
  }

  void opens()
  {
    QFETCH(std::optional<qint64>, room);
    SignedInWindow w({.openers = true});
    w.world.addUser(
        {{"id", kBot}, {"username", "shopbot"}, {"display_name", "Shop"}, {"is_bot", true}});
    const bool launched = await(openBotApp(
        w.scope, kBot, {u"Open shop"_s, u"https://shop.example/app"_s}, u"Shop"_s, room));
    QVERIFY(launched);
    QVERIFY(w.waitUntil([&] { return !w.launches.isEmpty(); }));
    const QJsonObject launch = w.launches.constFirst();
    QCOMPARE(launch.value("bot_id").toInteger(), kBot);
    QCOMPARE(launch.value("url").toString(), u"https://shop.example/app"_s);
    QCOMPARE(launch.value("bot_name").toString(), u"Shop"_s);
    QCOMPARE(launch.value("from").toString(), u"menu"_s);
    QCOMPARE(launch.value("start_param").toString(), QString());
    QCOMPARE(launch.value("button_text").toString(), u"Open shop"_s);
    const QList<TestRequest> dm = w.server.requestsTo("POST", u"/api/v1/rooms/dm"_s);
    if (room) {
      QCOMPARE(launch.value("room_id").toInteger(), *room);
      QVERIFY(dm.isEmpty());
    } else {
      QCOMPARE(dm.size(), 1);
      QCOMPARE(dm.constFirst().jsonObject().value("user_id").toInteger(), kBot);
      const qint64 made = launch.value("room_id").toInteger();
      QVERIFY(made > 0);
      QVERIFY(await(w.repo()->db().room(made)).has_value());
    }
  }

  // Nothing opens from an address that may not open, when the chat cannot be had, or signed
  // out.
  void opensNothing()
  {
    {
      SignedInWindow w({.openers = true});
      QVERIFY(!await(openBotApp(w.scope, kBot, {u"Bad"_s, u"http://elsewhere.example/app"_s},
                                u"Shop"_s, kBotRoom)));
      w.server.route("POST", u"/api/v1/rooms/dm"_s,
                     [](const TestRequest&) { return TestResponse::json(500, QJsonObject{}); });
      QVERIFY(
          !await(openBotApp(w.scope, kBot, {u"Open"_s, u"https://shop.example/app"_s}, u"Shop"_s)));
      QTest::qWait(100);
      QVERIFY(w.launches.isEmpty());
    }
    SignedInWindow out({.signedIn = false, .openers = true});
    QVERIFY(!await(openBotApp(out.scope, kBot, {u"Open"_s, u"https://shop.example/app"_s},
                              u"Shop"_s, kBotRoom)));
    QVERIFY(!out.scope.read(botAppProvider, kBot)->app().has_value());
  }
};

QTEST_MAIN(TestRoomsBotApp)
#include "tst_rooms_bot_app.moc"
