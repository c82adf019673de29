// The room menu against the loopback server: the menu at the pointer or as a sheet, pinning,
// archiving (which unpins) and muting with the settings put back and a toast when the server
// refuses, leaving (the page goes home only when it showed that room), adding to a folder that
// held the room by its kinds only, and moving a channel (its body, the room list again, toasts).

#include "await.h"
#include "base/method_channel.h"
#include "chat/api/rooms_api.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "features/rooms/folders.h"
#include "features/rooms/room_menu.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"
#include "test_server.h"

#include <QJsonArray>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// Drives the menu in a signed-in window whose requests go to a loopback server. MenuWorld seeds
// the rooms and is built afresh in each test that uses it, so its rooms do not carry over. A test
// opens the menu, chooses an entry by closing the top route with the entry's key, and waits for
// the next route, the request, the local row or the toast. The server's log shows what was sent,
// the repository's database what the window kept. Replies that must fail or differ are set up
// before the menu is opened.
constexpr qint64 kTeam = 7;
constexpr qint64 kNews = 8;
constexpr qint64 kSara = 9;
constexpr qint64 kBotRoom = 10;
constexpr qint64 kBot = 11;

// A window with three rooms, each ready for a case: kTeam starts pinned, kNews starts in the feed
// only, and kSara is a plain dm. The last await matters: rooms added to the server's world reach
// the local database through a refresh, and room() reads from there.
struct MenuWorld
{
  explicit MenuWorld(const QString& language = u"en"_s)
      : w(SignedInWindow::Options{.language = language, .openers = true})
  {
    w.world.addRoom({{"id", kTeam},
                     {"type", "group"},
                     {"name", "Team"},
                     {"favorite_at", "2024-05-01T09:00:00Z"}});
    w.world.addRoom({{"id", kNews}, {"type", "channel"}, {"name", "News"}, {"feed_only", true}});
    w.world.addRoom({{"id", kSara}, {"type", "dm"}, {"peer_id", 2}, {"peer_name", "Sara"}});
    await(w.repo()->refreshRooms());
  }

  // Dereferences the lookup at once, so the room must exist; leave() asks the database directly
  // instead, because there the row is meant to vanish.
  db::Room room(qint64 id) { return *await(w.repo()->db().room(id)); }
  QString toast() { return w.scope.read(toastsProvider).message(); }
  /// The top route's entry keys.
  QStringList keys()
  {
    // Stays empty when no route is on top or the top one has no options, so tests can poll it
    // while routes change.
    QStringList out;
    if (NavRoute* top = w.navigator().top())
      for (const QVariant& o : top->properties().value(u"options"_s).toList())
        out << o.toMap().value(u"key"_s).toString();
    return out;
  }
  QVariantMap option(const QString& key)
  {
    // Unlike keys(), this needs a top route; an unknown key gives an empty map, whose values then
    // read as empty or false.
    for (const QVariant& o : w.navigator().top()->properties().value(u"options"_s).toList())
      if (o.toMap().value(u"key"_s).toString() == key)
        return o.toMap();
    return {};
  }
  /// Opens the room's menu (at a point or as a sheet) and waits for it.
  NavRoute* open(qint64 id, std::optional<QPointF> at = {}, QObject* context = nullptr)
  {
    // Taken before the call, because the menu may appear later: only a deeper stack proves it
    // came. On a timeout the caller gets null, so each test checks the pointer first.
    const int depth = w.navigator().depth();
    showRoomMenu(w.scope, id, at, false, context);
    if (!w.waitUntil([&] { return w.navigator().depth() > depth; }))
      return nullptr;
    return w.navigator().top();
  }
  /// The bodies of PATCH prefs for `id`.
  QList<QJsonObject> prefsBodies(qint64 id)
  {
    // Counts refused requests too: the settings and move tests rely on finding the body of a patch
    // answered with 500.
    QList<QJsonObject> out;
    for (const TestRequest& r :
         w.server.requestsTo("PATCH", u"/api/v1/rooms/"_s + QString::number(id) + u"/prefs"_s))
      out << r.jsonObject();
    return out;
  }
  void refusePrefs(qint64 id)
  {
    // Set for one request only, so it must be in place before the entry is chosen.
    w.server.once("PATCH", u"/api/v1/rooms/"_s + QString::number(id) + u"/prefs"_s,
                  TestResponse::error(500, u"internal"_s, u"down"_s));
  }

