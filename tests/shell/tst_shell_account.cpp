// What the shell takes from the signed-in account's repository: the main window's connection
// banner follows the realtime link (with its 3 s grace), and the router's facts ask the
// account's cache and the server for a room's kind.

#include "await.h"
#include "chat/repository_provider.h"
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

constexpr qint64 kMe = 42;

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
};

QTEST_MAIN(TestShellAccount)
#include "tst_shell_account.moc"
