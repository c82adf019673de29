// What the shell takes from the signed-in account's repository: the main window's connection
// banner follows the realtime link (with its 3 s grace), and the router's facts ask the
// account's cache and the server for a room's kind, give the pages of learned public names and
// post codes, and start the first routing on Explore when the user left the app there.

#include "await.h"
#include "chat/repository_provider.h"
#include "features/explore/explore_location.h"
#include "features/home/home_state.h"
#include "kit/router.h"
#include "net/pids/pids.h"
#include "shell/app_router.h"
#include "shell/qml/account_route_facts.h"
#include "shell/qml/shell_object.h"
#include "support/signed_in_window.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// A main window's scope on the loopback server, signed in as `kMe` (or signed out).
struct Window : SignedInWindow
{
  explicit Window(bool signedIn = true)
      : SignedInWindow({.signedIn = signedIn, .me = kMe})
  {}
};

} // namespace

class TestShellAccount : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void bannerFollowsTheLink()
  {
    Window w;
    ShellObject& shell = w.scope.read(shellObjectProvider);
    QSignalSpy changes(&shell, &ShellObject::connectingChanged);
    // The account is read on the next turn; its link comes online and the banner stays away.
    QVERIFY(w.waitUntil([&] { return w.scope.has(connectionProvider); }));
    ChatRepository* repo = w.scope.read(repositoryProvider).get();
    QVERIFY(repo);
    QVERIFY(
        w.waitUntil([&] { return repo->realtime().currentStatus() == ConnectionStatus::Online; }));
    QVERIFY(!shell.connecting());

    // Lost: nothing for 3 s, then the banner.
    w.server.dropWebSockets();
    QVERIFY(w.waitUntil(
        [&] { return repo->realtime().currentStatus() == ConnectionStatus::Connecting; }));
    w.clock->advance(2'900);
    QVERIFY(!shell.connecting());
    w.clock->advance(200);
    QVERIFY(shell.connecting());
    // Back online (the back-off connect already ran): the banner goes at once.
    QVERIFY(w.waitUntil([&] { return !shell.connecting(); }));
    QVERIFY(changes.size() >= 2);

    // Signed out: no account, no banner, whatever the old link did.
    await(w.scope.read(sessionProvider).logout());
    QVERIFY(w.waitUntil([&] { return !w.scope.read(repositoryProvider).get(); }));
    QVERIFY(!shell.connecting());
    QVERIFY(w.waitUntil([&] { return w.scope.has(connectionProvider); }));
    QVERIFY(!w.scope.read(connectionProvider).hasValue());
  }

  void signedOutShowsNothing()
  {
    Window w(false);
    ShellObject& shell = w.scope.read(shellObjectProvider);
    QVERIFY(w.waitUntil([&] { return w.scope.has(connectionProvider); }));
    QVERIFY(!shell.connecting());
    QCOMPARE(w.server.webSocketHistory().size(), 0);
  }

  void roomKinds_data()
  {
    QTest::addColumn<QJsonObject>("preview"); // empty: the server fails
    QTest::addColumn<QString>("kind");        // empty: none
    QTest::newRow("community") << QJsonObject{{"type", "community"}} << u"community"_s;
    QTest::newRow("personal channel")
        << QJsonObject{{"type", "channel"}, {"personal", true}, {"owner_id", 9}} << u"personal:9"_s;
    QTest::newRow("personal without owner")
        << QJsonObject{{"type", "channel"}, {"personal", true}} << u"channel"_s;
    QTest::newRow("no type") << QJsonObject{{"name", "x"}} << QString();
    QTest::newRow("failure") << QJsonObject() << QString();
  }

  void roomKinds()
  {
    QFETCH(QJsonObject, preview);
    QFETCH(QString, kind);
    Window w;
    w.world.addRoom({{"id", 5}, {"type", "group"}, {"name", "Team"}});
    if (preview.isEmpty())
      w.server.replyJson("GET", "/api/v1/rooms/77/preview", 404, QJsonObject{});
    else
      w.server.replyJson("GET", "/api/v1/rooms/77/preview", 200, preview);
    AccountRouteFacts facts(w.scope);
    // A stored room's type comes from the cache once the account has synced.
    ChatRepository* repo = w.scope.read(repositoryProvider).get();
    QVERIFY(w.waitUntil([&] { return repo->handledJobs() >= 1; }));
    QCOMPARE(await(facts.localRoomType(5)), std::optional<QString>(u"group"_s));
    QCOMPARE(await(facts.localRoomType(77)), std::optional<QString>());
    // One that is not stored is asked of the server.
    const std::optional<QString> remote = await(facts.remoteRoomKind(77));
    QCOMPARE(remote, kind.isEmpty() ? std::optional<QString>() : std::optional<QString>(kind));
  }

  void roomKindsSignedOut()
  {
    Window w(false);
    AccountRouteFacts facts(w.scope);
    QCOMPARE(await(facts.localRoomType(5)), std::optional<QString>());
    QCOMPARE(await(facts.remoteRoomKind(5)), std::optional<QString>());
    QCOMPARE(w.server.requests().size(), 0);
  }

  void learnedPagesReadBack()
  {
    // What the window learned: alice (user 3), the community club (room 50), alice's personal
    // channel (room 60) and three posts of club, one under its page, one whose code holds "/",
    // "?" and "#".
    Window w;
    Pids& pids = w.scope.read(pidsProvider);
    pids.learn(QJsonObject{{"id", 3}, {"user_pid", "Us3rPid1"}, {"username", "alice"}});
    pids.learn(QJsonObject{
        {"id", 50}, {"room_pid", "RoomPid1"}, {"username", "club"}, {"type", "community"}});
    pids.learn(QJsonObject{{"id", 60},
                           {"room_pid", "ChanPid1"},
                           {"username", "alicetv"},
                           {"type", "channel"},
                           {"personal_of", 3}});
    pids.learn(QJsonObject{{"room_id", 50}, {"seq", 9}, {"code", "Pc1"}});
    pids.learn(QJsonObject{
        {"room_id", 50}, {"seq", 10}, {"code", "Pc2"}, {"home_id", 50}, {"page", "club"}});
    pids.learn(QJsonObject{{"room_id", 50}, {"seq", 11}, {"code", "a/b?c#d"}});
    AccountRouteFacts facts(w.scope);
    QCOMPARE(facts.postPath(50, 9), u"/post/Pc1"_s);
    QCOMPARE(facts.postPath(50, 10), u"/club/post/Pc2"_s);
    QCOMPARE(facts.postPath(50, 11), u"/post/a%2Fb%3Fc%23d"_s);
    QCOMPARE(facts.postPath(12, 7), u"/post/12/7"_s);
    QCOMPARE(facts.userPath(3), u"/alice"_s);
    QCOMPARE(facts.userPath(77), u"/profile/77"_s);
    QCOMPARE(facts.roomPath(50), u"/club"_s);
    QCOMPARE(facts.roomPath(60), u"/alice"_s); // a personal channel is its owner's page
    QCOMPARE(facts.roomPath(5), u"/explore/room/5"_s);
    // Every page reads back as its place.
    for (const auto& [room, seq] :
         {std::pair<qint64, qint64>{50, 9}, {50, 10}, {50, 11}, {12, 7}}) {
      const ExploreLocation at = ExploreLocation::parse(facts.postPath(room, seq), facts);
      QCOMPARE(at.view, ExploreView::post);
      QCOMPARE(at.id, std::optional(room));
      QCOMPARE(at.seq, std::optional(seq));
    }
    const ExploreLocation alice = ExploreLocation::parse(facts.userPath(3), facts);
    QCOMPARE(alice.view, ExploreView::user);
    QCOMPARE(alice.id, std::optional<qint64>(3));
    const ExploreLocation club = ExploreLocation::parse(facts.roomPath(50), facts);
    QCOMPARE(club.view, ExploreView::room);
    QCOMPARE(club.id, std::optional<qint64>(50));
    // A person's public id under /profile/, and not a room's.
    QCOMPARE(ExploreLocation::parse(u"/profile/Us3rPid1"_s, facts).id, std::optional<qint64>(3));
    QCOMPARE(ExploreLocation::parse(u"/profile/RoomPid1"_s, facts).view, ExploreView::forYou);
  }

  void firstStartOpensExploreWhenLeftThere_data()
  {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("start");
    QTest::newRow("explore") << u"explore"_s << u"/explore"_s;
    QTest::newRow("chats") << u"chats"_s << u"/"_s;
    QTest::newRow("fresh installation") << QString() << u"/"_s;
  }
  void firstStartOpensExploreWhenLeftThere()
  {
    QFETCH(QString, stored);
    Window w;
    if (!stored.isEmpty())
      rememberSection(w.scope.read(sharedPrefsProvider), stored);
    w.scope.override(routeFactsProvider, std::make_unique<AccountRouteFacts>(w.scope));
    QCOMPARE(w.scope.read(routeFactsProvider).lastSection(),
             stored.isEmpty() ? u"chats"_s : stored);
    w.scope.read(appRouterProvider).start();
    QTEST(w.router().location(), "start");
  }
};

QTEST_MAIN(TestShellAccount)
#include "tst_shell_account.moc"
