// The info pages' models against the loopback server: muting and unmuting (by time too), a
// failed mute, level or pin coming back with a toast, adding members (the people not added,
// a full group, a failure), leaving and deleting; a person's page for the user, a bot and a
// person before and after the profile, blocking, the note, stopping and restarting a bot
// ("/start" sent only on restart), adding a bot to a chat, and the groups in common.

#include "await.h"
#include "chat/chat_repository.h"
#include "features/roominfo/qml/room_info_model.h"
#include "features/roominfo/qml/user_info_model.h"
#include "features/stories/story_open.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"
#include "support/worlds/info_world.h"
#include "ui/view_shots.h"

#include <QJsonArray>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMe = SignedInWindow::kMe;
constexpr qint64 kMina = 46;
constexpr qint64 kBot = 47;

QString toast(SignedInWindow& w)
{
  return w.scope.read(toastsProvider).message();
}

/// Toasts show only while something draws them.
void hostToasts(SignedInWindow& w)
{
  w.scope.read(toastsProvider).addHost();
}

/// The rooms of the tests: a group the user administers (70), a read-only channel he only
/// reads (71), a group he owns (72), a channel he owns (73), a group muted by time (74).
void seedRooms(SignedInWindow& w)
{
  const QString later = w.clock->now().addSecs(3600).toUTC().toString(Qt::ISODate);
  w.world.addRoom(
      {{"id", 70}, {"type", "group"}, {"name", "Admins"}, {"role", "admin"}, {"member_count", 3}});
  w.world.addRoom(
      {{"id", 71}, {"type", "channel"}, {"name", "News"}, {"role", "member"}, {"read_only", true}});
  w.world.addRoom({{"id", 72}, {"type", "group"}, {"name", "Owned"}, {"role", "owner"}});
  w.world.addRoom({{"id", 73}, {"type", "channel"}, {"name", "Broadcast"}, {"role", "owner"}});
  w.world.addRoom({{"id", 74},
                   {"type", "group"},
                   {"name", "Quiet"},
                   {"role", "member"},
                   {"notify_level", "all"},
                   {"mute_until", later}});
}

/// A room model on `roomId`, once its row is there.
std::unique_ptr<RoomInfoModel> roomModel(SignedInWindow& w, qint64 roomId)
{
  await(w.repo()->refreshRooms());
  auto model = std::make_unique<RoomInfoModel>();
  model->setRoomId(roomId);
  model->attach(w.scope);
  if (!w.waitUntil([&] { return model->hasRoom(); }))
    qWarning("room %lld never arrived", roomId);
  return model;
}

std::unique_ptr<UserInfoModel> userModel(SignedInWindow& w, qint64 userId, qint64 roomId = 0)
{
  auto model = std::make_unique<UserInfoModel>();
  model->setUserIdValue(double(userId));
  model->setRoomIdValue(double(roomId));
  model->attach(w.scope);
  return model;
}

QJsonObject prefsBody(SignedInWindow& w, qint64 roomId)
{
  const QList<TestRequest> sent =
      w.server.requestsTo("PATCH", u"/api/v1/rooms/%1/prefs"_s.arg(roomId));
  return sent.isEmpty() ? QJsonObject() : sent.last().jsonObject();
}

void seedPeople(InfoWorld& info)
{
  info.setProfile(kMina, {{"display_name", "Mina"},
                          {"username", "mina"},
                          {"bio", "Designer"},
                          {"phone", "+989121234567"},
                          {"is_bot", false}});
  info.setProfile(kBot, {{"display_name", "Shop"},
                         {"username", "shopbot"},
                         {"is_bot", true},
                         {"bot_info", QJsonObject{{"main_app", "https://shop.example/app"}}}});
  info.setProfile(kMe, {{"display_name", "Me"}, {"username", "me"}});
}

} // namespace

