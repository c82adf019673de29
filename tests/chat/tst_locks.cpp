// Chat locks and protected bots: the error codes of lock requests, which rooms ask for their
// code (unlock, relock, a lock removed and set again, the application in the background), and
// the revision screens rebuild on.

#include "await.h"
#include "chat/lock_state.h"
#include "features/away/desktop_signals.h"
#include "net/api_error.h"
#include "outcome.h"
#include "repo_fixture.h"
#include "store/db_internal.h"

#include <QGuiApplication>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

// QTest::addColumn and QFETCH carry values in a QVariant, so both column types need a metatype.
// The macro has to stand outside any namespace and before the first addColumn that uses the type.
Q_DECLARE_METATYPE(quorel::test::TestResponse)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Builds one entry of the server's lock list. With no date the key is left out rather than sent as
// null: `lock(7)` gives just `room_id` 7.
QJsonObject lock(qint64 room, const QJsonValue& removesAt = QJsonValue::Null)
{
  QJsonObject o{{"room_id", room}};
  if (!removesAt.isNull())
    o.insert(u"removes_at"_s, removesAt);
  return o;
}

/// The server's locks: GET /me/locks answers with `rooms`, as they are when asked.
struct Locks
{
  // The route handler keeps `this`, so a Locks must stay where it was built and outlive the
  // requests for the list. The tests hold it as a local beside the rig.
  explicit Locks(RepoRig& rig)
  {
    rig.server.route("GET", u"/api/v1/me/locks"_s, [this](const TestRequest&) {
      QJsonArray list;
      for (const qint64 room : rooms)
        list.append(lock(room));
      return TestResponse::json(200, list);
    });
  }
  QList<qint64> rooms;
};

// The id is fixed at 3, unlike any bot id used below, so a protection check that looked at the
// room's id instead of its peer would fail.
db::Room roomRow(const QString& type, std::optional<qint64> peer)
{
  db::Room r;
  r.id = 3;
  r.type = type;
  r.peerId = peer;
  return r;
}

} // namespace

