// Bots' tabs of a chat over the loopback server's MiniAppWorld: the record and its reading, the
// account's kept copy, refreshes on the realtime frames of ChatWorld, arrangements with their
// bodies and failures, and the tab each chat of a window was left on.

#include "account/account_prefs.h"
#include "await.h"
#include "chat/api/rooms_api.h"
#include "features/miniapps/mini_app_menus.h"
#include "features/miniapps/mini_app_session.h"
#include "features/miniapps/qml/room_tabs_model.h"
#include "features/miniapps/room_tabs.h"
#include "kit/toasts.h"
#include "net/api_error.h"
#include "support/signed_in_window.h"
#include "support/worlds/mini_app_world.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

constexpr qint64 kRoom = 7;
constexpr qint64 kOther = 8;

QJsonObject tabRecord(qint64 bot, const QString& title, const QString& icon = {},
                      bool hidden = false)
{
  return {{"bot_id", bot},
          {"url", u"https://bots.example/%1"_s.arg(bot)},
          {"title", title},
          {"icon", icon},
          {"name", u"Bot %1"_s.arg(bot)},
          {"hidden", hidden},
          {"custom_title", ""},
          {"bot_title", title}};
}

QJsonArray twoTabs()
{
  return {tabRecord(11, u"Calendar"_s, u"calendar"_s), tabRecord(12, u"Board"_s)};
}

QString compact(const QJsonValue& v)
{
  return QString::fromUtf8(v.isObject()
                               ? QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact)
                               : QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
}

QList<qint64> botsOf(const RoomTabsState& state)
{
  QList<qint64> out;
  for (const RoomTab& tab : state.tabs)
    out.append(tab.botId);
  return out;
}

/// A signed-in window whose chats are in the world, with its tabs world.
struct TabsWorld
{
  TabsWorld()
      : apps(w.server)
  {
    w.world.addRoom({{"id", kRoom}, {"type", "group"}, {"name", "Family"}});
    w.world.addRoom({{"id", kOther}, {"type", "group"}, {"name", "Work"}});
  }
  QString key(qint64 room = kRoom) const
  {
    return accountPrefKey(roomTabsKey(room), w.sessionFor(SignedInWindow::kMe));
  }
  int count(const QString& entry) const { return int(apps.log().count(entry)); }

  SignedInWindow w;
  MiniAppWorld apps;
};

} // namespace