  SignedInWindow w;
};

} // namespace

class TestRoomMenuFlows : public QObject
{
  Q_OBJECT

private slots:
  void placement_data()
  {
    QTest::addColumn<bool>("atPoint");
    QTest::newRow("secondary click: a menu") << true;
    QTest::newRow("no position: a sheet") << false;
  }

  // The menu opens at the pointer, else as a sheet; so does the mute list after it.
  void placement()
  {
    QFETCH(bool, atPoint);
    MenuWorld m;
    const std::optional<QPointF> at = atPoint ? std::optional(QPointF(120, 80)) : std::nullopt;
    NavRoute* menu = m.open(kSara, at);
    QVERIFY(menu);
    QCOMPARE(menu->kind(), atPoint ? NavRoute::Kind::Menu : NavRoute::Kind::Sheet);
    QCOMPARE(m.keys(), QStringList({u"window"_s, u"profile"_s, u"folder"_s, u"pin"_s, u"lock"_s,
                                    u"read"_s, u"mute"_s, u"archive"_s}));
    QCOMPARE(m.option(u"mute"_s).value(u"label"_s).toString(), u"Mute"_s);
    // Closing a route with a key is how a choice is made; the menu's code then acts on that value.
    menu->close(u"mute"_s);
    // The menu and the time list follow each other at the top, so the wait is for a key that only
    // the list has.
    QVERIFY(m.w.waitUntil([&] { return m.keys().contains(u"2d"_s); }));
    NavRoute* durations = m.w.navigator().top();
    QCOMPARE(durations->kind(), atPoint ? NavRoute::Kind::Menu : NavRoute::Kind::Sheet);
    if (atPoint)
      QCOMPARE(durations->options().value(u"at"_s).toPointF(), QPointF(120, 80));
    QCOMPARE(m.keys(), QStringList({u"1h"_s, u"8h"_s, u"2d"_s, u"off"_s}));
    // Read before the choice, since the end time is counted from the window's clock: 8h must give
    // now plus 28800 seconds.
    const QDateTime now = m.w.clock->now();
    durations->close(u"8h"_s);
    QVERIFY(m.w.waitUntil([&] { return m.prefsBodies(kSara).size() == 1; }));
    const QDateTime until = QDateTime::fromString(
        m.prefsBodies(kSara).at(0).value("mute_until").toString(), Qt::ISODateWithMs);
    QCOMPARE(until.toSecsSinceEpoch(), now.addSecs(28800).toSecsSinceEpoch());
  }

  // Dismissing the durations changes nothing.
  void muteDismissed()
  {
    MenuWorld m;
    NavRoute* menu = m.open(kSara);
    QVERIFY(menu);
    menu->close(u"mute"_s);
    QVERIFY(m.w.waitUntil([&] { return m.keys().contains(u"off"_s); }));
    m.w.navigator().top()->close();
    // Nothing signals that no request will come, so the test gives one 50 ms to appear.
    QTest::qWait(50);
    QVERIFY(m.prefsBodies(kSara).isEmpty());
  }