class TestInfoModels : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // Muted by time with level "all": Unmute sets "all" and clears the time.
  void timedMuteThenUnmute()
  {
    SignedInWindow w;
    hostToasts(w);
    seedRooms(w);
    auto m = roomModel(w, 74);
    QVERIFY(m->muted());
    m->toggleMute();
    QVERIFY(w.server.waitForRequest("PATCH", u"/api/v1/rooms/74/prefs"_s));
    const QJsonObject body = prefsBody(w, 74);
    QCOMPARE(body.value("notify_level").toString(), u"all"_s);
    QVERIFY(body.contains("mute_until"));
    QVERIFY(w.waitUntil([&] { return !m->muted(); }));
    // And Mute again sends "none", not touching the time.
    m->toggleMute();
    QVERIFY(w.waitUntil([&] { return m->muted(); }));
    // Shown at once; the request follows.
    QVERIFY(w.waitUntil(
        [&] { return w.server.requestsTo("PATCH", u"/api/v1/rooms/74/prefs"_s).size() == 2; }));
    QCOMPARE(prefsBody(w, 74).value("notify_level").toString(), u"none"_s);
    QVERIFY(!prefsBody(w, 74).contains("mute_until"));
    QCOMPARE(toast(w), QString());
  }

  // A refused change shows at once, then comes back with a toast.
  void failedChangeComesBack_data()
  {
    QTest::addColumn<QString>("change");
    QTest::newRow("mute") << u"mute"_s;
    QTest::newRow("level") << u"level"_s;
    QTest::newRow("pin") << u"pin"_s;
  }

  void failedChangeComesBack()
  {
    QFETCH(QString, change);
    SignedInWindow w;
    hostToasts(w);
    seedRooms(w);
    auto m = roomModel(w, 70);
    QVERIFY(!m->muted());
    w.server.once("PATCH", u"/api/v1/rooms/<id>/prefs"_s,
                  TestResponse::error(500, u"internal"_s, u"Down"_s).withDelay(200));
    if (change == u"mute")
      m->toggleMute();
    else if (change == u"level")
      m->setLevel(u"mentions"_s);
    else
      m->setFavorite(true);
    // The row changes at once...
    QVERIFY(w.waitUntil([&] {
      return change == u"mute"    ? m->muted()
             : change == u"level" ? m->notifyLevel() == u"mentions"
                                  : m->favorite();
    }));
    // ... and comes back after the refusal.
    QVERIFY(w.waitUntil([&] { return toast(w) == u"Something went wrong"_s; }));
    QVERIFY(
        w.waitUntil([&] { return !m->muted() && m->notifyLevel() == u"all" && !m->favorite(); }));
  }

  // The same level chosen again is still sent.
  void sameLevelSentAgain()
  {
    SignedInWindow w;
    hostToasts(w);
    seedRooms(w);
    auto m = roomModel(w, 70);
    m->setLevel(u"all"_s);
    QVERIFY(w.server.waitForRequest("PATCH", u"/api/v1/rooms/70/prefs"_s));
    QCOMPARE(prefsBody(w, 70), QJsonObject({{"notify_level", "all"}}));
    m->setLevel(u"loud"_s); // not a level: nothing
    QTest::qWait(100);
    QCOMPARE(w.server.requestsTo("PATCH", u"/api/v1/rooms/70/prefs"_s).size(), 1);
  }

  void addMembers_data()
  {
    QTest::addColumn<int>("outcome"); // 0 all added, 1 one not added, 2 full, 3 failure
    QTest::addColumn<QString>("toastText");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("all added") << 0 << QString() << false;
    QTest::newRow("one not added: the dialog") << 1 << QString() << true;
    QTest::newRow("full") << 2 << u"This group is full"_s << false;
    QTest::newRow("failure") << 3 << u"Something went wrong"_s << false;
  }

  void addMembers()
  {
    QFETCH(int, outcome);
    QFETCH(QString, toastText);
    QFETCH(bool, dialog);
    SignedInWindow w;
    hostToasts(w);
    InfoWorld info(w.world);
    seedRooms(w);
    if (outcome == 1)
      info.refuseMember(31, u"Omid"_s);
    if (outcome == 2)
      info.roomFull.insert(70);
    if (outcome == 3)
      w.server.once("POST", u"/api/v1/rooms/70/members"_s,
                    TestResponse::error(500, u"internal"_s, u"Down"_s));
    auto m = roomModel(w, 70);
    NavRoute* before = w.navigator().top();
    m->addPeople({QVariantMap{{u"userId"_s, 30}, {u"name"_s, u"Mina"_s}},
                  QVariantMap{{u"userId"_s, 31}, {u"name"_s, u"Omid"_s}}});
    QVERIFY(w.server.waitForRequest("POST", u"/api/v1/rooms/70/members"_s));
    QCOMPARE(w.server.requestsTo("POST", u"/api/v1/rooms/70/members"_s)
                 .first()
                 .jsonObject()
                 .value("user_ids")
                 .toArray(),
             (QJsonArray{30, 31}));
    QTest::qWait(150);
    QCOMPARE(toast(w), toastText);
    QCOMPARE(w.navigator().top() != before, dialog);
    if (outcome <= 1)
      QCOMPARE(info.added(70).size(), 1);
  }

  void leaveAndDelete_data()
  {
    QTest::addColumn<qint64>("room");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<bool>("fails");
    QTest::newRow("leave") << qint64(71) << false << false;
    QTest::newRow("delete") << qint64(72) << true << false;
    QTest::newRow("delete refused") << qint64(72) << true << true;
  }

  void leaveAndDelete()
  {
    QFETCH(qint64, room);
    QFETCH(bool, remove);
    QFETCH(bool, fails);
    SignedInWindow w;
    hostToasts(w);
    InfoWorld info(w.world);
    seedRooms(w);
    auto m = roomModel(w, room);
    w.router().go(u"/rooms/%1"_s.arg(room));
    if (fails)
      w.server.once("DELETE", u"/api/v1/rooms/<id>"_s,
                    TestResponse::error(500, u"internal"_s, u"Down"_s));
    QCOMPARE(m->deleteRow(), remove);
    if (remove)
      m->deleteRoom();
    else
      m->leave();
    if (fails) {
      QVERIFY(w.waitUntil([&] { return toast(w) == u"Something went wrong"_s; }));
      QVERIFY(m->hasRoom());
      QCOMPARE(w.router().location(), u"/rooms/%1"_s.arg(room));
      return;
    }
    // The row goes: the page turns into its spinner, and the window goes home.
    QVERIFY(w.waitUntil([&] { return !m->hasRoom(); }));
    QVERIFY(w.waitUntil([&] { return w.router().location() == u"/"_s; }));
    QVERIFY(!w.world.hasRoom(room));
  }

  // A person before and after the profile arrives; the user's own page; a bot.
  void userPages_data()
  {
    QTest::addColumn<qint64>("user");
    // before: call; after: secret, call, profile, more, note
    QTest::addColumn<bool>("callBefore");
    QTest::addColumn<QList<bool>>("after");
    QTest::newRow("person") << kMina << true << QList<bool>{true, true, true, true, true};
    QTest::newRow("me") << kMe << false << QList<bool>{false, false, true, true, false};
    QTest::newRow("bot") << kBot << true << QList<bool>{false, false, false, false, false};
  }

  void userPages()
  {
    QFETCH(qint64, user);
    QFETCH(bool, callBefore);
    QFETCH(QList<bool>, after);
    SignedInWindow w;
    hostToasts(w);
    InfoWorld info(w.world);
    seedPeople(info);
    // The profile comes late.
    w.server.once("GET", u"/api/v1/users/%1"_s.arg(user),
                  TestResponse::json(200, info.profile(user)).withDelay(300));
    auto m = userModel(w, user);
    QVERIFY(!m->loaded());
    QCOMPARE(m->callButton(), callBefore);
    QVERIFY(!m->secretButton());
    QVERIFY(!m->moreMenu());
    QVERIFY(!m->profileButton());
    QCOMPARE(m->pageTitle(), u"User info"_s);
    QVERIFY(w.waitUntil([&] { return m->loaded(); }));
    QCOMPARE(m->secretButton(), after[0]);
    QCOMPARE(m->callButton(), after[1]);
    QCOMPARE(m->profileButton(), after[2]);
    QCOMPARE(m->moreMenu(), after[3]);
    QCOMPARE(m->noteSection(), after[4]);
    // The user's own menu holds only "Copy link".
    if (user == kMe)
      QCOMPARE(m->userMenu().size(), 1);
    if (user == kMina) {
      QCOMPARE(m->userMenu().size(), 3);
      QCOMPARE(m->aboutTitle(), u"About me"_s);
      QCOMPARE(m->bio(), u"Designer"_s);
    }
    if (user == kBot) {
      QVERIFY(m->openApp());
      QVERIFY(m->botSection());
      QVERIFY(m->stopRow());
      QCOMPARE(m->aboutTitle(), u"About"_s);
    }
    // Each is asked once.
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/users/%1"_s.arg(user)).size(), 1);
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/users/%1/stories"_s.arg(user)).size(), 1);
  }

  // The header's ring: the person's stories open in the viewer as one author, from the first.
  void storiesOpenInTheViewer()
  {
    SignedInWindow w;
    InfoWorld info(w.world);
    seedPeople(info);
    info.setStories(kMina, {{{"id", 31}, {"user_id", kMina}, {"seen", true}},
                            {{"id", 32}, {"user_id", kMina}}});
    auto m = userModel(w, kMina);
    QVERIFY(w.waitUntil([&] { return m->hasStories(); }));
    QVERIFY(m->storiesUnseen());
    m->openStories();
    NavRoute* route = w.navigator().top();
    QVERIFY(route);
    QCOMPARE(route->name(), u"storyViewer"_s);
    const auto input = route->value(u"input"_s).value<StoryViewerInput>();
    QCOMPARE(input.initialGroup, 0);
    QCOMPARE(input.groups.size(), 1);
    QCOMPARE(input.groups.first().userId, kMina);
    QCOMPARE(input.groups.first().name, u"Mina"_s);
    QCOMPARE(input.groups.first().stories.size(), 2);
    QVERIFY(!input.highlight);
    route->close();
  }

  // A failed profile leaves the cached row's name, Message and Call.
  void profileFails()
  {
    SignedInWindow w;
    hostToasts(w);
    InfoWorld info(w.world);
    w.server.reply("GET", u"/api/v1/users/<id>"_s,
                   TestResponse::error(500, u"internal"_s, u"Down"_s));
    auto m = userModel(w, kMina);
    QVERIFY(w.server.waitForRequest("GET", u"/api/v1/users/46"_s));
    QTest::qWait(100);
    QVERIFY(!m->loaded());
    QVERIFY(m->callButton());
    QVERIFY(!m->moreMenu());
    QCOMPARE(toast(w), QString());
  }

  void blockAndNote()
  {
    SignedInWindow w;
    hostToasts(w);
    InfoWorld info(w.world);
    seedPeople(info);
    auto m = userModel(w, kMina);
    QVERIFY(w.waitUntil([&] { return m->loaded(); }));
    m->setBlocked(true);
    QVERIFY(w.waitUntil([&] { return m->blocked(); }));
    QCOMPARE(toast(w), u"Blocked"_s);
    QVERIFY(info.profile(kMina).value("blocked").toBool());
    QCOMPARE(m->userMenu().at(1).toMap().value(u"id"_s).toString(), u"unblock"_s);
    m->setBlocked(false);
    QVERIFY(w.waitUntil([&] { return !m->blocked(); }));
    QCOMPARE(toast(w), u"Unblocked"_s);
    QCOMPARE(w.server.requestsTo("DELETE", u"/api/v1/users/46/block"_s).size(), 1);

    // The note is trimmed; an empty one is sent too and clears it.
    m->saveNote(u"  met at the fair \n"_s);
    QVERIFY(w.waitUntil([&] { return m->note() == u"met at the fair"_s; }));
    QCOMPARE(info.profile(kMina).value("note").toString(), u"met at the fair"_s);
    m->saveNote(u"   "_s);
    QVERIFY(w.waitUntil([&] { return m->note().isEmpty(); }));
    QCOMPARE(w.server.requestsTo("PUT", u"/api/v1/users/46/note"_s).last().jsonObject(),
             QJsonObject({{"note", ""}}));
    // A refused note tells.
    w.server.once("PUT", u"/api/v1/users/46/note"_s,
                  TestResponse::error(500, u"internal"_s, u"Down"_s));
    m->saveNote(u"x"_s);
    QVERIFY(w.waitUntil([&] { return toast(w) == u"Something went wrong"_s; }));
    QVERIFY(m->note().isEmpty());
  }

  // Restarting a bot unblocks it and sends "/start" into its chat; stopping sends nothing.
  void stopAndRestart_data()
  {
    QTest::addColumn<bool>("stop");
    QTest::newRow("stop") << true;
    QTest::newRow("restart") << false;
  }

  void stopAndRestart()
  {
    QFETCH(bool, stop);
    SignedInWindow w;
    hostToasts(w);
    SignedInWindow::acceptMessages(w.server);
    InfoWorld info(w.world);
    seedPeople(info);
    QJsonObject bot = info.profile(kBot);
    bot.insert("blocked", !stop);
    info.setProfile(kBot, bot);
    auto m = userModel(w, kBot);
    QVERIFY(w.waitUntil([&] { return m->loaded(); }));
    QCOMPARE(m->blocked(), !stop);
    m->setStopped(stop);
    QVERIFY(w.waitUntil([&] { return m->blocked() == stop; }));
    QCOMPARE(toast(w), stop ? u"Bot stopped"_s : u"Bot restarted"_s);
    QCOMPARE(info.profile(kBot).value("blocked").toBool(), stop);
    if (stop) {
      QTest::qWait(150);
      QCOMPARE(w.server.requestsTo("POST", u"/api/v1/rooms/dm"_s).size(), 0);
    } else {
      QVERIFY(w.waitUntil([&] { return !w.posted(info.nextDirectRoom - 1).isEmpty(); }));
      QCOMPARE(w.posted(info.nextDirectRoom - 1), QStringList{u"/start"_s});
    }
  }

  void addBotToChat_data()
  {
    QTest::addColumn<QJsonValue>("botInfo");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("noneToast");
    QTest::newRow("groups and channels")
        << QJsonValue() << QStringList{u"70"_s, u"72"_s, u"73"_s} << QString();
    QTest::newRow("channels only")
        << QJsonValue(QJsonObject{{"can_join_groups", false}}) << QStringList{u"73"_s} << QString();
    QTest::newRow("neither") << QJsonValue(QJsonObject{{"can_join_groups", false},
                                                       {"can_join_channels", false}})
                             << QStringList{} << u"You don't manage any group or channel yet."_s;
  }

  void addBotToChat()
  {
    QFETCH(QJsonValue, botInfo);
    QFETCH(QStringList, choices);
    QFETCH(QString, noneToast);
    SignedInWindow w;
    hostToasts(w);
    InfoWorld info(w.world);
    seedRooms(w);
    seedPeople(info);
    QJsonObject bot = info.profile(kBot);
    if (botInfo.isObject())
      bot.insert("bot_info", botInfo);
    info.setProfile(kBot, bot);
    await(w.repo()->refreshRooms());
    auto m = userModel(w, kBot);
    QVERIFY(w.waitUntil([&] { return m->loaded(); }));
    QTest::qWait(50);
    QStringList got;
    for (const QVariant& c : m->botChatChoices())
      got << c.toMap().value(u"id"_s).toString();
    QCOMPARE(got, choices);
    QCOMPARE(toast(w), noneToast);
    QCOMPARE(m->botChatHeader(), u"Add Shop to"_s);
    if (choices.isEmpty())
      return;
    // A channel: added, then made an admin.
    m->addBotTo(choices.last());
    QVERIFY(w.waitUntil([&] { return toast(w) == u"Added to Broadcast"_s; }));
    QCOMPARE(info.added(73), QList<QList<qint64>>{{kBot}});
    QCOMPARE(info.roles(73).value(kBot), u"admin"_s);
    if (choices.size() < 2)
      return;
    // A group: added only.
    w.scope.read(toastsProvider).hide();
    m->addBotTo(u"70"_s);
    QVERIFY(w.waitUntil([&] { return toast(w) == u"Added to Admins"_s; }));
    QVERIFY(info.roles(70).isEmpty());
    // A failure tells.
    w.server.once("POST", u"/api/v1/rooms/72/members"_s,
                  TestResponse::error(500, u"internal"_s, u"Down"_s));
    m->addBotTo(u"72"_s);
    QVERIFY(w.waitUntil([&] { return toast(w) == u"Something went wrong"_s; }));
  }

  // A bot's app opens only over https or on the account's own server.
  void botApp_data()
  {
    QTest::addColumn<QString>("mainApp");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << u"https://shop.example/app"_s << true;
    QTest::newRow("on the account's server") << u"/apps/shop"_s << true;
    QTest::newRow("plain http elsewhere") << u"http://shop.example/app"_s << false;
    QTest::newRow("a file") << u"file:///tmp/app.html"_s << false;
  }

  void botApp()
  {
    QFETCH(QString, mainApp);
    QFETCH(bool, opens);
    SignedInWindow w({.openers = true});
    hostToasts(w);
    InfoWorld info(w.world);
    seedPeople(info);
    QJsonObject bot = info.profile(kBot);
    bot.insert("bot_info", QJsonObject{{"main_app", mainApp}});
    info.setProfile(kBot, bot);
    auto m = userModel(w, kBot);
    QVERIFY(w.waitUntil([&] { return m->loaded(); }));
    QVERIFY(m->openApp());
    m->openBotApp();
    if (!opens) {
      QTest::qWait(150);
      QVERIFY(w.launches.isEmpty());
      return;
    }
    QVERIFY(w.waitUntil([&] { return !w.launches.isEmpty(); }));
    const QJsonObject launch = w.launches.constFirst();
    QCOMPARE(launch.value("bot_id").toInteger(), kBot);
    QCOMPARE(launch.value("url").toString(),
             mainApp.startsWith(u'/') ? w.base() + mainApp : mainApp);
    QCOMPARE(launch.value("bot_name").toString(), u"Shop"_s);
    QCOMPARE(launch.value("from").toString(), u"link"_s);
    QVERIFY(launch.value("room_id").isNull());
  }

  // Common groups: in the server's order, the rooms not in the chats list left out.
  void commonGroups()
  {
    SignedInWindow w({.language = u"fa"_s});
    hostToasts(w);
    InfoWorld info(w.world);
    seedRooms(w);
    seedPeople(info);
    info.setCommonGroups(kMina, {72, 99, 70});
    await(w.repo()->refreshRooms());
    auto m = userModel(w, kMina);
    QVERIFY(w.waitUntil([&] { return m->commonGroups().size() == 2; }));
    QCOMPARE(m->commonGroups().at(0).toMap().value(u"roomId"_s).toLongLong(), 72);
    QCOMPARE(m->commonGroups().at(1).toMap().value(u"members"_s).toString(), u"۳ عضو"_s);
    QCOMPARE(m->commonTitle(), u"گروه\u200Cهای مشترک (۲)"_s);
    QVERIFY(!m->commonShowAll());
  }

  // The page of a direct chat: its title, and the room's lists for the chat.
  void directChatPage()
  {
    SignedInWindow w;
    hostToasts(w);
    InfoWorld info(w.world);
    seedPeople(info);
    w.world.addRoom(
        {{"id", 75}, {"type", "dm"}, {"name", "Mina"}, {"peer_id", kMina}, {"peer_name", "Mina"}});
    await(w.repo()->refreshRooms());
    auto m = userModel(w, kMina, 75);
    QVERIFY(w.waitUntil([&] { return m->hasRoom() && m->loaded(); }));
    QCOMPARE(m->pageTitle(), u"Chat info"_s);
    // Message opens the page's own chat without asking for a new one.
    m->message();
    QVERIFY(w.waitUntil([&] { return w.router().location() == u"/rooms/75"_s; }));
    QCOMPARE(w.server.requestsTo("POST", u"/api/v1/rooms/dm"_s).size(), 0);
    m->call();
    QVERIFY(w.waitUntil([&] { return w.router().location() == u"/call/75?ring=1"_s; }));
  }
};

QTEST_MAIN(TestInfoModels)
#include "tst_info_models.moc"
