// The account's repository in a window's scope: built from the session, keyed by server and
// profile, rebuilt and disposed as the session changes; the providers screens read.

#include "account/total_unread.h"
#include "await.h"
#include "chat/chat_providers.h"
#include "chat/lock_state.h"
#include "chat/repository_provider.h"
#include "demo_workspace.h"
#include "support/signed_in_window.h"

#include <QStandardPaths>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMe = 42;

/// A window's scope on the loopback server, signed in as `kMe` (or signed out).
struct Window : SignedInWindow
{
  explicit Window(bool signedIn = true)
      : SignedInWindow({.signedIn = signedIn, .me = kMe})
  {
    server.replyJson("GET", "/api/v1/me", 200,
                     QJsonObject{{"id", kMe}, {"username", "sara"}, {"display_name", "Sara"}});
  }

  SessionNotifier& session() { return scope.read(sessionProvider); }
};

} // namespace

class TestProviders : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void signedOut()
  {
    Window w(false);
    QVERIFY(!w.repo());
    QVERIFY(!w.scope.read(connectionProvider).hasValue());
    QVERIFY(!w.scope.read(roomsProvider).watch());
    QVERIFY(!w.scope.read(allRoomsProvider).watch());
    QVERIFY(!w.scope.read(roomProvider, qint64(1))->watch());
    QVERIFY(!w.scope.read(userProvider, qint64(1))->watch());
    QCOMPARE(w.scope.read(totalUnreadProvider).value(), 0);
    QVERIFY(!w.scope.read(accountSlotProvider).signedIn());
    QVERIFY(!w.scope.read(typingProvider, qint64(1))->hasValue());
    QCOMPARE(w.scope.read(profileProvider, qint64(5))->error(), u"signed out"_s);
    QCOMPARE(w.scope.read(lockStateProvider).revision(), 0);
    QCOMPARE(w.server.requests().size(), 0);
  }

  void signedInStartsTheAccount()
  {
    Window w;
    w.world.addRoom({{"id", 1}, {"type", "saved"}, {"name", "Saved Messages"}});
    w.world.setSavedRoom(1);
    ChatRepository* repo = w.repo();
    QVERIFY(repo);
    QCOMPARE(repo->myId(), kMe);
    QCOMPARE(repo->server(), w.sessionFor(kMe).server);
    QCOMPARE(w.scope.read(repositoryProvider).key(), repo->server() + u"|42"_s);
    QVERIFY(w.scope.read(repositoryProvider).push());
    // The link authenticates with the session's token and syncs; profile and saved room come.
    QVERIFY(w.waitUntil([&] { return repo->handledJobs() >= 1; }));
    QCOMPARE(w.world.authTokens(), QStringList{u"a1"_s});
    QVERIFY(w.server.waitForRequest("GET", u"/api/v1/me"_s));
    QVERIFY(w.server.waitForRequest("GET", u"/api/v1/me/saved"_s));
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/rooms"_s).first().header("Authorization"),
             "Bearer a1");
    QVERIFY(w.waitUntil([&] { return await(repo->db().room(1)).has_value(); }));
    QVERIFY(w.waitUntil([&] { return w.session().session()->profile.displayName == u"Sara"; }));
    // The banner starts online.
    QCOMPARE(w.scope.read(connectionProvider).value(), ConnectionStatus::Online);
  }

  void keyedByServerAndProfile()
  {
    Window w;
    ChatRepository* first = w.repo();
    QVERIFY(w.waitUntil([&] { return first->handledJobs() >= 1; }));
    int closed = 0;
    connect(first, &ChatRepository::streamsClosed, this, [&] { ++closed; });

    // New tokens, profile details or server information: the same repository.
    Profile renamed = w.session().session()->profile;
    renamed.displayName = u"Sara K"_s;
    w.session().updateProfile(renamed);
    ServerInfo info = w.session().session()->info;
    info.name = u"Renamed"_s;
    w.session().updateInfo(info);
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(w.repo(), first);
    QCOMPARE(closed, 0);

    // Another account on the same server: a new repository, the old one disposed.
    Profile other = w.session().session()->profile;
    other.id = 77;
    w.session().updateProfile(other);
    QVERIFY(w.waitUntil([&] { return closed == 1; }));
    ChatRepository* second = w.repo();
    QVERIFY(second);
    QCOMPARE(second->myId(), 77);
    QVERIFY(w.waitUntil([&] { return w.server.webSocketHistory().size() == 2; }));
    QVERIFY(w.waitUntil([&] { return w.server.webSocketCount() == 1; }));

    QCOMPARE(w.scope.read(accountSlotProvider).realtime(), &second->realtime());

    // Signed out: none, and the slot is empty.
    await(w.session().logout());
    QVERIFY(w.waitUntil([&] { return !w.scope.read(repositoryProvider).get(); }));
    QVERIFY(!w.scope.read(accountSlotProvider).signedIn());
    QVERIFY(!w.scope.read(connectionProvider).hasValue());
  }

  void lockStateFollowsTheRepository()
  {
    Window w;
    w.server.replyJson("GET", "/api/v1/me/locks", 200, QJsonArray{QJsonObject{{"room_id", 5}}});
    w.server.replyJson("GET", "/api/v1/bots/protected", 200, QJsonArray{9});
    // Sign-in reads the locks and the protected bots: one revision each.
    QPointer<LockState> first = &w.scope.read(lockStateProvider);
    QCOMPARE(first->revision(), 0);
    QVERIFY(w.waitUntil([&] { return first->revision() == 2; }));
    QVERIFY(w.repo()->isLocked(5));
    QCOMPARE(w.repo()->protectedBots(), QSet<qint64>{9});

    // Another account: a new repository, its own revision from 0.
    w.server.replyJson("GET", "/api/v1/me", 200, QJsonObject{{"id", 77}, {"username", "kian"}});
    Profile other = w.session().session()->profile;
    other.id = 77;
    w.session().updateProfile(other);
    QVERIFY(w.waitUntil([&] { return !first; }));
    QPointer<LockState> second = &w.scope.read(lockStateProvider);
    QCOMPARE(second->revision(), 0);
    // Once the new sign-in's reads are in, one more change is one more revision.
    QVERIFY(w.waitUntil(
        [&] { return w.repo()->isLocked(5) && w.repo()->protectedBots().contains(9); }));
    const int before = second->revision();
    await(w.repo()->refreshLocks());
    QVERIFY(second);
    QCOMPARE(second->revision(), before + 1);
  }

  void providersFollowTheCache()
  {
    Window w;
    w.world.addRoom({{"id", 1}, {"unread", 3}});
    w.world.addRoom({{"id", 2}, {"unread", 5}, {"notify_level", "none"}});
    w.world.addRoom({{"id", 3}, {"hidden_at", "2024-01-01T00:00:00Z"}, {"unread", 4}});
    w.world.addRoom({{"id", 4}, {"feed_only", true}});
    w.world.addRoom({{"id", 5}, {"type", "dm"}, {"peer_id", 9}, {"peer_name", "Kian"}});
    ChatRepository* repo = w.repo();
    Watched<QList<db::Room>>& rooms = w.scope.read(roomsProvider);
    Watched<QList<db::Room>>& all = w.scope.read(allRoomsProvider);
    TotalUnread& total = w.scope.read(totalUnreadProvider);
    QVERIFY(w.scope.read(accountSlotProvider).db() == &repo->db());
    QVERIFY(w.waitUntil([&] { return all.watch()->value().size() == 5; }));
    QVERIFY(w.waitUntil([&] { return rooms.watch()->value().size() == 3; }));
    QVERIFY(w.waitUntil([&] { return total.value() == 3; }));
    const std::shared_ptr<Watched<std::optional<db::User>>> kian =
        w.scope.read(userProvider, qint64(9));
    QVERIFY(w.waitUntil([&] { return kian->watch()->ready() && kian->watch()->value(); }));
    QCOMPARE(kian->watch()->value()->displayName, u"Kian"_s);

    // Marked unread while offline: the badge counts the room although its count is 0.
    w.server.once("POST", "/api/v1/rooms/5/unread",
                  TestResponse::error(503, u"unavailable"_s, u"down"_s));
    await(repo->markUnread(5));
    QVERIFY(w.waitUntil([&] { return total.value() == 4; }));
    const std::shared_ptr<Watched<std::optional<db::Room>>> one =
        w.scope.read(roomProvider, qint64(1));
    QVERIFY(w.waitUntil([&] { return one->watch()->ready(); }));
    QCOMPARE(one->watch()->value()->unread, 3);
  }

  void typingAndProfiles()
  {
    Window w;
    w.world.addRoom({{"id", 5}, {"type", "dm"}, {"peer_id", 9}});
    w.world.addUser({{"id", 9}, {"username", "kian"}, {"bio", "hello"}});
    ChatRepository* repo = w.repo();
    QVERIFY(w.waitUntil([&] { return repo->handledJobs() >= 1; }));

    std::shared_ptr<TypingState> typing = w.scope.read(typingProvider, qint64(5));
    QVERIFY(typing->hasValue());
    int changes = 0;
    connect(typing.get(), &TypingState::changed, this, [&] { ++changes; });
    w.server.sendFrame({{"t", "typing"}, {"room", 5}, {"user", 9}});
    w.server.sendFrame({{"t", "typing"}, {"room", 6}, {"user", 9}});
    QVERIFY(w.waitUntil([&] { return repo->handledJobs() >= 3; }));
    QCOMPARE(changes, 1);
    QCOMPARE(typing->users(), QList<qint64>{9});

    std::shared_ptr<UserProfile> profile = w.scope.read(profileProvider, qint64(9));
    QVERIFY(w.waitUntil([&] { return !profile->value().isEmpty(); }));
    QCOMPARE(profile->value().value("bio").toString(), u"hello"_s);
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/users/9"_s).size(), 1);
    // Fetched again when the user's presence changes.
    w.world.addUser({{"id", 9}, {"username", "kian"}, {"bio", "back"}});
    w.server.sendFrame({{"t", "presence"}, {"user", 9}, {"online", true}});
    QVERIFY(w.waitUntil([&] { return profile->value().value("bio") == u"back"_s; }));
    QCOMPARE(w.server.requestsTo("GET", u"/api/v1/users/9"_s).size(), 2);
  }

  void demoWorkspace()
  {
    // The standalone server's workspace, signed in as the demo user through the session.
    TestServer server;
    QVERIFY(server.listen());
    removeAccountDatabases(server.baseUrl());
    installDemoWorkspace(server);
    QTemporaryDir dir;
    Scope scope;
    auto prefs = PrefsStore::open(dir.filePath(u"preferences.json"_s));
    scope.override(sharedPrefsProvider, std::make_unique<SharedPrefs>(prefs));
    SessionNotifier& session = scope.override(
        sessionProvider, std::make_unique<SessionNotifier>(
                             std::nullopt, prefs, SecureStore(prefs, u"quorel-test-repository"_s),
                             scope.read(clockProvider)));
    const QString address = server.baseUrl().toString(QUrl::StripTrailingSlash);
    await(session.login(await(session.probe(address)), u"demo"_s, demoPassword()));
    QCoreApplication::processEvents(); // the new server's client and repository
    ChatRepository* repo = scope.read(repositoryProvider).get();
    QVERIFY(repo);
    QVERIFY(server.waitUntil([&] { return repo->handledJobs() >= 1; }, 5000));
    Watched<QList<db::Room>>& rooms = scope.read(roomsProvider);
    // Every room of the demo workspace (its first three, the chat page's seven, the bubble
    // showcase's two, the two shared with another organisation, the banners' four, the
    // header's four, the room of files, the bot's buttons' one, the cards', the media room and
    // the locked room, the room of reactions, the link previews and the two secret chats, the media
    // viewer's room, the composer's three, the poll and place rooms, the five of search, the
    // room menu's three, the three the user manages, the group of 600 members, the info
    // pages' five, the four archived rooms and the bot with a menu app, and the two rooms bridged
    // from other messengers).
    QVERIFY(server.waitUntil([&] { return rooms.watch()->value().size() == 61; }, 5000));
    await(repo->openRoom(2));
    const QList<db::Message> history =
        await(repo->db().messages().select({u"\"room_id\" = 2"_s, {}, u"\"seq\" ASC"_s}));
    QCOMPARE(history.size(), 3);
    QCOMPARE(history.last().body, u"Great, see you then."_s);
    QCOMPARE(await(repo->db().room(2))->unread, 0);
    QCOMPARE(await(repo->db().room(2))->peerName, u"Sara"_s);
    scope.dispose();
    QVERIFY(db::detail::waitForAbandonedWorkers(10'000));
    removeAccountDatabases(server.baseUrl());
  }
};

QTEST_GUILESS_MAIN(TestProviders)
#include "tst_providers.moc"