  // entry: the key chosen; refuse: the server fails the patch.
  void settings_data()
  {
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<bool>("favorite");
    QTest::addColumn<bool>("archived");
    QTest::addColumn<QString>("toast");
    QTest::newRow("unpin") << kTeam << u"pin"_s << false << QJsonObject{{"favorite", false}}
                           << false << false << QString();
    QTest::newRow("unpin refused: pinned again")
        << kTeam << u"pin"_s << true << QJsonObject{{"favorite", false}} << true << false
        << u"Something went wrong"_s;
    // Archiving a pinned room sends both changes in one body, so a single refusal has to undo
    // both.
    QTest::newRow("archive a pinned room: unpinned")
        << kTeam << u"archive"_s << false << QJsonObject{{"favorite", false}, {"archived", true}}
        << false << true << QString();
    // The refused rows end as they began, so only the toast tells that the refusal was handled.
    QTest::newRow("archive refused: pinned, not archived")
        << kTeam << u"archive"_s << true << QJsonObject{{"favorite", false}, {"archived", true}}
        << true << false << u"Something went wrong"_s;
    QTest::newRow("pin") << kSara << u"pin"_s << false << QJsonObject{{"favorite", true}} << true
                         << false << QString();
  }

  void settings()
  {
    QFETCH(qint64, room);
    QFETCH(QString, entry);
    QFETCH(bool, refuse);
    QFETCH(QJsonObject, body);
    QFETCH(bool, favorite);
    QFETCH(bool, archived);
    QFETCH(QString, toast);
    MenuWorld m;
    if (refuse)
      m.refusePrefs(room);
    // The context object for the menu. It lives until the end of the test, so toasts can still be
    // shown; the move test shows that no toast appears once its asker is gone.
    QObject caller;
    NavRoute* menu = m.open(room, QPointF(10, 10), &caller);
    QVERIFY(menu);
    menu->close(entry);
    QVERIFY(m.w.waitUntil([&] { return m.prefsBodies(room).size() == 1; }));
    QCOMPARE(m.prefsBodies(room).at(0), body);
    // The request arrives before its answer is handled, so row and toast are polled together until
    // all three agree.
    QVERIFY(m.w.waitUntil([&] {
      const db::Room r = m.room(room);
      return r.favorite == favorite && r.archived == archived && m.toast() == toast;
    }));
  }

  // A refused mute puts the old level back, in Persian too.
  void muteRefused()
  {
    MenuWorld m(u"fa"_s);
    m.refusePrefs(kSara);
    QObject caller;
    NavRoute* menu = m.open(kSara, std::nullopt, &caller);
    QVERIFY(menu);
    menu->close(u"mute"_s);
    QVERIFY(m.w.waitUntil([&] { return m.keys().contains(u"off"_s); }));
    m.w.navigator().top()->close(u"off"_s);
    QVERIFY(m.w.waitUntil([&] { return m.toast() == u"مشکلی پیش آمد"_s; }));
    // The choice without an end sends the level alone; mute_until must not be in the body.
    QCOMPARE(m.prefsBodies(kSara).at(0), QJsonObject({{"notify_level", "none"}}));
    // Read once, without polling: the old level has to be back by the time the toast shows.
    QCOMPARE(m.room(kSara).notifyLevel, u"all"_s);
  }

  // Unmuting turns notifications back on and clears the time.
  void unmute()
  {
    MenuWorld m;
    // Changes the server's room; the refresh below brings the level to the window, which then
    // offers "Unmute".
    m.w.world.patchRoom(kSara, {{"notify_level", "none"}});
    await(m.w.repo()->refreshRooms());
    NavRoute* menu = m.open(kSara);
    QVERIFY(menu);
    QCOMPARE(m.option(u"mute"_s).value(u"label"_s).toString(), u"Unmute"_s);
    // For a muted room this entry leads to no list: the patch follows directly.
    menu->close(u"mute"_s);
    QVERIFY(m.w.waitUntil([&] { return m.prefsBodies(kSara).size() == 1; }));
    QCOMPARE(m.prefsBodies(kSara).at(0).value("notify_level").toString(), u"all"_s);
    QVERIFY(m.prefsBodies(kSara).at(0).contains("mute_until"));
    QVERIFY(m.w.waitUntil([&] { return m.room(kSara).notifyLevel == u"all"; }));
  }