class TestRoomTabs : public QObject
{
  Q_OBJECT

private slots:
  void recordReading_data()
  {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected"); // botId|title|icon|name|avatar|hidden|custom|botTitle
    QTest::newRow("full") << uR"({"bot_id":5,"url":"u","title":"T","icon":"board","name":"N",
        "avatar_url":"a","hidden":true,"custom_title":"C","bot_title":"B"})"_s
                          << u"5|T|board|N|a|1|C|B"_s;
    QTest::newRow("missing and null")
        << uR"({"bot_id":5,"title":null,"avatar_url":null})"_s << u"5||||-|0||"_s;
    QTest::newRow("other types in text form")
        << uR"({"bot_id":5,"title":12,"name":true,"icon":1.5,"bot_title":{"a":1}})"_s
        << uR"(5|12|1.5|true|-|0||{"a":1})"_s;
    QTest::newRow("hidden only when true")
        << uR"({"bot_id":5,"hidden":"true"})"_s << u"5||||-|0||"_s;
  }
  void recordReading()
  {
    QFETCH(QString, json);
    QFETCH(QString, expected);
    const RoomTab tab = RoomTab::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
    const QString got = QStringList{QString::number(tab.botId),
                                    tab.title,
                                    tab.icon,
                                    tab.name,
                                    tab.avatarUrl.value_or(u"-"_s),
                                    tab.hidden ? u"1"_s : u"0"_s,
                                    tab.customTitle,
                                    tab.botTitle}
                            .join(u'|');
    QCOMPARE(got, expected);
  }

  void recordWriting()
  {
    RoomTab tab;
    tab.botId = 5;
    tab.url = u"u"_s;
    tab.title = u"T"_s;
    tab.name = u"N"_s;
    tab.botTitle = u"T"_s;
    QCOMPARE(QString::fromUtf8(tab.toJson().toJson()),
             uR"({"bot_id":5,"url":"u","title":"T","icon":"","name":"N","avatar_url":null,)"
             uR"("hidden":false,"custom_title":"","bot_title":"T"})"_s);
    tab.avatarUrl = u"a"_s;
    QCOMPARE(RoomTab::fromJson(tab.toJson().toJsonValue().toObject()), tab);
    // A copy's title follows its custom title, else the bot's own.
    QCOMPARE(tab.changed(u"Mine"_s, true).title, u"Mine"_s);
    QVERIFY(tab.changed(u"Mine"_s, true).hidden);
    QCOMPARE(tab.changed(u"Mine"_s, false).changed(QString(), false).title, u"T"_s);
  }

  void iconTable_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");
    for (const char* known :
         {"calendar", "tasks", "board", "notes", "files", "chart", "invoice", "form", "link"})
      QTest::newRow(known) << QString::fromLatin1(known) << QString::fromLatin1(known);
    QTest::newRow("unknown") << u"weather"_s << u"apps"_s;
    QTest::newRow("case counts") << u"Calendar"_s << u"apps"_s;
    QTest::newRow("empty: the avatar") << QString() << QString();
  }
  void iconTable()
  {
    QFETCH(QString, name);
    QFETCH(QString, icon);
    QCOMPARE(roomTabIcon(name), icon);
  }

  void arrangeBody()
  {
    const OrderedJson body = RoomsApi::arrangeTabsBody(
        {{.botId = 12, .title = QString(), .hidden = true}, {.botId = 11, .title = u"Days"_s}});
    QCOMPARE(body.toJson(), QByteArray(R"({"tabs":[{"bot_id":12,"title":"","hidden":true},)"
                                       R"({"bot_id":11,"title":"Days","hidden":false}]})"));
  }

  // What the kept copy gives before any answer comes.
  void fromTheCopy_data()
  {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<qint64>>("bots");
    QTest::addColumn<bool>("canManage");
    QTest::newRow("two tabs") << compact(QJsonObject{{"can_manage", true}, {"tabs", twoTabs()}})
                              << QList<qint64>{11, 12} << true;
    QTest::newRow("no JSON") << u"{\"tabs\": [oops"_s << QList<qint64>{} << false;
    QTest::newRow("not an object") << u"[1,2]"_s << QList<qint64>{} << false;
    QTest::newRow("tabs not a list")
        << uR"({"can_manage":true,"tabs":{"a":1}})"_s << QList<qint64>{} << false;
    QTest::newRow("a bot id as text")
        << uR"({"can_manage":true,"tabs":[{"bot_id":11},{"bot_id":"12"}]})"_s << QList<qint64>{}
        << false;
    QTest::newRow("a tab without bot id")
        << uR"({"tabs":[{"title":"x"}]})"_s << QList<qint64>{} << false;
    QTest::newRow("tabs that are no object skipped")
        << uR"({"can_manage":1,"tabs":[3,"x",null,{"bot_id":11},[]]})"_s << QList<qint64>{11}
        << false;
  }
  void fromTheCopy()
  {
    QFETCH(QString, stored);
    QFETCH(QList<qint64>, bots);
    QFETCH(bool, canManage);
    TabsWorld t;
    t.apps.tabsDelayMs = 60'000; // no answer while the test looks
    t.w.prefs()->set(t.key(), stored);
    const auto tabs = readRoomTabs(t.w.scope, kRoom);
    QCOMPARE(botsOf(tabs->state()), bots);
    QCOMPARE(tabs->state().canManage, canManage);
    // Another account on the same server does not read it.
    QVERIFY(t.key() != accountPrefKey(roomTabsKey(kRoom), t.w.sessionFor(43)));
    QVERIFY(!t.w.prefs()->contains(roomTabsKey(kRoom)));
  }

  // An answer of the server replaces state and copy only when it can be read.
  void fromTheServer_data()
  {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QList<qint64>>("bots");
    QTest::newRow("one tab") << QByteArray(R"({"can_manage":false,"tabs":[{"bot_id":13}]})") << true
                             << QList<qint64>{13};
    QTest::newRow("no tabs member")
        << QByteArray(R"({"can_manage":true})") << true << QList<qint64>{};
    QTest::newRow("no JSON") << QByteArray("{oops") << false << QList<qint64>{11, 12};
    QTest::newRow("not an object") << QByteArray("[]") << false << QList<qint64>{11, 12};
    QTest::newRow("tabs not a list")
        << QByteArray(R"({"tabs":"x"})") << false << QList<qint64>{11, 12};
    QTest::newRow("a bot id as text")
        << QByteArray(R"({"tabs":[{"bot_id":"13"}]})") << false << QList<qint64>{11, 12};
    QTest::newRow("server error") << QByteArray() << false << QList<qint64>{11, 12};
  }
  void fromTheServer()
  {
    QFETCH(QByteArray, answer);
    QFETCH(bool, taken);
    QFETCH(QList<qint64>, bots);
    TabsWorld t;
    const QString before = compact(QJsonObject{{"can_manage", true}, {"tabs", twoTabs()}});
    t.w.prefs()->set(t.key(), before);
    if (answer.isEmpty())
      t.apps.tabsFail = true;
    else
      t.apps.tabsReply = answer;
    const auto tabs = readRoomTabs(t.w.scope, kRoom);
    await(tabs->refresh());
    QCOMPARE(t.count(u"tabs 7"_s), 1);
    QCOMPARE(botsOf(tabs->state()), bots);
    // The copy is the answer's text as it came.
    QCOMPARE(t.w.prefs()->getString(t.key()).value_or(QString()),
             taken ? QString::fromUtf8(answer) : before);
  }

  // The repository's tab changes of this chat, and only those, ask for its tabs again.
  void realtimeFrames_data()
  {
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("asked");
    QTest::newRow("tabs of another chat") << kOther << u"room.tabs"_s << 0;
    QTest::newRow("tabs of this chat") << kRoom << u"room.tabs"_s << 1;
    QTest::newRow("a member joins") << kRoom << u"member.joined"_s << 1;
    QTest::newRow("a member leaves") << kRoom << u"member.left"_s << 1;
    QTest::newRow("another chat's member") << kOther << u"member.joined"_s << 0;
  }
  void realtimeFrames()
  {
    QFETCH(qint64, room);
    QFETCH(QString, type);
    QFETCH(int, asked);
    TabsWorld t;
    ChatRepository* repo = t.w.repo();
    QVERIFY(t.w.waitUntil([&] { return await(repo->db().room(kRoom)).has_value(); }));
    QVERIFY(t.w.waitUntil([&] { return await(repo->db().room(kOther)).has_value(); }));
    QVERIFY(t.w.server.waitForWebSocket());
    const auto tabs = readRoomTabs(t.w.scope, kRoom);
    const auto other = readRoomTabs(t.w.scope, kOther);
    t.apps.setTabs(kRoom, twoTabs());
    // A frame without a room breaks nothing.
    t.w.server.sendFrame({{"t", "evt"}, {"type", "room.tabs"}, {"data", QJsonObject()}});
    t.w.world.pushEvent(room, type, {{"user_id", 5}});
    if (asked) {
      QVERIFY(t.w.waitUntil([&] { return tabs->state().tabs.size() == 2; }));
    } else {
      // The other chat asks for its own tabs: once that is in, this one would have been too.
      QVERIFY(t.w.waitUntil([&] { return t.count(u"tabs 8"_s) == 1; }));
    }
    QCOMPARE(t.count(u"tabs 7"_s), asked);
  }

  // An arrangement shows at once, goes to the server in its order and is replaced by the
  // answer; a refused one leaves the list shown and passes the failure on.
  void arrange_data()
  {
    QTest::addColumn<bool>("refused");
    QTest::newRow("saved") << false;
    QTest::newRow("refused") << true;
  }
  void arrange()
  {
    QFETCH(bool, refused);
    TabsWorld t;
    t.apps.setTabs(kRoom, twoTabs());
    const auto tabs = readRoomTabs(t.w.scope, kRoom);
    await(tabs->refresh());
    QCOMPARE(botsOf(tabs->state()), (QList<qint64>{11, 12}));
    t.apps.arrangeFails = refused;
    t.apps.tabsDelayMs = 300;
    QList<RoomTab> list = tabs->state().tabs;
    list.insert(0, list.takeAt(1)); // the last one to the top
    list[1] = list[1].changed(u"Days"_s, true);
    bool failed = false;
    bool done = false;
    [](std::shared_ptr<RoomTabsNotifier> n, QList<RoomTab> l, bool& failed,
       bool& done) -> QCoro::Task<> {
      try {
        co_await n->arrange(std::move(l));
      } catch (const ApiError&) {
        failed = true;
      }
      done = true;
    }(tabs, list, failed, done);
    // Before any answer.
    QCOMPARE(botsOf(tabs->state()), (QList<qint64>{12, 11}));
    QCOMPARE(tabs->state().tabs[1].title, u"Days"_s);
    QVERIFY(tabs->state().canManage);
    QVERIFY(t.w.waitUntil([&] { return done; }));
    QCOMPARE(failed, refused);
    QCOMPARE(t.apps.tabPuts(),
             QList<QByteArray>{R"({"tabs":[{"bot_id":12,"title":"","hidden":false},)"
                               R"({"bot_id":11,"title":"Days","hidden":true}]})"});
    if (refused) {
      QCOMPARE(botsOf(tabs->state()), (QList<qint64>{12, 11})); // until the page refreshes
      await(tabs->refresh());
      QCOMPARE(botsOf(tabs->state()), (QList<qint64>{11, 12}));
      QVERIFY(!tabs->state().tabs[0].hidden);
    } else {
      QCOMPARE(botsOf(tabs->state()), (QList<qint64>{12, 11}));
      QVERIFY(tabs->state().tabs[1].hidden);
      QCOMPARE(tabs->state().tabs[1].customTitle, u"Days"_s);
      QVERIFY(t.w.prefs()->getString(t.key()).value_or(QString()).contains(u"Days"_s));
    }
  }

  // The notifier of a chat lives as long as the window: read again, it is the same one.
  void keptForTheWindow()
  {
    TabsWorld t;
    t.apps.tabsDelayMs = 60'000;
    const RoomTabsNotifier* first = readRoomTabs(t.w.scope, kRoom).get();
    QCOMPARE(readRoomTabs(t.w.scope, kRoom).get(), first);
  }

  void signedOutAsksNothing()
  {
    SignedInWindow w({.signedIn = false});
    MiniAppWorld apps(w.server);
    const auto tabs = readRoomTabs(w.scope, kRoom);
    await(tabs->refresh());
    RoomTab tab;
    tab.botId = 3;
    await(tabs->arrange({tab}));
    QVERIFY(apps.log().isEmpty());
    QVERIFY(tabs->state().tabs.isEmpty());
  }

  // A chat left on a tab opens on it again in the same window; a new window (a restart) opens
  // every chat on its messages.
  void rememberedTab()
  {
    {
      SignedInWindow w;
      QCOMPARE(lastRoomTab(w.scope, kRoom), std::nullopt);
      QCOMPARE(rememberRoomTab(w.scope, kRoom, 11), std::optional<qint64>(11));
      QCOMPARE(lastRoomTab(w.scope, kRoom), std::optional<qint64>(11));
      QCOMPARE(lastRoomTab(w.scope, kOther), std::nullopt);
      rememberRoomTab(w.scope, kOther, 12);
      QCOMPARE(rememberRoomTab(w.scope, kOther, std::nullopt), std::nullopt);
      QCOMPARE(lastRoomTab(w.scope, kOther), std::nullopt);
      QCOMPARE(lastRoomTab(w.scope, kRoom), std::optional<qint64>(11));
    }
    SignedInWindow again;
    QCOMPARE(lastRoomTab(again.scope, kRoom), std::nullopt);
  }

  // The chat's tabs: a session per tab opened, kept while its tab stays visible; the tab a chat
  // was left on shows again when it opens in the same window, the messages after a restart.
  void chatTabs()
  {
    {
      TabsWorld t;
      QJsonArray tabs = twoTabs();
      tabs.append(tabRecord(13, u"Hidden"_s, u"notes"_s, true));
      t.apps.setTabs(kRoom, tabs);
      {
        RoomTabsModel chat;
        chat.setRoomId(kRoom);
        chat.attach(t.w.scope);
        chat.refresh();
        QVERIFY(t.w.waitUntil([&] { return chat.count() == 2; })); // the hidden one is left out
        QVERIFY(!chat.tabShown());
        QVERIFY(!chat.hasSessions());
        chat.show(13); // hidden: nothing
        chat.show(99); // not there: nothing
        QVERIFY(!chat.hasSessions());
        chat.show(12);
        QCOMPARE(chat.shown(), 12);
        auto* session = qobject_cast<MiniAppSession*>(chat.shownSession());
        QVERIFY(session);
        QCOMPARE(session->launch().botId, 12);
        QCOMPARE(session->launch().roomId, std::optional<qint64>(kRoom));
        QCOMPARE(session->launch().from, MiniAppFrom::tab);
        QCOMPARE(session->launch().buttonText, u"Board"_s);
        QCOMPARE(session->launch().botName, u"Bot 12"_s);
        QVERIFY(session->launch().startParam.isEmpty());
        // "More" opens the shown session's own menu.
        QList<qint64> menus;
        MiniAppMenus& registry = t.w.scope.read(miniAppMenusProvider);
        registry.setPageMenu(session->id(), [&](QPointF) { menus << 12; });
        chat.openMenu(QPointF(10, 10));
        QCOMPARE(menus, QList<qint64>{12});
        // Back to the messages and to the tab again: the same session.
        chat.show(0);
        QVERIFY(!chat.tabShown());
        QVERIFY(chat.hasSessions());
        chat.show(12);
        QCOMPARE(chat.shownSession(), session);
        chat.show(11);
        QCOMPARE(chat.sessions()->rowCount(), 2);
      }
      // The chat opens again in this window on the tab it was left on.
      RoomTabsModel again;
      again.setRoomId(kRoom);
      again.attach(t.w.scope);
      QCOMPARE(again.shown(), 11);
      QVERIFY(again.shownSession());
      // The tab hidden (elsewhere): its session goes, the messages show.
      QJsonArray hidden = twoTabs();
      QJsonObject first = hidden[0].toObject();
      first.insert("hidden", true);
      hidden[0] = first;
      t.apps.setTabs(kRoom, hidden);
      again.refresh();
      QVERIFY(t.w.waitUntil([&] { return again.count() == 1; }));
      QVERIFY(!again.tabShown());
      QVERIFY(!again.hasSessions());
    }
    // A restart: every chat opens on its messages.
    TabsWorld t;
    t.apps.setTabs(kRoom, twoTabs());
    RoomTabsModel chat;
    chat.setRoomId(kRoom);
    chat.attach(t.w.scope);
    chat.refresh();
    QVERIFY(t.w.waitUntil([&] { return chat.count() == 2; }));
    QVERIFY(!chat.tabShown());
  }

  // The management page: every tab, each change saved at once; a refused save says so and
  // brings the server's list back.
  void managementPage_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("fa") << u"fa"_s;
  }
  void managementPage()
  {
    QFETCH(QString, language);
    SignedInWindow w({.language = language, .openers = true});
    MiniAppWorld apps(w.server);
    QJsonArray list = twoTabs();
    list.append(tabRecord(13, u"Notes"_s, u"notes"_s, true));
    apps.setTabs(kRoom, list);
    const auto tabs = readRoomTabs(w.scope, kRoom);
    await(tabs->refresh());
    RoomTabsPageModel page;
    page.setRoomId(kRoom);
    page.attach(w.scope);
    QCOMPARE(page.count(), 3); // hidden included

    // The last tab moved to the top goes first.
    page.move(2, 0);
    QCOMPARE(botsOf(tabs->state()), (QList<qint64>{13, 11, 12}));
    QVERIFY(w.waitUntil([&] { return apps.tabPuts().size() == 1; }));
    QVERIFY(apps.tabPuts().last().startsWith(R"({"tabs":[{"bot_id":13,"title":"","hidden":true})"));

    // A rename, trimmed; an empty one shows the bot's own title at once.
    QCOMPARE(page.botTitle(11), u"Calendar"_s);
    page.rename(11, u"  Days  "_s);
    QCOMPARE(tabs->state().tabs[1].title, u"Days"_s);
    QCOMPARE(page.customTitle(11), u"Days"_s);
    QVERIFY(w.waitUntil([&] { return apps.tabPuts().size() == 2; }));
    page.rename(11, u""_s);
    QCOMPARE(tabs->state().tabs[1].title, u"Calendar"_s);
    QVERIFY(w.waitUntil([&] { return apps.tabPuts().size() == 3; }));

    // The switch: on shows the tab.
    page.setVisible(13, true);
    QVERIFY(!tabs->state().tabs[0].hidden);
    QVERIFY(w.waitUntil([&] { return apps.tabPuts().size() == 4; }));
    QVERIFY(
        w.waitUntil([&] { return !apps.log().isEmpty() && apps.log().last() == u"arrange 7"_s; }));

    // Refused: the toast, then the server's list back.
    apps.arrangeFails = true;
    const int gets = int(apps.log().count(u"tabs 7"_s));
    page.setVisible(12, false);
    QVERIFY(tabs->state().tabs[2].hidden);
    Toasts& toasts = w.scope.read(toastsProvider);
    QVERIFY(w.waitUntil([&] { return toasts.visible(); }));
    QCOMPARE(toasts.message(), language == u"fa" ? u"مشکلی پیش آمد"_s : u"Something went wrong"_s);
    QVERIFY(w.waitUntil([&] { return apps.log().count(u"tabs 7"_s) == gets + 1; }));
    QVERIFY(w.waitUntil([&] { return !tabs->state().tabs[2].hidden; }));
    QCOMPARE(page.count(), 3);
  }
};

QTEST_MAIN(TestRoomTabs)
#include "tst_room_tabs.moc"
