// Realtime frames applied to the cache: order, gaps, counters, announcements, typing,
// receipts, presence and disposal. Frames travel over the loopback websocket.

#include "await.h"
#include "chat/record_mapping.h"
#include "outcome.h"
#include "repo_fixture.h"
#include "store/db_internal.h"

#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// Request paths in the tests spell this id out as text, as in "/api/v1/rooms/7/events", so a new
// value has to be changed there too.
constexpr qint64 kRoom = 7;

} // namespace

// Each test builds its own rig, with a scripted server world, a cache and a repository, and drives
// it with frames. The usual pattern is to read handledJobs(), send n frames, wait for before + n
// and then compare the cache with what the rig recorded. A frame that changes nothing still counts
// as a job, which is what makes "nothing happened" checkable: without the wait, such a check would
// pass before the frame had arrived. User 1 is the account itself, and timers run on rig->clock,
// so delays pass when a test advances it.
class TestEvents : public QObject
{
  Q_OBJECT

private slots:
  // QtTest runs this after every test function and data row, when the test's local rig is already
  // destroyed. Database workers left behind get up to ten seconds to end, so that none runs on
  // into the next test.
  void cleanup() { QVERIFY(db::detail::waitForAbandonedWorkers(10'000)); }

  void inOrderAndOnce()
  {
    // The two numbers are the server's last event and the cached sync point. The message rows
    // themselves are not cached, so seqs() later lists just what the frames brought.
    auto rig = RepoRig::withRoom(10, 10);
    const quint64 before = rig->repo->handledJobs();
    rig->server.sendFrame(rig->world.eventFrame(kRoom, 10)); // already applied
    rig->world.pushMessage(kRoom, {{"body", "eleven"}});
    rig->world.pushMessage(kRoom, {{"body", "twelve"}});
    // Three jobs for two new messages: the repeated event 10 is handled as well, but adds no row
    // and no unread count.
    QVERIFY(rig->waitHandled(before + 3));
    QCOMPARE(rig->seqs(kRoom), (QList<qint64>{11, 12}));
    QCOMPARE(rig->room(kRoom)->syncedSeq, 12);
    QCOMPARE(rig->room(kRoom)->lastSeq, 12);
    QCOMPARE(rig->room(kRoom)->preview, u"twelve"_s);
    QCOMPARE(rig->room(kRoom)->unread, 2);
  }

  void interleavedFramesKeepTheirOrder()
  {
    // A slow refresh inside one frame's handling holds every later frame back.
    auto rig = RepoRig::withRoom(3, 3);
    rig->world.addRoom({{"id", 8}});
    // The handler answers one request and holds its reply for a second, which keeps the first
    // frame's job running while the message frame arrives.
    rig->server.once("GET", "/api/v1/rooms", [&](const TestRequest&) {
      QJsonArray list{rig->world.roomRecord(kRoom), rig->world.roomRecord(8)};
      return TestResponse::json(200, list).withDelay(1000);
    });
    const quint64 before = rig->repo->handledJobs();
    rig->server.sendFrame({{"t", "uevt"}, {"type", "rooms.changed"}, {"data", QJsonObject{}}});
    rig->world.pushMessage(kRoom, {{"body", "after the refresh"}});
    // The frame being handled is no longer in the queue, so a count of 1 means the refresh is
    // under way and the message is waiting behind it.
    QVERIFY(rig->waitUntil([&] { return rig->repo->queuedFrames() == 1; }));
    QVERIFY(!rig->room(8)); // the refresh is still running; the message waits
    QCOMPARE(rig->seqs(kRoom), QList<qint64>{});
    QVERIFY(rig->waitHandled(before + 2));
    QVERIFY(rig->room(8));
    QCOMPARE(rig->seqs(kRoom), QList<qint64>{4});
  }

  void gapIsRepairedNotApplied()
  {
    // The sync point is 12, so 13 is the next event that may be applied directly. Event 15 arrives
    // instead, and the repair fetches everything after 12, including 15 itself.
    auto rig = RepoRig::withRoom(12, 12);
    rig->world.addSilentMessages(kRoom, 2); // 13, 14 never reach the client
    const quint64 before = rig->repo->handledJobs();
    rig->world.pushMessage(kRoom, {{"body", "fifteen"}});
    // The whole repair belongs to the job of the frame that revealed the gap, so a single job
    // covers the page request, the three messages and the closing refresh.
    QVERIFY(rig->waitHandled(before + 1));
    QCOMPARE(rig->seqs(kRoom), (QList<qint64>{13, 14, 15}));
    QCOMPARE(rig->room(kRoom)->syncedSeq, 15);
    const QList<TestRequest> pages = rig->server.requestsTo("GET", u"/api/v1/rooms/7/events"_s);
    // The three events fit into one page of 200, and no second request is made to find out that
    // nothing follows.
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().query.queryItemValue("after"), u"12"_s);
    QCOMPARE(pages.first().query.queryItemValue("limit"), u"200"_s);
    QCOMPARE(rig->count("GET", u"/rooms/7"_s), 1); // the repair ends with a refresh
  }

  void unsyncedRoomOnlyFollows()
  {
    // The server listed the room at 30: an event at or below that was counted in the list
    // and changes nothing; a later one counts once, stores no message, and moves last_seq.
    auto rig = RepoRig::withRoom(20, 0);
    // The server's world stands at 20, so the next push is event 21. With last_seq at 30 it counts
    // as old news; with 10, set further down, event 22 counts as new.
    rig->patchRoom(kRoom, db::RoomsCompanion{.lastSeq = 30});
    // Copied after the patch, so that the comparisons below show the effect of the frames alone.
    const db::Room was = *rig->room(kRoom);
    const quint64 before = rig->repo->handledJobs();
    rig->world.pushMessage(kRoom, {{"body", "hello"}, {"mentions", QJsonArray{1}}});
    QVERIFY(rig->waitHandled(before + 1));
    db::Room room = *rig->room(kRoom);
    QCOMPARE(room.lastSeq, 30);
    QCOMPARE(room.preview, was.preview);
    QCOMPARE(room.unread, was.unread);
    QCOMPARE(room.mentions, was.mentions);
    QVERIFY(rig->notifications.isEmpty());
    rig->patchRoom(kRoom, db::RoomsCompanion{.lastSeq = 10});
    rig->world.pushMessage(kRoom, {{"body", "hello"}, {"mentions", QJsonArray{1}}});
    QVERIFY(rig->waitHandled(before + 2));
    room = *rig->room(kRoom);
    QCOMPARE(rig->seqs(kRoom), QList<qint64>{});
    // A sync point of 0 marks a room whose history was never loaded. It must stay 0 here: moving
    // it to 22 would claim that the messages before it are cached.
    QCOMPARE(room.syncedSeq, 0);
    QCOMPARE(room.lastSeq, 22);
    QCOMPARE(room.preview, u"hello"_s);
    QCOMPARE(room.unread, was.unread + 1);
    QCOMPARE(room.mentions, was.mentions + 1);
    QCOMPARE(rig->notifications.size(), 1);
  }

  void olderNewsNeverRollsTheRoomBack_data()
  {
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("way");
    // The number of announcements expected for the fresh message. It is 0 where the room list has
    // already counted the message, and after clearCache; in the other rows the frame is announced
    // once, whatever arrives later.
    QTest::addColumn<int>("notified");
    // Each way brings the room's state as of message 5 after message 6 was applied or
    // counted: a frame seen twice, a frame queued behind the resync that listed the room
    // with it, and a refresh that read the room before message 6 and lands after it.
    const QList<std::pair<const char*, int>> ways{
        {"stale frame", 1},   {"frame behind a resync", 0},
        {"refreshRoom", 1},   {"refreshLater", 1},
        {"markUnread", 1},    {"updateRoom", 1},
        {"setRoomAvatar", 1}, {"rotateInvite", 1},
        {"refreshRooms", 1},  {"clearCache", 0},
    };
    // Every way runs twice, since a loaded room tracks its sync point while one never opened has
    // just last_seq to tell old from new: ten ways make twenty rows.
    for (bool loaded : {true, false}) {
      for (const auto& [way, notified] : ways)
        QTest::addRow("%s, %s", loaded ? "loaded" : "never opened", way)
            << loaded << QString::fromLatin1(way) << notified;
    }
  }
  void olderNewsNeverRollsTheRoomBack()
  {
    QFETCH(bool, loaded);
    QFETCH(QString, way);
    QFETCH(int, notified);
    auto rig = RepoRig::withRoom(5, loaded ? 5 : 0);
    RepoRig& r = *rig;
    // The replies to these three changes carry no room record, so the state checked at the end has
    // to come from the GET that follows them.
    r.server.route("PATCH", "/api/v1/rooms/7",
                   [](const TestRequest&) { return TestResponse::json(200, QJsonObject{}); });
    r.server.route("DELETE", "/api/v1/rooms/7/avatar",
                   [](const TestRequest&) { return TestResponse::empty(); });
    r.server.route("POST", "/api/v1/rooms/7/invite/rotate", [](const TestRequest&) {
      return TestResponse::json(200, QJsonObject{{"invite_key", "k2"}});
    });
    // The server counts a new message as unread, as it would.
    const auto countOne = [&] {
      const qint64 unread = r.world.roomRecord(kRoom).value("unread").toInteger();
      r.world.patchRoom(kRoom, {{"unread", unread + 1}});
    };
    const auto pushFresh = [&] {
      countOne();
      r.world.pushMessage(kRoom, {{"body", "fresh"}});
    };
    // A refresh whose record is read before message 6 and stored after the chain applied it.
    bool released = false;
    // Installs a one-time reply that forces the race. The record is copied first, then the fresh
    // message is pushed, and the reply is held until that message's job is done. The client thus
    // applies message 6 and afterwards receives a room that still ends at 5 with nothing unread.
    const auto readBeforeFresh = [&](const char* path, bool list) {
      // The flag is captured by value because the handler runs after readBeforeFresh has returned
      // and its parameters are gone.
      r.server.once("GET", QString::fromLatin1(path), [&, list](const TestRequest&) {
        QJsonObject record = r.world.roomRecord(kRoom);
        // Marks the old record. Finding this name in the cache shows that the record was stored
        // and not simply thrown away, so the newer counters survived a real write.
        record.insert("name", "Read before");
        // Taken before the push, so the target is the job of the fresh frame: with 4 jobs handled
        // so far, the reply goes out once the count reaches 5.
        const quint64 applied = r.repo->handledJobs() + 1;
        pushFresh();
        const QJsonValue body = list ? QJsonValue(QJsonArray{record}) : QJsonValue(record);
        return TestResponse::json(200, body).heldUntil([&, applied] {
          released = r.repo->handledJobs() >= applied;
          return released;
        });
      });
    };
    // Exactly one of these two is set in the last branch below, since rotateInvite yields a string
    // and the other operations yield nothing.
    std::shared_ptr<Outcome<void>> op;
    std::shared_ptr<Outcome<QString>> rotated;
    const quint64 before = r.repo->handledJobs();
    if (way == u"stale frame") {
      pushFresh();
      QVERIFY(r.waitHandled(before + 1));
      r.server.sendFrame(r.world.eventFrame(kRoom, 6));
      QVERIFY(r.waitHandled(before + 2));
    } else if (way == u"frame behind a resync") {
      // Here the message is added without sending its frame. The resync started by the ready frame
      // lists the room with message 6 already counted, and the frame that follows must not count
      // it again.
      countOne();
      r.world.addMessage(kRoom, {{"body", "fresh"}});
      r.world.sendReady();
      r.server.sendFrame(r.world.eventFrame(kRoom, 6));
      QVERIFY(r.waitHandled(before + 2));
    } else if (way == u"refreshLater") {
      // The join takes event 6 and schedules a refresh, so in this row the fresh message is event
      // 7. That is why the final checks ask the world for its last event instead of expecting 6.
      r.world.pushEvent(kRoom, u"member.joined"_s, {{"user_id", 5}});
      QVERIFY(r.waitHandled(before + 1));
      // Installed before the clock moves, because advancing by two seconds is what sends the
      // delayed request.
      readBeforeFresh("/api/v1/rooms/7", false);
      r.clock.advance(2000);
      // The delayed refresh has no caller to wait for: the name its record brings shows
      // that it was stored.
      QVERIFY(r.waitUntil([&] { return r.room(kRoom)->name == u"Read before"; }));
    } else {
      const bool list = way == u"refreshRooms" || way == u"clearCache";
      readBeforeFresh(list ? "/api/v1/rooms" : "/api/v1/rooms/7", list);
      if (way == u"refreshRoom")
        op = track(r.repo->refreshRoom(kRoom));
      else if (way == u"markUnread")
        op = track(r.repo->markUnread(kRoom));
      else if (way == u"updateRoom")
        op = track(r.repo->updateRoom(kRoom, OrderedJson::object().insert("name", "Team")));
      else if (way == u"setRoomAvatar")
        op = track(r.repo->setRoomAvatar(kRoom, std::nullopt));
      else if (way == u"rotateInvite")
        rotated = track(r.repo->rotateInvite(kRoom));
      else if (way == u"refreshRooms")
        op = track(r.repo->refreshRooms());
      else
        op = track(r.repo->clearCache());
      QVERIFY(r.waitUntil([&] { return op ? op->done : rotated->done; }));
      QVERIFY(!(op ? op->error : rotated->error));
      QVERIFY(released);
      QCOMPARE(r.room(kRoom)->name, u"Read before"_s); // the late record was stored
    }
    // All ways must end in the same state, whichever of the record and the frame came last.
    const db::Room room = *r.room(kRoom);
    const qint64 last = r.world.lastSeq(kRoom);
    QCOMPARE(room.lastSeq, last);
    // A cleared cache loses the loaded history, so its sync point is back at 0 even for a room
    // that was loaded before.
    QCOMPARE(room.syncedSeq, loaded && way != u"clearCache" ? last : 0);
    QCOMPARE(room.preview, u"fresh"_s);
    // Taking over the older record's number would give 0 and counting the message twice would give
    // 2.
    QCOMPARE(room.unread, 1);
    QCOMPARE(r.notifications.size(), notified);
  }

  void unknownRoomRefreshesTheList()
  {
    auto rig = RepoRig::withRoom(0, 0);
    rig->world.addRoom({{"id", 9}});
    // Four messages precede the pushed one, which makes it number 5, the number the preview below
    // shows.
    rig->world.addSilentMessages(9, 4);
    const int lists = rig->count("GET", u"/rooms"_s);
    const quint64 before = rig->repo->handledJobs();
    rig->world.pushMessage(9);
    QVERIFY(rig->waitHandled(before + 1));
    // The list is fetched within the frame's own job, so the room is in the cache as soon as that
    // job counts as handled.
    QCOMPARE(rig->count("GET", u"/rooms"_s), lists + 1);
    QVERIFY(rig->room(9));
    QCOMPARE(rig->room(9)->preview, u"message 5"_s); // from the list, not the event
    // The list record is taken as it is. Had the event been applied on top of it, unread would be
    // 1.
    QCOMPARE(rig->room(9)->unread, 0);
    QVERIFY(rig->notifications.isEmpty());
  }

  void seenAndUnseen_data()
  {
    QTest::addColumn<bool>("visible");
    QTest::newRow("window visible") << true;
    QTest::newRow("window hidden") << false;
  }
  void seenAndUnseen()
  {
    QFETCH(bool, visible);
    auto rig = RepoRig::withRoom(3, 3);
    // Opening the room and setting the visibility are both awaited before the job count is read,
    // so that their own work cannot be mistaken for the frame.
    await(rig->repo->openRoom(kRoom));
    await(rig->repo->setVisible(visible));
    const quint64 before = rig->repo->handledJobs();
    rig->world.pushMessage(kRoom, {{"author_id", 2}});
    QVERIFY(rig->waitHandled(before + 1));
    if (visible) {
      // The receipt goes out as a separate request that may still be on its way when the frame's
      // job ends, hence the wait.
      QVERIFY(rig->server.waitForRequest("POST", u"/api/v1/rooms/7/read"_s));
      QCOMPARE(rig->server.requestsTo("POST", u"/api/v1/rooms/7/read"_s).last().jsonObject(),
               (QJsonObject{{"seq", 4}}));
      QCOMPARE(rig->room(kRoom)->unread, 0);
      QVERIFY(rig->notifications.isEmpty());
    } else {
      QCOMPARE(rig->room(kRoom)->unread, 1);
      QCOMPARE(rig->notifications.size(), 1);
      QCOMPARE(rig->notifications.first().value("room").toInteger(), kRoom);
      QCOMPARE(rig->notifications.first().value("message").toObject().value("seq").toInteger(), 4);
      // A room that is open in a hidden window does not count as read, so no receipt may be sent
      // for it.
      QCOMPARE(rig->count("POST", u"/rooms/7/read"_s), 0);
    }
  }

  void ownMessagesStayQuiet()
  {
    auto rig = RepoRig::withRoom(3, 3);
    const quint64 before = rig->repo->handledJobs();
    // The message mentions its own author, so neither the unread nor the mention counter may move,
    // while the preview still follows.
    rig->world.pushMessage(kRoom, {{"author_id", 1}, {"mentions", QJsonArray{1}}});
    QVERIFY(rig->waitHandled(before + 1));
    QCOMPARE(rig->room(kRoom)->unread, 0);
    QCOMPARE(rig->room(kRoom)->mentions, 0);
    QVERIFY(rig->notifications.isEmpty());
    QCOMPARE(rig->room(kRoom)->preview, u"message 4"_s);
  }

  void mentionsAndMute_data()
  {
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("mentioned");
    QTest::addColumn<bool>("muted");
    // Muted messages are still announced, with a flag. "all" never needs a mention here,
    // "mentions" is muted without one, and "none" is muted even with one.
    QTest::newRow("all") << u"all"_s << false << false;
    QTest::newRow("mentions, mentioned") << u"mentions"_s << true << false;
    QTest::newRow("mentions, not mentioned") << u"mentions"_s << false << true;
    QTest::newRow("none, mentioned") << u"none"_s << true << true;
  }
  void mentionsAndMute()
  {
    QFETCH(QString, level);
    QFETCH(bool, mentioned);
    QFETCH(bool, muted);
    auto rig = RepoRig::withRoom(1, 1, {{"notify_level", level}});
    const quint64 before = rig->repo->handledJobs();
    rig->world.pushMessage(kRoom, {{"mentions", mentioned ? QJsonArray{1} : QJsonArray{3}}});
    QVERIFY(rig->waitHandled(before + 1));
    QCOMPARE(rig->notifications.size(), 1);
    QCOMPARE(rig->notifications.first().value("muted").toBool(), muted);
    // The mention counter ignores the notify level: at "none" a mention still counts, though its
    // announcement is muted.
    QCOMPARE(rig->room(kRoom)->mentions, mentioned ? 1 : 0);
  }

  // A system message raises the unread counter but is not announced, and its preview is the meta
  // object written as compact JSON.
  void systemMessagesNotify()
  {
    auto rig = RepoRig::withRoom(1, 1);
    const quint64 before = rig->repo->handledJobs();
    rig->world.pushMessage(kRoom, {{"kind", "system"}, {"meta", QJsonObject{{"event", "join"}}}});
    QVERIFY(rig->waitHandled(before + 1));
    QVERIFY(rig->notifications.isEmpty());
    QCOMPARE(rig->room(kRoom)->preview, u"{\"event\":\"join\"}"_s);
    QCOMPARE(rig->room(kRoom)->unread, 1);
  }

  void feedPosts_data()
  {
    QTest::addColumn<QJsonObject>("room");
    QTest::addColumn<QJsonObject>("message");
    QTest::addColumn<bool>("posted");
    // A post needs a source that qualifies, either a channel with personal_of or a community with
    // a username. The rows vary one thing at a time from these two.
    const QJsonObject personal{{"type", "channel"}, {"personal_of", 2}, {"name", "Sara's"}};
    const QJsonObject community{{"type", "community"}, {"username", "cooks"}};
    QTest::newRow("personal channel") << personal << QJsonObject{} << true;
    QTest::newRow("comment") << personal << QJsonObject{{"parent_seq", 1}} << false;
    QTest::newRow("mine") << personal << QJsonObject{{"author_id", 1}} << false;
    QTest::newRow("sticker") << personal << QJsonObject{{"kind", "sticker"}} << false;
    QTest::newRow("no kind") << personal << QJsonObject{{"kind", "<absent>"}} << false;
    QTest::newRow("poll") << personal << QJsonObject{{"kind", "poll"}} << true;
    QTest::newRow("plain channel") << QJsonObject{{"type", "channel"}} << QJsonObject{} << false;
    QTest::newRow("public community") << community << QJsonObject{} << true;
    QTest::newRow("community without name")
        << QJsonObject{{"type", "community"}} << QJsonObject{} << false;
  }
  void feedPosts()
  {
    QFETCH(QJsonObject, room);
    QFETCH(QJsonObject, message);
    QFETCH(bool, posted);
    auto rig = RepoRig::withRoom(1, 1, room);
    // The record is built by hand because messageRecord fills in a kind by default. "<absent>" is
    // this test's marker for removing the key, which an override could not express.
    QJsonObject record = rig->world.messageRecord(kRoom, 2, message);
    if (message.value("kind") == u"<absent>"_s)
      record.remove("kind");
    const quint64 before = rig->repo->handledJobs();
    rig->world.addEvent(kRoom, u"message.new"_s, record, true);
    QVERIFY(rig->waitHandled(before + 1));
    // Rows that expect no post depend on the wait above, since an empty list proves something only
    // after the frame was handled.
    QCOMPARE(rig->posts.size(), posted ? 1 : 0);
    if (posted) {
      QCOMPARE(rig->posts.first().room, kRoom);
      QCOMPARE(rig->posts.first().seq, 2);
      QCOMPARE(rig->posts.first().roomName, rig->room(kRoom)->name);
    }
  }

  void managersOnlyMessages_data()
  {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("refetched");
    QTest::newRow("member") << u"member"_s << false;
    QTest::newRow("admin") << u"admin"_s << true;
  }
  void managersOnlyMessages()
  {
    QFETCH(QString, role);
    QFETCH(bool, refetched);
    auto rig = RepoRig::withRoom(2, 2, {{"role", role}});
    const QString preview = rig->room(kRoom)->preview;
    const quint64 before = rig->repo->handledJobs();
    rig->world.pushMessage(
        kRoom,
        {{"kind", "system"}, {"meta", QJsonObject{{"managers_only", true}}}, {"body", "reported"}});
    QVERIFY(rig->waitHandled(before + 1));
    // The message is stored and the sync point moves for both roles, as skipping it would leave a
    // gap at 3. Preview, unread and announcements stay untouched.
    QCOMPARE(rig->seqs(kRoom), QList<qint64>{3});
    QCOMPARE(rig->room(kRoom)->preview, preview);
    QCOMPARE(rig->room(kRoom)->unread, 0);
    QCOMPARE(rig->room(kRoom)->syncedSeq, 3);
    QVERIFY(rig->notifications.isEmpty());
    if (refetched) {
      // An admin's client asks for the messages around 3 again, and a plain member's does not. The
      // request may follow the frame's job, so it is waited for.
      QVERIFY(rig->server.waitForRequest([](const TestRequest& r) {
        return r.path == u"/api/v1/rooms/7/messages" && r.query.queryItemValue("around") == u"3";
      }));
    } else {
      QCOMPARE(rig->count("GET", u"/rooms/7/messages"_s), 0);
    }
  }

  void messageUpdates()
  {
    auto rig = RepoRig::withRoom(3, 3);
    // Fixes message 3 as the newest one, so that the edit of 2 and the deletion of 3 fall on
    // different sides of the rule.
    rig->patchRoom(kRoom, db::RoomsCompanion{.lastSeq = 3});
    const db::Room was = *rig->room(kRoom);
    const quint64 before = rig->repo->handledJobs();
    // An older message edited: stored, no refresh. The newest one deleted: a refresh in 2 s.
    rig->world.pushEvent(kRoom, u"message.updated"_s,
                         rig->world.messageRecord(kRoom, 2, {{"body", "edited"}}));
    rig->world.pushEvent(kRoom, u"message.updated"_s,
                         rig->world.messageRecord(kRoom, 3, {{"deleted", true}}));
    QVERIFY(rig->waitHandled(before + 2));
    QCOMPARE(rig->messages(kRoom).first().body, u"edited"_s);
    QVERIFY(rig->messages(kRoom).last().deleted);
    QCOMPARE(rig->room(kRoom)->syncedSeq, 5);
    // Preview and counters change only with new messages.
    QCOMPARE(rig->room(kRoom)->preview, was.preview);
    QCOMPARE(rig->room(kRoom)->unread, was.unread);
    QCOMPARE(rig->room(kRoom)->lastMessageAt, was.lastMessageAt);
    QVERIFY(rig->notifications.isEmpty());
    const int refreshes = rig->count("GET", u"/rooms/7"_s);
    // One millisecond short of the delay nothing may be requested; the next one completes the 2000
    // and sends the refresh.
    rig->clock.advance(1999);
    QCOMPARE(rig->count("GET", u"/rooms/7"_s), refreshes);
    rig->clock.advance(1);
    QVERIFY(rig->server.waitUntil([&] { return rig->count("GET", u"/rooms/7"_s) == refreshes + 1; },
                                  5000));
  }

  void membersChangeOnceWithinTheDelay()
  {
    auto rig = RepoRig::withRoom(1, 1);
    const quint64 before = rig->repo->handledJobs();
    // Both joins fall within the two-second delay and share one refresh, while the tabs signal is
    // sent for each of them.
    rig->world.pushEvent(kRoom, u"member.joined"_s, {{"user_id", 5}});
    rig->clock.advance(1000);
    rig->world.pushEvent(kRoom, u"member.joined"_s, {{"user_id", 6}});
    QVERIFY(rig->waitHandled(before + 2));
    QCOMPARE(rig->tabs, (QList<qint64>{kRoom, kRoom}));
    const int refreshes = rig->count("GET", u"/rooms/7"_s);
    rig->clock.advance(3000);
    QVERIFY(rig->server.waitUntil([&] { return rig->count("GET", u"/rooms/7"_s) == refreshes + 1; },
                                  5000));
    // A second timer left by the second join would fire in this stretch and raise the count.
    rig->clock.advance(10'000);
    QCOMPARE(rig->count("GET", u"/rooms/7"_s), refreshes + 1);
    QCOMPARE(rig->room(kRoom)->syncedSeq, 3);
  }

  void roomUpdatesAndDeletion()
  {
    auto rig = RepoRig::withRoom(1, 1);
    rig->world.patchRoom(kRoom, {{"name", "Renamed"}});
    const quint64 before = rig->repo->handledJobs();
    rig->world.pushEvent(kRoom, u"room.updated"_s);
    // The refresh is part of the job for room.updated, so the new name can be checked right after
    // the wait, unlike the delayed refreshes above.
    QVERIFY(rig->waitHandled(before + 1));
    QCOMPARE(rig->room(kRoom)->name, u"Renamed"_s);
    rig->world.pushEvent(kRoom, u"room.tabs"_s);
    rig->world.pushEvent(kRoom, u"room.deleted"_s);
    QVERIFY(rig->waitHandled(before + 3));
    // Just one entry: room.tabs sends the signal, the update and the deletion do not.
    QCOMPARE(rig->tabs, QList<qint64>{kRoom});
    QVERIFY(!rig->room(kRoom));
    QCOMPARE(rig->seqs(kRoom), QList<qint64>{}); // never loaded; nothing to keep
  }

  void badFramesAreLoggedAndSkipped()
  {
    auto rig = RepoRig::withRoom(1, 1);
    const quint64 before = rig->repo->handledJobs();
    // Expected warnings must be registered before the frame that causes them. QtTest also fails
    // the test if such a message never appears, so this checks the logging too.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"realtime frame evt failed: .*room"_s));
    // The room id is a string here and is not converted to a number, so the frame fails before it
    // can touch the room.
    rig->server.sendFrame({{"t", "evt"}, {"room", "7"}, {"seq", 2}, {"type", "message.new"}});
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(u"realtime frame evt failed: .*client_msg_id"_s));
    QJsonObject broken = rig->world.messageRecord(kRoom, 2);
    broken.remove("client_msg_id");
    rig->server.sendFrame(
        {{"t", "evt"}, {"room", kRoom}, {"seq", 2}, {"type", "message.new"}, {"data", broken}});
    rig->server.sendText(u"{not json"_s);
    rig->world.addSilentMessages(kRoom, 1); // the server's event 2
    rig->world.pushMessage(kRoom, {{"body", "three"}});
    // The two failed events count as handled, as does the good one. The text that is not JSON
    // never becomes a job, so four sends make three jobs.
    QVERIFY(rig->waitHandled(before + 3));
    // The failed event left the sync point, so event 3 found the gap and repaired it.
    QCOMPARE(rig->seqs(kRoom), (QList<qint64>{2, 3}));
    QCOMPARE(rig->room(kRoom)->syncedSeq, 3);
  }

  void streamsOfFrames()
  {
    auto rig = RepoRig::withRoom(0, 0);
    const quint64 before = rig->repo->handledJobs();
    rig->server.sendFrame({{"t", "call"}, {"room", kRoom}, {"from", 2}, {"kind", "ring"}});
    rig->server.sendFrame({{"t", "poll"}, {"poll", 44}});
    // An id of the wrong type is dropped without a signal, as is the explore frame whose data is a
    // number. Both still count as jobs, as does the unknown type, which makes seven.
    rig->server.sendFrame({{"t", "poll"}, {"poll", "44"}});
    rig->server.sendFrame({{"t", "callback.answer"}, {"text", "Done"}, {"alert", false}});
    rig->server.sendFrame({{"t", "explore.activity"}, {"data", QJsonObject{{"room_id", 3}}}});
    rig->server.sendFrame({{"t", "explore.activity"}, {"data", 5}});
    rig->server.sendFrame({{"t", "somethingnew"}});
    QVERIFY(rig->waitHandled(before + 7));
    QCOMPARE(rig->calls.size(), 1);
    QCOMPARE(rig->calls.first().value("kind").toString(), u"ring"_s);
    QCOMPARE(rig->polls, QList<qint64>{44});
    QCOMPARE(rig->answers.size(), 1);
    QCOMPARE(rig->explore, (QList<QJsonObject>{{{"room_id", 3}}}));
  }

  void typingExpires()
  {
    auto rig = RepoRig::withRoom(0, 0);
    const quint64 before = rig->repo->handledJobs();
    const auto typing = [&](qint64 user) {
      rig->server.sendFrame({{"t", "typing"}, {"room", kRoom}, {"user", user}, {"name", "x"}});
    };
    typing(5);
    typing(1); // the account's own user: never listed
    typing(6);
    QVERIFY(rig->waitHandled(before + 3));
    QCOMPARE(rig->repo->typingUsers(kRoom), (QList<qint64>{5, 6}));
    // One signal each for users 5 and 6; the account's own frame causes none.
    QCOMPARE(rig->typing.size(), 2);
    // User 5 types every 2 s and keeps his place; 6 goes 5 s after his only frame.
    for (int i = 1; i <= 3; ++i) {
      rig->clock.advance(2000);
      typing(5);
      // Waiting in each round makes the frame count at the current clock time. Without it the
      // clock could run ahead and user 5 would expire between his frames.
      QVERIFY(rig->waitHandled(before + 3 + i));
    }
    QCOMPARE(rig->repo->typingUsers(kRoom), QList<qint64>{5});
    const int changes = rig->typing.size();
    // User 5 typed last at 6 s on the test's clock, so he stays listed until 11 s: at 10.999 s he
    // is still there, one millisecond later he is gone.
    rig->clock.advance(4999);
    QCOMPARE(rig->repo->typingUsers(kRoom), QList<qint64>{5});
    rig->clock.advance(1);
    QCOMPARE(rig->repo->typingUsers(kRoom), QList<qint64>{});
    QCOMPARE(rig->typing.size(), changes + 1);
    QCOMPARE(rig->typing.last(), kRoom);
  }

  void readReceiptsNeverMoveBack_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<qint64>("user");
    QTest::addColumn<QList<qint64>>("seqs");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("forward") << u"dm"_s << qint64(2) << QList<qint64>{8, 12} << qint64(12);
    QTest::newRow("back") << u"dm"_s << qint64(2) << QList<qint64>{12, 8} << qint64(12);
    // Receipts are kept for the other person in a direct chat. In a group, or when the reader is
    // the account itself, the column stays null, which the comparison turns into -1.
    QTest::newRow("group") << u"group"_s << qint64(2) << QList<qint64>{12} << qint64(-1);
    QTest::newRow("own") << u"dm"_s << qint64(1) << QList<qint64>{12} << qint64(-1);
  }
  void readReceiptsNeverMoveBack()
  {
    QFETCH(QString, type);
    QFETCH(qint64, user);
    QFETCH(QList<qint64>, seqs);
    QFETCH(qint64, expected);
    auto rig = RepoRig::withRoom(0, 0, {{"type", type}});
    const quint64 before = rig->repo->handledJobs();
    for (qint64 seq : seqs)
      rig->server.sendFrame({{"t", "read"}, {"user", user}, {"room", kRoom}, {"seq", seq}});
    QVERIFY(rig->waitHandled(before + seqs.size()));
    QCOMPARE(rig->room(kRoom)->peerReadSeq.value_or(-1), expected);
  }

  void presenceAndProfiles()
  {
    auto rig = RepoRig::withRoom(0, 0, {{"type", "dm"}, {"peer_id", 5}, {"peer_name", "Sara"}});
    // The user row comes from the direct chat's record; no profile was sent for user 5 yet.
    QCOMPARE(rig->user(5)->displayName, u"Sara"_s);
    const quint64 before = rig->repo->handledJobs();
    rig->server.sendFrame({{"t", "presence"}, {"user", 5}, {"online", true}});
    QVERIFY(rig->waitHandled(before + 1));
    QVERIFY(rig->repo->onlineUsers().contains(5));
    QVERIFY(rig->user(5)->online);

    rig->world.patchRoom(kRoom, {{"peer_name", "Sara K"}});
    const int refreshes = rig->count("GET", u"/rooms/7"_s);
    rig->server.sendFrame(
        {{"t", "profile"}, {"data", QJsonObject{{"user_id", 5}, {"status_text", "away"}}}});
    QVERIFY(rig->waitHandled(before + 2));
    // A profile of someone with a direct chat refreshes that chat within the same job, so the
    // count is exact without a further wait.
    QCOMPARE(rig->count("GET", u"/rooms/7"_s), refreshes + 1);
    const db::User sara = *rig->user(5);
    QCOMPARE(sara.displayName, u"Sara K"_s); // the refreshed direct chat brought it
    QCOMPARE(sara.statusText, u""_s);        // a refreshed peer row carries the room's fields
    // The refresh rewrites the name and the status text but must leave the online state that the
    // presence frame set.
    QVERIFY(sara.online);
    QCOMPARE(rig->room(kRoom)->peerName, u"Sara K"_s);

    // There is no direct chat with user 9, so the row is created from the profile's own fields.
    rig->server.sendFrame(
        {{"t", "profile"}, {"data", QJsonObject{{"user_id", 9}, {"display_name", "New"}}}});
    // Online has to be a real boolean. The string "yes" is read as false and takes user 5 offline
    // again.
    rig->server.sendFrame({{"t", "presence"}, {"user", 5}, {"online", "yes"}});
    QVERIFY(rig->waitHandled(before + 4));
    QCOMPARE(rig->user(9)->displayName, u"New"_s);
    QCOMPARE(rig->user(9)->presence, u"online"_s);
    QVERIFY(!rig->user(5)->online);
    QVERIFY(!rig->repo->onlineUsers().contains(5));
  }

  void userEvents()
  {
    auto rig = RepoRig::withRoom(2, 2);
    // The rig caches no message rows, so the one to be starred is stored first.
    await(rig->db().upsertMessage(records::messageRow(rig->world.messageRecord(kRoom, 2))));
    const quint64 before = rig->repo->handledJobs();
    rig->server.sendFrame({{"t", "uevt"},
                           {"type", "star"},
                           {"data", QJsonObject{{"room", kRoom}, {"seq", 2}, {"starred", true}}}});
    QVERIFY(rig->waitHandled(before + 1));
    QVERIFY(rig->messages(kRoom).last().starred);
    const int lists = rig->count("GET", u"/rooms"_s);
    rig->server.sendFrame({{"t", "uevt"}, {"type", "folders"}, {"data", QJsonObject{}}});
    rig->server.sendFrame({{"t", "uevt"}, {"type", "locks"}, {"data", QJsonObject{}}});
    QVERIFY(rig->waitHandled(before + 3));
    // The folders and locks frames together lead to exactly one new request for the room list.
    QCOMPARE(rig->count("GET", u"/rooms"_s), lists + 1);
  }

  void disposalEndsEverything()
  {
    // Built step by step rather than with withRoom, because two rooms must exist before the client
    // connects.
    auto rig = std::make_unique<RepoRig>();
    rig->world.addRoom({{"id", kRoom}, {"type", "dm"}, {"peer_id", 5}});
    rig->world.addRoom({{"id", 8}});
    rig->world.addSilentMessages(kRoom, 3);
    QVERIFY(rig->startOnline());
    rig->patchRoom(kRoom, db::RoomsCompanion{.syncedSeq = 3});
    // Work of every kind left hanging: a slow repair, typing and refresh timers, queued
    // frames and a first load waiting on the chain.
    rig->server.route("GET", "/api/v1/rooms/7/events", [](const TestRequest&) {
      return TestResponse::json(200, QJsonArray{}).withDelay(400);
    });
    rig->server.sendFrame({{"t", "typing"}, {"room", kRoom}, {"user", 5}});
    // This is event 4, next after the sync point of 3, so it is applied at once and starts the
    // refresh timer. The silent messages take 5 and 6, and the following push, event 7, then finds
    // the gap.
    rig->world.pushEvent(kRoom, u"member.joined"_s);
    rig->world.addSilentMessages(kRoom, 2);
    rig->world.pushMessage(kRoom); // a gap: the repair waits for the slow reply
    rig->world.pushMessage(kRoom);
    QVERIFY(rig->server.waitForRequest("GET", u"/api/v1/rooms/7/events"_s));
    QVERIFY(rig->waitUntil([&] { return rig->repo->queuedFrames() == 1; }));
    // The first load joins the same queue as the frames and raises it from 1 to 2. It cannot start
    // while the repair is waiting for its reply.
    auto open = track(rig->repo->openRoom(8));
    QVERIFY(rig->waitUntil([&] { return rig->repo->queuedFrames() == 2; }));
    QCOMPARE(rig->typing.size(), 1);

    // The checks that follow directly run without returning to the event loop, so the queue, the
    // requests and the stream must be ended when dispose() returns.
    rig->repo->dispose();
    QCOMPARE(rig->closedStreams, 1);
    QCOMPARE(rig->repo->queuedFrames(), 0);
    QCOMPARE(rig->api->runningCount(), 0); // the repair's request is cancelled
    QVERIFY(rig->repo->realtime().isClosed());
    // Whoever waited for the first load learns that the repository is gone.
    QVERIFY(rig->waitUntil([&] { return open->done; }));
    QVERIFY(open->error);
    // Typing expiry and the delayed refresh are gone with it; nothing reconnects.
    rig->clock.advance(120'000);
    QCOMPARE(rig->api->runningCount(), 0);
    QCOMPARE(rig->typing.size(), 1);
    QVERIFY(rig->waitUntil([&] { return rig->server.webSocketCount() == 0; }));
    // The history also keeps closed connections, so a size of 1 means that no second one was ever
    // opened.
    QCOMPARE(rig->server.webSocketHistory().size(), 1);
    // Operations after disposal fail at once.
    auto late = track(rig->repo->markRead(kRoom, 3));
    // Checked without waiting: the operation has to fail within the call, since nothing is left
    // that could finish it later.
    QVERIFY(late->done && late->error);
    // Destroying a repository that was already disposed must work as well, so it is done here
    // explicitly.
    rig->repo.reset();
  }

  void destroyWhileWaiting()
  {
    auto rig = RepoRig::withRoom(3, 3);
    // The 300 ms delay keeps the request open long enough for the repository to be destroyed
    // before the reply arrives.
    rig->server.route("GET", "/api/v1/rooms/7", [&](const TestRequest&) {
      return TestResponse::json(200, rig->world.roomRecord(kRoom)).withDelay(300);
    });
    auto refresh = track(rig->repo->refreshRoom(kRoom));
    QVERIFY(rig->server.waitForRequest("GET", u"/api/v1/rooms/7"_s));
    // No dispose() comes first, so the destructor alone has to cancel the request and settle the
    // waiting operation.
    rig->repo.reset(); // destroyed with the request in flight
    QCOMPARE(rig->api->runningCount(), 0);
    QVERIFY(rig->waitUntil([&] { return refresh->done; }));
    QVERIFY(refresh->error);
    // An exception pointer does not reveal its type, so it is thrown again and caught.
    // RepositoryDisposed is the one accepted type; a plain network or cancellation error would
    // fail the test.
    try {
      std::rethrow_exception(refresh->error);
    } catch (const RepositoryDisposed&) {
    } catch (...) {
      QFAIL("another failure than the disposal");
    }
  }
};

QTEST_GUILESS_MAIN(TestEvents)
#include "tst_events.moc"