  void leave_data()
  {
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("after");
    QTest::newRow("the room on screen") << u"/rooms/7"_s << true << u"/"_s;
    QTest::newRow("another room on screen") << u"/rooms/8"_s << true << u"/rooms/8"_s;
    QTest::newRow("not confirmed") << u"/rooms/7"_s << false << u"/rooms/7"_s;
  }

  void leave()
  {
    QFETCH(QString, location);
    QFETCH(bool, yes);
    QFETCH(QString, after);
    MenuWorld m;
    // Comes first, because whether the app goes home is judged by the location on screen.
    m.w.router().go(location);
    QObject caller;
    NavRoute* menu = m.open(kTeam, QPointF(5, 5), &caller);
    QVERIFY(menu);
    QCOMPARE(m.option(u"leave"_s).value(u"danger"_s).toBool(), true);
    menu->close(u"leave"_s);
    // The menu may still be on top for a moment, so the wait checks the route's kind, not just
    // that one is there.
    QVERIFY(m.w.waitUntil([&] {
      NavRoute* top = m.w.navigator().top();
      return top && top->kind() == NavRoute::Kind::Dialog;
    }));
    NavRoute* ask = m.w.navigator().top();
    QCOMPARE(ask->properties().value(u"message"_s).toString(),
             u"Are you sure you want to leave Team?"_s);
    QCOMPARE(ask->properties().value(u"confirmText"_s).toString(), u"Leave"_s);
    QVERIFY(ask->properties().value(u"danger"_s).toBool());
    ask->close(yes);
    if (yes) {
      QVERIFY(m.w.waitUntil([&] { return !await(m.w.repo()->db().room(kTeam)).has_value(); }));
      // The row goes first and the page may change just after, so a short wait precedes the
      // location check.
      QTest::qWait(20);
    } else {
      QTest::qWait(50);
      QVERIFY(m.w.server.requestsTo("POST", u"/api/v1/rooms/7/leave"_s).isEmpty());
    }
    QCOMPARE(m.w.router().location(), after);
  }

  // A folder holding the room by its kinds only shows no check; choosing it adds the room to
  // its own list. Choosing a folder that holds it by hand takes it out.
  void folders_data()
  {
    QTest::addColumn<QList<qint64>>("held");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QList<qint64>>("after");
    QTest::addColumn<QString>("toast");
    // kTeam is a group, so the folder's "groups" kind already takes it in; its own list is empty,
    // and the choice makes it {7}.
    QTest::newRow("by kinds only")
        << QList<qint64>{} << u"folder"_s << QList<qint64>{kTeam} << u"Added to Work"_s;
    QTest::newRow("by hand") << QList<qint64>{kSara, kTeam} << u"check_circle"_s
                             << QList<qint64>{kSara} << u"Removed from Work"_s;
  }

  void folders()
  {
    QFETCH(QList<qint64>, held);
    QFETCH(QString, icon);
    QFETCH(QList<qint64>, after);
    QFETCH(QString, toast);
    MenuWorld m;
    auto& notifier = m.w.scope.read(rooms::foldersProvider);
    notifier.put(
        rooms::ChatFolder{.id = u"f1"_s, .name = u"Work"_s, .kinds = {u"groups"_s}, .rooms = held});
    NavRoute* menu = m.open(kTeam, QPointF(5, 5));
    QVERIFY(menu);
    menu->close(u"folder"_s);
    QVERIFY(m.w.waitUntil([&] { return m.keys().contains(u"+new"_s); }));
    QCOMPARE(m.keys(), QStringList({u"f1"_s, u"+new"_s}));
    // The check mark follows the folder's own list, not whether its kinds take the room in.
    QCOMPARE(m.option(u"f1"_s).value(u"icon"_s).toString(), icon);
    QCOMPARE(m.option(u"+new"_s).value(u"label"_s).toString(), u"New folder"_s);
    m.w.navigator().top()->close(u"f1"_s);
    QVERIFY(m.w.waitUntil([&] { return m.toast() == toast; }));
    const auto stored = notifier.folder(u"f1"_s);
    QVERIFY(stored);
    QCOMPARE(stored->rooms, after);
    // Toggling a room must leave the folder's kinds alone, or other groups would drop out of it.
    QCOMPARE(stored->kinds, QStringList{u"groups"_s});
  }