// Qt Test runs the test slots in turn, once per row where a `_data` slot exists. Each test builds
// its own RepoRig, so no lock or unlocked room carries over from one to the next.
class TestLocks : public QObject
{
  Q_OBJECT

private slots:
  // Runs after every test and every data row, when the row's local rig is already destroyed. A
  // wait that runs out fails that row.
  void cleanup() { QVERIFY(db::detail::waitForAbandonedWorkers(10'000)); }

  void lockCodes_data()
  {
    // `reply` is what the server sends to each of the three code requests; `code` is what the
    // repository must return, where an empty optional means success.
    QTest::addColumn<TestResponse>("reply");
    QTest::addColumn<std::optional<QString>>("code");
    QTest::newRow("right code") << TestResponse::json(200, QJsonObject())
                                << std::optional<QString>();
    // A `wait` code gets the delay joined to it: `retry_after` 30 becomes "wait:30". The next row
    // leaves the delay out and expects 60 in its place.
    QTest::newRow("too many tries")
        << TestResponse::json(
               429, QJsonObject{{"error", QJsonObject{{"code", "wait"}}}, {"retry_after", 30}})
        << std::optional<QString>(u"wait:30"_s);
    QTest::newRow("too many tries, no delay")
        << TestResponse::json(429, QJsonObject{{"error", QJsonObject{{"code", "wait"}}}})
        << std::optional<QString>(u"wait:60"_s);
    // The server's `error` may be a plain string or an object with a `code`; this row and the next
    // hold both forms to the same result.
    QTest::newRow("code as text") << TestResponse::json(403, QJsonObject{{"error", "wrong_pin"}})
                                  << std::optional<QString>(u"wrong_pin"_s);
    QTest::newRow("code in an object")
        << TestResponse::json(409, QJsonObject{{"error", QJsonObject{{"code", "not_locked"}}}})
        << std::optional<QString>(u"not_locked"_s);
    QTest::newRow("other code") << TestResponse::error(400, u"too_short"_s, u"x"_s)
                                << std::optional<QString>(u"too_short"_s);
    QTest::newRow("no body") << TestResponse::empty(500) << std::optional<QString>(u"error"_s);
    // Valid JSON, but the code sits in an array, not in an object with `error`, so it must not be
    // picked up and the general "error" results.
    QTest::newRow("not an object") << TestResponse::json(400, QJsonArray{u"wrong_pin"_s})
                                   << std::optional<QString>(u"error"_s);
    // The status would be 200, but the reply is cut off before it arrives. Success must depend on
    // a complete answer.
    QTest::newRow("no answer") << TestResponse::json(200, QJsonObject()).cutOff(0)
                               << std::optional<QString>(u"error"_s);
  }

  void lockCodes()
  {
    QFETCH(TestResponse, reply);
    QFETCH(std::optional<QString>, code);
    RepoRig rig;
    Locks locks(rig);
    locks.rooms = {7};
    // The room has to be known as locked first, or the check after a failed unlock would prove
    // nothing.
    await(rig.repo->refreshLocks());
    QVERIFY(rig.repo->isLocked(7));

    rig.server.reply("POST", u"/api/v1/rooms/7/lock/verify"_s, reply);
    QCOMPARE(await(rig.repo->unlockRoom(7, u"1234"_s)), code);
    // A code returned means the unlock failed, so the room must still be locked; just the "right
    // code" row opens it.
    QCOMPARE(rig.repo->isLocked(7), code.has_value());
    // The same mapping for every code request.
    rig.server.reply("POST", u"/api/v1/rooms/7/lock/remove"_s, reply);
    QCOMPARE(await(rig.repo->removeRoomLock(7, u"1234"_s)), code);
    rig.server.reply("PUT", u"/api/v1/rooms/7/lock"_s, reply);
    QCOMPARE(await(rig.repo->setRoomLock(7, u"1234"_s)), code);
  }

  void relockSequence()
  {
    RepoRig rig;
    Locks locks(rig);
    int announced = 0;
    QObject::connect(rig.repo.get(), &ChatRepository::lockChanged, [&] { ++announced; });

    locks.rooms = {5, 6};
    await(rig.repo->refreshLocks());
    // One refresh brings two rooms but makes a single announcement.
    QCOMPARE(announced, 1);
    QVERIFY(rig.repo->isLocked(5));
    QVERIFY(!rig.repo->isLocked(8));

    rig.server.replyJson("POST", u"/api/v1/rooms/5/lock/verify"_s, 200, QJsonObject());
    QCOMPARE(await(rig.repo->unlockRoom(5, u"1"_s)), std::nullopt);
    QCOMPARE(announced, 2);
    QVERIFY(!rig.repo->isLocked(5));
    QVERIFY(rig.repo->isLocked(6));

    // Relocking forgets the unlocked rooms without asking the server; room 5 is locked again
    // because it is still in the list.
    rig.repo->relock();
    QCOMPARE(announced, 3);
    QVERIFY(rig.repo->isLocked(5));
    rig.repo->relock(); // nothing was unlocked: nothing to say
    QCOMPARE(announced, 3);

    // A lock removed and set again asks for its code again.
    QCOMPARE(await(rig.repo->unlockRoom(5, u"1"_s)), std::nullopt);
    // Room 5 is unlocked when it leaves the list. The refresh must also forget that it was
    // unlocked, otherwise it would come back open when the list names it again.
    locks.rooms = {6};
    await(rig.repo->refreshLocks());
    QVERIFY(!rig.repo->isLocked(5));
    locks.rooms = {5, 6};
    await(rig.repo->refreshLocks());
    QVERIFY(rig.repo->isLocked(5));
  }

  void settingALockLeavesItOpenHere()
  {
    RepoRig rig;
    Locks locks(rig);
    // The handler changes the list before it answers, so a read that follows the PUT already finds
    // room 7.
    rig.server.route("PUT", u"/api/v1/rooms/7/lock"_s, [&](const TestRequest&) {
      locks.rooms = {7};
      return TestResponse::json(200, QJsonObject());
    });
    QCOMPARE(await(rig.repo->setRoomLock(7, u"1111"_s)), std::nullopt);
    QVERIFY(rig.repo->roomLocks().contains(7)); // read again after the change
    // Whoever has just set the code is not asked for it: the room is in the list, yet counts as
    // unlocked here.
    QVERIFY(!rig.repo->isLocked(7));

    rig.server.route("POST", u"/api/v1/rooms/7/lock/remove"_s, [&](const TestRequest&) {
      locks.rooms = {};
      return TestResponse::json(200, QJsonObject());
    });
    QCOMPARE(await(rig.repo->removeRoomLock(7, u"1111"_s)), std::nullopt);
    QVERIFY(rig.repo->roomLocks().isEmpty());
    // The test never calls refreshLocks itself; the two reads come from the set and the remove,
    // one each.
    QCOMPARE(rig.count("GET", u"/me/locks"_s), 2);
  }

  void forgottenCode()
  {
    RepoRig rig;
    const QString at = u"2024-05-02T09:00:00Z"_s;
    rig.server.replyJson("GET", u"/api/v1/me/locks"_s, 200, QJsonArray{lock(7, at)});
    rig.server.replyJson("POST", u"/api/v1/rooms/7/lock/forgot"_s, 200,
                         QJsonObject{{"removes_at", at}});
    const std::optional<QDateTime> removes = await(rig.repo->forgotRoomLock(7));
    const QDateTime expected = QDateTime(QDate(2024, 5, 2), QTime(9, 0), Qt::UTC);
    QVERIFY(removes);
    QCOMPARE(*removes, expected);
    // QDateTime compares moments, whatever the time zone, so the comparison above would pass for a
    // UTC value too. Local time needs its own check.
    QCOMPARE(removes->timeSpec(), Qt::LocalTime);
    // No refresh is called here, so forgotRoomLock itself must have brought the removal date into
    // the list.
    QCOMPARE(rig.repo->roomLocks().value(7), std::optional<QDateTime>(expected));
    QVERIFY(rig.repo->isLocked(7)); // until the server removes it

    const QList<TestRequest> forgot =
        rig.server.requestsTo("POST", u"/api/v1/rooms/7/lock/forgot"_s);
    // The request carries no body at all, not even an empty JSON object.
    QCOMPARE(forgot.first().body, QByteArray());

    rig.server.reply("POST", u"/api/v1/rooms/7/lock/forgot"_s,
                     TestResponse::error(429, u"wait"_s, u"later"_s));
    // An empty optional means failure here, the reverse of the unlock, set and remove calls, where
    // it means success.
    QCOMPARE(await(rig.repo->forgotRoomLock(7)), std::nullopt);
  }

  void failedRefreshesKeepTheState_data()
  {
    QTest::addColumn<TestResponse>("reply");
    QTest::newRow("refused") << TestResponse::error(500, u"down"_s, u"x"_s);
    QTest::newRow("not a list") << TestResponse::json(200, QJsonObject());
    // Room 8 is valid but the entry after it is not. The whole reply must be turned down, so that
    // 8 neither joins nor replaces room 7.
    QTest::newRow("a bad entry, after a good one")
        << TestResponse::json(200, QJsonArray{lock(8), QJsonObject{{"room_id", "x"}}});
  }

  void failedRefreshesKeepTheState()
  {
    QFETCH(TestResponse, reply);
    RepoRig rig;
    rig.server.replyJson("GET", u"/api/v1/me/locks"_s, 200, QJsonArray{lock(7)});
    rig.server.replyJson("GET", u"/api/v1/bots/protected"_s, 200, QJsonArray{9});
    await(rig.repo->refreshLocks());
    await(rig.repo->refreshProtectedBots());
    int announced = 0;
    // Connected after the two good refreshes, so the counter sees just the failing ones.
    QObject::connect(rig.repo.get(), &ChatRepository::lockChanged, [&] { ++announced; });

    rig.server.reply("GET", u"/api/v1/me/locks"_s, reply);
    rig.server.reply("GET", u"/api/v1/bots/protected"_s, reply);
    await(rig.repo->refreshLocks());
    await(rig.repo->refreshProtectedBots());
    QCOMPARE(rig.repo->roomLocks().keys(), QList<qint64>{7});
    QCOMPARE(rig.repo->protectedBots(), QSet<qint64>{9});
    QCOMPARE(announced, 0);
  }

  void protectedChats()
  {
    RepoRig rig;
    rig.server.replyJson("GET", u"/api/v1/bots/protected"_s, 200, QJsonArray{9, 10});
    await(rig.repo->refreshProtectedBots());
    // Protection needs both a "dm" room and a peer in the protected set. The lines below break one
    // condition at a time: another peer, no peer, and a group whose peer is 9.
    QVERIFY(rig.repo->isProtectedChat(roomRow(u"dm"_s, 9)));
    QVERIFY(!rig.repo->isProtectedChat(roomRow(u"dm"_s, 4)));
    QVERIFY(!rig.repo->isProtectedChat(roomRow(u"dm"_s, std::nullopt)));
    QVERIFY(!rig.repo->isProtectedChat(roomRow(u"group"_s, 9)));
  }

  void revision()
  {
    // A LockState may be built without a repository; its revision then stays at 0.
    LockState none(nullptr);
    QCOMPARE(none.revision(), 0);

    RepoRig rig;
    Locks locks(rig);
    LockState state(rig.repo.get());
    QList<int> seen;
    QObject::connect(&state, &LockState::changed, [&](int r) {
      seen.append(r);
      QCOMPARE(rig.repo->isLocked(4), true); // the state changed before the announcement
    });
    QCOMPARE(state.revision(), 0);
    locks.rooms = {4};
    await(rig.repo->refreshLocks());
    await(rig.repo->refreshLocks());
    // The second refresh brings the same list and still raises the revision, so a step means the
    // list was read, not that it differs.
    QCOMPARE(seen, (QList<int>{1, 2}));
    QCOMPARE(state.revision(), 2);
  }

  void relockInTheBackground_data()
  {
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("locked");
    // Losing the focus alone must not relock; the application has to be hidden or suspended, or
    // the session locked.
    QTest::newRow("another window has the focus") << u"inactive"_s << false;
    QTest::newRow("back in front") << u"active"_s << false;
    QTest::newRow("hidden") << u"hidden"_s << true;
    QTest::newRow("suspended") << u"suspended"_s << true;
    QTest::newRow("the session is locked") << u"locked"_s << true;
    QTest::newRow("the screen saver goes off") << u"saver off"_s << false;
  }

  void relockInTheBackground()
  {
    QFETCH(QString, event);
    QFETCH(bool, locked);
    RepoRig rig;
    Locks locks(rig);
    locks.rooms = {5};
    await(rig.repo->refreshLocks());
    // Set up before the unlock, so the event sent below finds a room that is open and a repository
    // that is listening.
    relockInBackground(rig.repo.get());
    DesktopSignals desktop;
    AwayWatch::instance().listen(desktop);
    rig.server.replyJson("POST", u"/api/v1/rooms/5/lock/verify"_s, 200, QJsonObject());
    QCOMPARE(await(rig.repo->unlockRoom(5, u"1"_s)), std::nullopt);
    QVERIFY(!rig.repo->isLocked(5));

    const QHash<QString, Qt::ApplicationState> states{{u"inactive"_s, Qt::ApplicationInactive},
                                                      {u"active"_s, Qt::ApplicationActive},
                                                      {u"hidden"_s, Qt::ApplicationHidden},
                                                      {u"suspended"_s, Qt::ApplicationSuspended}};
    // Emitting the signal by hand does not change what `qGuiApp->applicationState()` returns, so
    // the relock has to go by the signal's argument. Events missing from the table are sent
    // through `desktop`.
    if (states.contains(event))
      emit qGuiApp->applicationStateChanged(states.value(event));
    else if (event == u"locked"_s)
      emit desktop.sessionLocked();
    else
      emit desktop.screenSaverChanged(false);
    QCOMPARE(rig.repo->isLocked(5), locked);

    // A repository that is gone hears nothing more.
    rig.repo.reset();
    // No check follows: a handler still tied to the destroyed repository would show itself by
    // touching freed memory.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
    emit desktop.sessionLocked();
  }

  void disposalEndsALockRequest()
  {
    RepoRig rig;
    // The delay keeps the answer back, so that the disposal comes while the request is still open.
    rig.server.reply("POST", u"/api/v1/rooms/7/lock/verify"_s,
                     TestResponse::json(200, QJsonObject()).withDelay(2000));
    int announced = 0;
    QObject::connect(rig.repo.get(), &ChatRepository::lockChanged, [&] { ++announced; });
    // Tracked instead of awaited, because the test must go on to dispose the repository while the
    // call is pending.
    auto call = track(rig.repo->unlockRoom(7, u"1"_s));
    // Without this wait the disposal could come before the request had left, and a different case
    // would be tested.
    QVERIFY(rig.server.waitForRequest("POST", u"/api/v1/rooms/7/lock/verify"_s));
    rig.repo->dispose();
    QVERIFY(rig.waitUntil([&] { return call->done; }));
    QVERIFY(call->error);
    // Disposal ends the call with an exception, not with the "error" code a lost connection gives,
    // so callers can tell the two apart.
    QVERIFY_THROWS_EXCEPTION(RepositoryDisposed, std::rethrow_exception(call->error));
    QCOMPARE(announced, 0);
  }
};

// Creates the application object behind `qGuiApp`, which relockInTheBackground emits from; a main
// without the GUI part would not provide it.
QTEST_MAIN(TestLocks)
#include "tst_locks.moc"