  // "New folder" opens the editor on a folder holding this room alone.
  void newFolder()
  {
    MenuWorld m;
    NavRoute* menu = m.open(kSara);
    QVERIFY(menu);
    menu->close(u"folder"_s);
    // No folder exists in this world, so "+new" is the whole list.
    QVERIFY(m.w.waitUntil([&] { return m.keys() == QStringList{u"+new"_s}; }));
    m.w.navigator().top()->close(u"+new"_s);
    QVERIFY(m.w.waitUntil([&] {
      NavRoute* top = m.w.navigator().top();
      return top && top->kind() == NavRoute::Kind::Panel;
    }));
    NavRoute* editor = m.w.navigator().top();
    QVERIFY(editor->content().toUrl().toString().endsWith(u"FolderEditorPage.qml"_s));
    QCOMPARE(editor->properties().value(u"folderId"_s).toString(), QString());
    QCOMPARE(editor->properties().value(u"presetRooms"_s).toList(), QVariantList{kSara});
  }

  void move_data()
  {
    QTest::addColumn<bool>("feedOnly");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("toast");
    QTest::newRow("to Explore") << true << false << u"en"_s
                                << u"Moved to Explore: its posts are in Following"_s;
    QTest::newRow("to Explore, Persian")
        << true << false << u"fa"_s
        << u"به «شبکه» رفت؛ پست‌هایش در «دنبال‌شده‌ها» است"_s;
    QTest::newRow("back") << false << false << u"en"_s << u"Back in your chats"_s;
    QTest::newRow("back, Persian") << false << false << u"fa"_s << u"به گفتگوها برگشت"_s;
    QTest::newRow("refused") << true << true << u"en"_s << u"Something went wrong"_s;
    // "gone" is no language: move() takes it as the sign to destroy the asker and uses English.
    QTest::newRow("asker gone: no toast") << true << false << u"gone"_s << QString();
  }

  void move()
  {
    QFETCH(bool, feedOnly);
    QFETCH(bool, refuse);
    QFETCH(QString, language);
    QFETCH(QString, toast);
    const bool gone = language == u"gone";
    MenuWorld m(gone ? u"en"_s : language);
    if (refuse)
      m.refusePrefs(kNews);
    auto caller = std::make_unique<QObject>();
    // Keeps the pending result instead of waiting at once, so that the asker can be destroyed
    // before the move is awaited.
    auto moving = moveChannel(m.w.scope, kNews, feedOnly, caller.get());
    if (gone)
      caller.reset();
    await(std::move(moving));
    QCOMPARE(m.toast(), toast);
    // Exactly one patch in every row: a refused move is not sent again, and a vanished asker does
    // not stop it. JSON objects compare without regard to key order, so the raw bytes are checked
    // next.
    QCOMPARE(m.prefsBodies(kNews),
             QList<QJsonObject>({QJsonObject{{"feed_only", feedOnly},
                                             {"notify_level", feedOnly ? "none" : "all"}}}));
    // The rooms' API sends it, in its own order.
    QCOMPARE(
        m.w.server.requestsTo("PATCH", u"/api/v1/rooms/"_s + QString::number(kNews) + u"/prefs"_s)
            .first()
            .body,
        RoomsApi::feedOnlyBody(feedOnly).toJson());
    // The room list comes again after the change was taken.
    const QList<TestRequest> log = m.w.server.requests();
    // Finds the last PATCH in the log, so that a room list fetched before it, such as the one from
    // MenuWorld's set-up, does not count.
    qsizetype patched = -1;
    for (qsizetype i = 0; i < log.size(); ++i)
      if (log.at(i).method == "PATCH")
        patched = i;
    QVERIFY(patched >= 0);
    bool listedAfter = false;
    for (qsizetype i = patched + 1; i < log.size(); ++i)
      listedAfter |= log.at(i).method == "GET" && log.at(i).path == u"/api/v1/rooms"_s;
    if (!refuse)
      QVERIFY(listedAfter);
  }

  // "Add to chats" moves the channel back.
  void addToChats()
  {
    MenuWorld m;
    QObject caller;
    NavRoute* menu = m.open(kNews, QPointF(5, 5), &caller);
    QVERIFY(menu);
    QVERIFY(m.keys().contains(u"addToChats"_s));
    menu->close(u"addToChats"_s);
    QVERIFY(m.w.waitUntil([&] { return m.toast() == u"Back in your chats"_s; }));
    QCOMPARE(m.prefsBodies(kNews).size(), 1);
    QCOMPARE(m.prefsBodies(kNews).at(0).value("feed_only").toBool(), false);
  }

  // The bot entry by the bot's profile as the window holds it: stopping asks first and blocks
  // the bot; restarting asks nothing, unblocks it and sends "/start".
  void bot_data()
  {
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QStringList>("posted");
    QTest::newRow("stop") << false << true << u"Stop bot"_s << QByteArray("PUT") << QStringList();
    // An empty method means that no block request may be sent.
    QTest::newRow("stop, not confirmed")
        << false << false << u"Stop bot"_s << QByteArray() << QStringList();
    QTest::newRow("restart") << true << true << u"Restart bot"_s << QByteArray("DELETE")
                             << QStringList{u"/start"_s};
  }

  void bot()
  {
    QFETCH(bool, stopped);
    QFETCH(bool, yes);
    QFETCH(QString, label);
    QFETCH(QByteArray, method);
    QFETCH(QStringList, posted);
    MenuWorld m;
    SignedInWindow::acceptMessages(m.w.server);
    m.w.world.addRoom({{"id", kBotRoom},
                       {"type", "dm"},
                       {"peer_id", kBot},
                       {"peer_name", "Helper"},
                       {"peer_is_bot", true}});
    // The reply must be ready before the profile is read below; its blocked value is what chooses
    // between stopping and restarting.
    m.w.server.replyJson("GET", u"/api/v1/users/11"_s, 200,
                         QJsonObject{{"id", kBot}, {"is_bot", true}, {"blocked", stopped}});
    m.w.server.reply("PUT", u"/api/v1/users/11/block"_s, TestResponse::empty());
    m.w.server.reply("DELETE", u"/api/v1/users/11/block"_s, TestResponse::empty());
    await(m.w.repo()->refreshRooms());
    const std::shared_ptr<UserProfile> profile = m.w.scope.read(profileProvider, kBot);
    // Without this wait the profile could still be unloaded, and an unloaded bot is offered as
    // running: the restart row would see "Stop bot".
    QVERIFY(m.w.waitUntil([&] { return profile->value().contains("blocked"); }));
    NavRoute* menu = m.open(kBotRoom, QPointF(5, 5));
    QVERIFY(menu);
    QCOMPARE(m.option(u"bot"_s).value(u"label"_s).toString(), label);
    QCOMPARE(m.option(u"bot"_s).value(u"danger"_s).toBool(), !stopped);
    menu->close(u"bot"_s);
    if (!stopped) {
      QVERIFY(m.w.waitUntil([&] {
        NavRoute* top = m.w.navigator().top();
        return top && top->kind() == NavRoute::Kind::Dialog;
      }));
      NavRoute* ask = m.w.navigator().top();
      QCOMPARE(ask->properties().value(u"message"_s).toString(),
               u"Stop this bot? It will no longer be able to message you."_s);
      QCOMPARE(ask->properties().value(u"confirmText"_s).toString(), u"Stop bot"_s);
      ask->close(yes);
    }
    if (method.isEmpty()) {
      QTest::qWait(50);
      QVERIFY(m.w.server.requestsTo("PUT", u"/api/v1/users/11/block"_s).isEmpty());
      return;
    }
    QVERIFY(m.w.server.waitForRequest(method, u"/api/v1/users/11/block"_s));
    // The message is a separate request, so it is polled for; a stop must have posted nothing by
    // the time the block arrives.
    if (!posted.isEmpty())
      QVERIFY(m.w.waitUntil([&] { return m.w.posted(kBotRoom) == posted; }));
    else
      QVERIFY(m.w.posted(kBotRoom).isEmpty());
  }

  // Unread-looking rooms are read up to their last message; others are marked unread.
  void readMarks_data()
  {
    QTest::addColumn<int>("unread");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("path");
    QTest::newRow("unread") << 2 << u"Mark as read"_s << u"/api/v1/rooms/9/read"_s;
    QTest::newRow("read") << 0 << u"Mark as unread"_s << u"/api/v1/rooms/9/unread"_s;
  }

  void readMarks()
  {
    QFETCH(int, unread);
    QFETCH(QString, label);
    QFETCH(QString, path);
    MenuWorld m;
    // Two messages, so that the last seq is not simply the first one.
    m.w.world.addMessage(kSara, {{"author_id", 2}, {"body", "one"}});
    m.w.world.addMessage(kSara, {{"author_id", 2}, {"body", "two"}});
    // Set after the messages, so the count is the row's own: 2 gives "Mark as read", 0 "Mark as
    // unread".
    m.w.world.patchRoom(kSara, {{"unread", unread}});
    await(m.w.repo()->refreshRooms());
    NavRoute* menu = m.open(kSara, QPointF(5, 5));
    QVERIFY(menu);
    QCOMPARE(m.option(u"read"_s).value(u"label"_s).toString(), label);
    menu->close(u"read"_s);
    QVERIFY(m.w.server.waitForRequest("POST", path));
    // Reading has to name the last message's seq; the body of the unread request is not checked.
    if (unread)
      QCOMPARE(m.w.server.requestsTo("POST", path).at(0).jsonObject().value("seq").toInteger(),
               m.w.world.lastSeq(kSara));
  }

  // "Open in new window" asks the host for the room's own window.
  void openWindow()
  {
    MenuWorld m;
    QStringList created;
    // Plays the host's side of the window channel: it reports no open windows, so one has to be
    // created, and the argument of that call is kept. The 1 is returned as the result of the
    // creation.
    m.w.scope.read(methodChannelsProvider)
        .channel(channel_names::multiWindow)
        .setHandler([&](const QString& method, const QVariant& argument) {
          if (method == u"windows"_s)
            return MethodResult::done(QVariantList());
          if (method == u"create"_s) {
            created << argument.toString();
            return MethodResult::done(qint64(1));
          }
          return MethodResult::done();
        });
    NavRoute* menu = m.open(kTeam, QPointF(5, 5));
    QVERIFY(menu);
    menu->close(u"window"_s);
    QVERIFY(m.w.waitUntil([&] { return !created.isEmpty(); }));
    QCOMPARE(created, QStringList{u"--quorel-room=7"_s});
  }

  // Signed out, nothing shows.
  void signedOut()
  {
    // Builds the window directly, since MenuWorld is always signed in and refreshes its rooms.
    SignedInWindow w({.signedIn = false});
    const int depth = w.navigator().depth();
    showRoomMenu(w.scope, kTeam, QPointF(1, 1));
    // The depth would match right after the call in any case; the wait gives a menu that should
    // not come time to appear.
    QTest::qWait(20);
    QCOMPARE(w.navigator().depth(), depth);
  }
};

QTEST_MAIN(TestRoomMenuFlows)
#include "tst_room_menu_flows.moc"
