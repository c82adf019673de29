// Room list sync, resync, gap repair, history and read state against the loopback server.

#include "await.h"
#include "chat/record_mapping.h"
#include "net/api_error.h"
#include "outcome.h"
#include "repo_fixture.h"
#include "store/db_internal.h"

#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

// Needed for the RoomPrefs columns of the two settings tables below; it must stand at global
// scope.
Q_DECLARE_METATYPE(quorel::RoomPrefs)

namespace {

// The JSON texts and request paths below spell this id out as 7, so a change here has to be made
// there too.
constexpr qint64 kRoom = 7;

/// Stores server messages `from`..`to` of room 7 directly.
void storeMessages(RepoRig& rig, qint64 from, qint64 to)
{
  // Both ends count: 1 to 5 stores five rows. The rows are built from the test world's own
  // records, so they match what the server would send for the same numbers.
  for (qint64 seq = from; seq <= to; ++seq)
    await(rig.db().upsertMessage(records::messageRow(rig.world.messageRecord(kRoom, seq))));
}

// Records as a server writes them, members in its own order (not sorted by name).
QByteArray messageText(qint64 seq)
{
  // "event" stands before "by" on purpose. A QJsonObject sorts its keys and would give "by" first,
  // so a column that went through one would no longer equal kMeta. For the same reason these
  // records are written as text and not built from JSON objects.
  return R"({"room_id": 7, "seq": )" + QByteArray::number(seq) +
         R"(, "author_id": 2, "kind": "system", "body": "", "client_msg_id": "srv-7-)" +
         QByteArray::number(seq) +
         R"(", "created_at": "2024-05-01T09:00:00Z", "meta": {"event": "join", "by": 2},)"
         R"( "attachments": [{"url": "/f/1", "mime": "image/png"}],)"
         R"( "reactions": [{"emoji": "👍", "count": 1}], "mentions": []})";
}
// The three expected columns are the values from messageText() with the spaces removed and the
// keys in the same order.
const QString kMeta = uR"({"event":"join","by":2})"_s;
const QString kAttachments = uR"([{"url":"/f/1","mime":"image/png"}])"_s;
const QString kReactions = uR"([{"emoji":"👍","count":1}])"_s;

// The last message has the room's last_seq as its number, and its meta is what the tests expect in
// the room's preview column.
QByteArray roomText(qint64 lastSeq)
{
  return R"({"id": 7, "type": "group", "name": "Team", "role": "member", "last_read_seq": 0,)"
         R"( "last_seq": )" +
         QByteArray::number(lastSeq) +
         R"(, "secret": {"state": "active", "initiator": 1}, "call": {"id": "c1", "by": 2},)"
         R"( "last_message": )" +
         messageText(lastSeq) + "}";
}
// "state" before "initiator", and "id" before "by" below, are again not in alphabetical order, so
// sorting would show.
const QString kSecret = uR"({"state":"active","initiator":1})"_s;
const QString kCall = uR"({"id":"c1","by":2})"_s;

// Sends the bytes as they are written. A reply built from a QJsonArray or QJsonObject would
// already have sorted the keys before the client saw them.
TestResponse jsonText(const QByteArray& body)
{
  return TestResponse::text(200, QString::fromUtf8(body), "application/json");
}

/// Runs `onResponse` on every reply in 200..299, as an interceptor sees it.
struct ResponseHook : HttpInterceptor
{
  explicit ResponseHook(std::function<void()> onResponse)
      : onResponse_(std::move(onResponse))
  {}
  void onResponse(const HttpRequest&, HttpResponse&) override { onResponse_(); }
  std::function<void()> onResponse_;
};

// Looks for the word with its quotes, so that a longer word containing it does not count. Each
// frame adds 0 or 1, however often the word occurs in it.
int typingFrames(const TestServer& server)
{
  int n = 0;
  for (const QString& text : server.receivedFrames())
    n += text.contains(u"\"typing\""_s);
  return n;
}

} // namespace

// Each test builds its own RepoRig, so no rooms, replies or counters pass from one to the next.
// Many tests read handledJobs() before they cause a frame and then wait for that count plus one;
// reading it afterwards could miss a job that was already done.
class TestSync : public QObject
{
  Q_OBJECT

private slots:
  // QtTest runs this after every test function and after every row of a table. Database workers
  // still running past the limit fail the test that left them behind.
  void cleanup() { QVERIFY(db::detail::waitForAbandonedWorkers(10'000)); }

  void refreshKeepsLocalColumnsAndDropsUnlisted()
  {
    // The two numbers are the room's last message on the server and the number up to which it
    // counts as synced. No message rows are stored by this, which is why tests that need them call
    // storeMessages().
    auto rig = RepoRig::withRoom(5, 5);
    rig->world.addRoom({{"id", 9}});
    await(rig->repo->refreshRooms());
    storeMessages(*rig, 1, 5);
    // These two columns are not in what the test changes on the server, so the second list must
    // leave them alone while it overwrites name and unread.
    rig->patchRoom(kRoom, db::RoomsCompanion{.draft = u"half"_s, .markedUnread = true});
    rig->world.patchRoom(kRoom, {{"name", "Renamed"}, {"unread", 4}});
    rig->world.removeRoom(9);
    // Room 9 gets a stored message just before the list that no longer names it, so there is
    // something that could wrongly disappear along with its row.
    await(rig->db().upsertMessage(records::messageRow(rig->world.messageRecord(9, 1))));
    await(rig->repo->refreshRooms());
    const db::Room room = *rig->room(kRoom);
    QCOMPARE(room.name, u"Renamed"_s);
    QCOMPARE(room.unread, 4);
    QCOMPARE(room.draft, u"half"_s);
    QVERIFY(room.markedUnread);
    QCOMPARE(room.syncedSeq, 5);
    QVERIFY(!rig->room(9));
    QCOMPARE(rig->seqs(9), QList<qint64>{1}); // its messages stay
    QCOMPARE(rig->seqs(kRoom).size(), 5);
  }

  void longListsAreAllOrNothing_data()
  {
    // The reply has 400 records at positions 0 to 399, so 399 is the very last: by then all the
    // others have been read and must still not be stored.
    QTest::addColumn<int>("bad"); // the position of a record that is not an object, or -1
    QTest::newRow("all good") << -1;
    QTest::newRow("bad in the first slice") << 3;
    QTest::newRow("bad in a later slice") << 300;
    QTest::newRow("bad last") << 399;
  }

  void longListsAreAllOrNothing()
  {
    QFETCH(int, bad);
    auto rig = RepoRig::withRoom(1, 1);
    await(rig->repo->refreshRooms());
    QJsonArray list;
    // Ids 100 to 499 give 400 rooms. The 200 even ones are direct chats, each with a peer of its
    // own (room 100 has peer 10100), which is where the 200 users checked below come from.
    for (qint64 id = 100; id < 500; ++id) {
      rig->world.addRoom({{"id", id}, {"type", id % 2 ? "group" : "dm"}});
      if (id % 2 == 0)
        rig->world.patchRoom(id, {{"peer_id", 10'000 + id}, {"peer_name", u"Person"_s}});
      list.append(rig->world.roomRecord(id));
    }
    // Just the reply is damaged, not the test world: with bad = 3 the record of room 103 becomes
    // the number 42.
    if (bad >= 0)
      list[bad] = 42;
    rig->server.reply("GET", u"/api/v1/rooms"_s,
                      TestResponse::text(200, QString::fromUtf8(QJsonDocument(list).toJson()),
                                         "application/json"));
    bool failed = false;
    try {
      await(rig->repo->refreshRooms());
    } catch (const ApiError&) {
      failed = true;
    }
    // A list with a bad record must raise an ApiError, and a good one must not; the stored rows
    // are then checked for the same two cases.
    QCOMPARE(failed, bad >= 0);
    const QList<db::Room> rooms = await(rig->db().rooms().select());
    const QList<db::User> users = await(rig->db().users().select());
    if (failed) { // nothing written, room 7 (not in the new list) kept
      QCOMPARE(rooms.size(), 1);
      QCOMPARE(rooms.first().id, kRoom);
      QVERIFY(users.isEmpty());
    } else {
      QCOMPARE(rooms.size(), 400);
      QCOMPARE(users.size(), 200);
      QVERIFY(!rig->room(kRoom));
      QCOMPARE(rig->room(499)->id, 499);
    }
  }

  // A list's transaction begins as soon as its body is in, before the body is parsed: a reply
  // refused after that (not JSON, not a list, a record that is no object) stores nothing, and
  // the watch sees nothing of it.
  void listRefusedAfterItsBodyStoresNothing_data()
  {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error"); // a part of the error's text
    // 300 good records, each with a trailing comma, so the text added by a row decides what is
    // wrong. They are direct chats with peers, so a partly stored list would show in the users
    // table as well as in the rooms.
    QByteArray many = "[";
    for (qint64 id = 100; id < 400; ++id)
      many += R"({"id": )" + QByteArray::number(id) +
              R"(, "type": "dm", "name": "R", "role": "member", "last_read_seq": 0,)"
              R"( "last_seq": 0, "peer_id": )" +
              QByteArray::number(id + 10000) + "},";
    // The text stops inside a record and the list is never closed.
    QTest::newRow("not json") << QByteArray(many + "{\"id\": 1") << u"not valid JSON"_s;
    QTest::newRow("not a list") << QByteArray(R"({"id": 1, "type": "group"})") << u"not a list"_s;
    // The list closes, but a record inside is not JSON (read from the text, never parsed
    // whole by the HTTP layer).
    QTest::newRow("not json inside")
        << QByteArray(many + R"({"id": 1 "type": "dm"}])") << u"not valid JSON"_s;
    // Without a Content-Type a body that is not JSON is no JSON list.
    QTest::newRow("no content type, not json")
        << QByteArray("untyped:" + many + "{\"id\": 1") << u"not a list"_s;
    // The text is valid JSON; the fault comes at position 300, after 300 records that could have
    // been stored.
    QTest::newRow("no object late") << QByteArray(many + "42]") << u"room record"_s;
  }
  void listRefusedAfterItsBodyStoresNothing()
  {
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    auto rig = RepoRig::withRoom(1, 1);
    auto rooms = rig->db().watchRooms();
    // The watch must have its first result before deliveries are counted, or that first result
    // would look like one caused by the refused list.
    QVERIFY(rig->waitUntil([&] { return rooms->ready(); }));
    const int before = db::detail::WatchProbe::deliveries(*rooms);
    // "untyped:" is a mark for this test and not part of the reply: its eight characters are cut
    // off, and the rest is sent without headers.
    if (body.startsWith("untyped:"))
      rig->server.reply("GET", u"/api/v1/rooms"_s, TestResponse{200, {}, body.mid(8)});
    else
      rig->server.reply("GET", u"/api/v1/rooms"_s, jsonText(body));
    // Stays empty when nothing is thrown. Since an empty text contains none of the expected parts,
    // a list that was wrongly accepted fails the check below.
    QString failure;
    try {
      await(rig->repo->refreshRooms());
    } catch (const ApiError& e) {
      failure = e.describe();
    }
    QVERIFY2(failure.contains(error), qPrintable(failure));
    await(rig->db().run([](db::DbConnection&) {})); // every result due is delivered
    QCOMPARE(db::detail::WatchProbe::deliveries(*rooms), before);
    const QList<db::Room> stored = await(rig->db().rooms().select());
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().id, kRoom);
    QVERIFY(await(rig->db().users().select()).isEmpty());
    // The next list is stored as usual.
    rig->server.reply("GET", u"/api/v1/rooms"_s, jsonText("[" + roomText(1) + "]"));
    // Shows that the refused list left no open transaction behind that would block the next write.
    await(rig->repo->refreshRooms());
    QCOMPARE(rig->room(kRoom)->call, kCall);
  }

  // A repository that goes between a list's body and its word (here in an interceptor, which
  // sees the response after the body went to the transaction, before the list's coroutine
  // goes on): the transaction ends at once without storing anything, and the database closes.
  void repositoryGoneWhileAListWaitsForItsWord()
  {
    auto rig = RepoRig::withRoom(1, 1);
    // Makes the list 301 rooms long, so a partly stored list would be easy to tell from the one
    // room that was there before.
    for (qint64 id = 100; id < 400; ++id)
      rig->world.addRoom({{"id", id}});
    bool released = false;
    // The hook drops the repository and waits for its worker in the same call, before the list's
    // coroutine can go on. A worker still waiting for that coroutine's word would not end in time,
    // and released would stay false.
    rig->api->addInterceptor(std::make_shared<ResponseHook>([&] {
      rig->repo.reset();
      released = db::detail::waitForAbandonedWorkers(2000);
    }));
    // The task is kept but not awaited, since the repository it belongs to is destroyed halfway.
    // The test waits for that moment instead.
    QCoro::Task<> refresh = rig->repo->refreshRooms();
    QVERIFY(rig->waitUntil([&] { return !rig->repo; }));
    QVERIFY(released);
    // The repository is gone, so the file is opened anew under the same name and folder. That room
    // 7 can be read shows that the file was left in order.
    db::AppDb file(u"account"_s, rig->dir.path());
    const QList<db::Room> stored = await(file.rooms().select());
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().id, kRoom);
  }

  // Records of a long list that the byte reader leaves (JSON columns, escaped names) wait for
  // the parsed list; a room listed twice ends as its last record says, as written one by one.
  void listMixingReadersAndRepeatingRooms()
  {
    RepoRig rig;
    // Writes a record by hand so that the test decides on each byte, such as escapes and repeated
    // keys. `rest` has to start with a comma when it is not empty.
    const auto record = [](const QByteArray& id, const QByteArray& name, const QByteArray& rest) {
      return "{\"id\": " + id + ", \"type\": \"group\", \"name\": \"" + name +
             "\", \"role\": \"member\", \"last_read_seq\": 0, \"last_seq\": 0" + rest + "}";
    };
    QByteArray body = "[";
    for (qint64 id = 1; id <= 300; ++id) {
      const QByteArray n = QByteArray::number(id);
      QByteArray rest;
      // Rooms 50, 100 and so on up to 300 get a JSON column, and rooms 70, 140, 210 and 280 an
      // escaped text. Simple and harder records therefore take turns throughout the list.
      if (id % 50 == 0)
        rest += ", \"call\": {\"id\": \"c" + n + "\", \"by\": 2}";
      if (id % 70 == 0)
        rest += ", \"description\": \"say \\\"hi\\\"\""; // an escaped text
      body += record(n, "Room " + n, rest) + ",";
    }
    // Room 20 again (naming its role twice: the last counts), and room 250 (read from its
    // bytes the first time) with a call.
    body += record("20", "Twenty again", ", \"role\": \"admin\"") + ",";
    // "z" stands before "a" to show that this later call is stored in the order it was sent, too.
    body += record("250", "Late", ", \"call\": {\"z\": 1, \"a\": 2}") + "]";
    rig.server.reply("GET", u"/api/v1/rooms"_s, jsonText(body));
    auto rooms = rig.db().watchRooms();
    QVERIFY(rig.waitUntil([&] { return rooms->ready(); }));
    await(rig.repo->refreshRooms());
    await(rig.db().run([](db::DbConnection&) {})); // every result due is delivered
    db::AppDb file(u"account"_s, rig.dir.path());  // another window: it decodes every row
    // Sorted by id, so that position i holds room i + 1: at(19) is room 20 and at(249) is room
    // 250.
    const QList<db::Room> read = await(file.rooms().select({{}, {}, u"\"id\""_s}));
    // The body holds 302 records, but rooms 20 and 250 come twice, which leaves 300 rows.
    QCOMPARE(read.size(), 300);
    QCOMPARE(rooms->value().size(), 300);
    // Compares whole rows, so a column that the watch fills in differently from a fresh read of
    // the file fails here, with the room's id in the message.
    for (qsizetype i = 0; i < read.size(); ++i)
      QVERIFY2(rooms->value().at(i) == read.at(i), qPrintable(QString::number(read.at(i).id)));
    QCOMPARE(read.at(19).name, u"Twenty again"_s);
    QCOMPARE(read.at(19).role, u"admin"_s);
    QCOMPARE(read.at(249).name, u"Late"_s);
    QCOMPARE(read.at(249).call, uR"({"z":1,"a":2})"_s);
    QCOMPARE(read.at(99).call, uR"({"id":"c100","by":2})"_s);
    QCOMPARE(read.at(139).description, u"say \"hi\""_s);
  }

  // After a room list, new rooms, rooms stored before (with what only this device keeps) or
  // some of each, the rooms watch delivers once, and what a fresh read of the file gives.
  void watchedRoomsAfterAList_data()
  {
    QTest::addColumn<int>("stored"); // rooms of the list stored before, a draft each
    QTest::addColumn<int>("listed");
    QTest::newRow("first list") << 0 << 300;
    QTest::newRow("short first list") << 0 << 5;
    QTest::newRow("some stored before") << 120 << 300;
    QTest::newRow("all stored before") << 300 << 300;
  }
  void watchedRoomsAfterAList()
  {
    QFETCH(int, stored);
    QFETCH(int, listed);
    RepoRig rig;
    // The remainders mix the kinds of rows: every third room is a direct chat with a peer, every
    // fourth has a later last message and every seventh is hidden. Room 84 is all of these at
    // once. With from 1 and to 0 nothing is added.
    const auto addRooms = [&](qint64 from, qint64 to) {
      for (qint64 id = from; id <= to; ++id) {
        rig.world.addRoom(
            {{"id", id},
             {"type", id % 3 ? "group" : "dm"},
             {"name", u"Room %1"_s.arg(id)},
             {"created_at", "2024-05-01T09:00:00Z"},
             {"last_message_at", id % 4 ? "2024-05-01T10:00:00Z" : "2024-05-02T08:30:00Z"}});
        if (id % 3 == 0)
          rig.world.patchRoom(id,
                              {{"peer_id", 10'000 + id}, {"peer_name", u"Person %1"_s.arg(id)}});
        if (id % 7 == 0)
          rig.world.patchRoom(id, {{"hidden_at", "2024-05-01T11:00:00Z"}});
        rig.world.addMessage(id, {{"body", u"Last of %1"_s.arg(id)}});
      }
    };
    addRooms(1, stored);
    // The first part of the rooms is stored by a list of its own and then given drafts, which the
    // second list does not carry and must not lose.
    if (stored > 0) {
      await(rig.repo->refreshRooms());
      for (qint64 id = 1; id <= stored; ++id)
        rig.patchRoom(id, db::RoomsCompanion{.draft = u"draft %1"_s.arg(id)});
    }
    addRooms(stored + 1, listed);
    auto rooms = rig.db().watchRooms();
    QVERIFY(rig.waitUntil([&] { return rooms->ready(); }));
    const int before = db::detail::WatchProbe::deliveries(*rooms);
    await(rig.repo->refreshRooms());
    await(rig.db().run([](db::DbConnection&) {})); // every result due is delivered
    // One more delivery, whatever the number of rooms: a watch told separately about new and
    // changed rows, or about slices of the list, would give more.
    QCOMPARE(db::detail::WatchProbe::deliveries(*rooms), before + 1);

    db::AppDb file(u"account"_s, rig.dir.path()); // another window: it decodes every row
    const QList<db::Room> read =
        await(file.rooms().select({u"\"hidden\" = 0 AND \"feed_only\" = 0"_s, {}, u"\"id\""_s}));
    // Whole division counts the hidden rooms: of 300 rooms, 300 / 7 = 42 are hidden and 258
    // remain; of 5 rooms none is.
    QCOMPARE(read.size(), listed - listed / 7);
    QCOMPARE(rooms->value().size(), read.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
      QCOMPARE(rooms->value().at(i).id, read.at(i).id);
      QVERIFY2(rooms->value().at(i) == read.at(i), qPrintable(QString::number(read.at(i).id)));
      // With 120 rooms stored before, rooms 1 to 120 keep their drafts and those from 121 on have
      // none.
      QCOMPARE(read.at(i).draft,
               read.at(i).id <= stored ? u"draft %1"_s.arg(read.at(i).id) : QString());
    }
  }

  void storedJsonKeepsTheServersOrder_data()
  {
    // Each name stands for one way by which a room or a message reaches the database. The test
    // picks its branch by this text, and a name that no branch knows would be taken for a message
    // frame.
    QTest::addColumn<QString>("source");
    for (const char* source : {"room list", "one room", "room of an operation", "history page",
                               "repair page", "new message frame", "updated message frame"})
      QTest::newRow(source) << QString::fromLatin1(source);
  }
  void storedJsonKeepsTheServersOrder()
  {
    QFETCH(QString, source);
    auto rig = RepoRig::withRoom(1, 1);
    RepoRig& r = *rig;
    std::optional<qint64> message; // the message whose columns are checked
    bool preview = false;          // whether the room's preview comes from that message
    if (source == u"room list") {
      r.server.reply("GET", u"/api/v1/rooms"_s, jsonText("[" + roomText(1) + "]"));
      await(r.repo->refreshRooms());
    } else if (source == u"one room") {
      r.server.reply("GET", u"/api/v1/rooms/7"_s, jsonText(roomText(1)));
      await(r.repo->refreshRoom(kRoom));
    } else if (source == u"room of an operation") {
      r.server.reply("POST", u"/api/v1/rooms/dm"_s, jsonText(roomText(1)));
      QCOMPARE(await(r.repo->openDirect(5)), kRoom);
    } else if (source == u"history page") {
      // With synced at 0 the room counts as not loaded, so opening it asks for the history; at 1
      // it would make no request.
      r.patchRoom(kRoom, db::RoomsCompanion{.syncedSeq = 0});
      r.server.reply("GET", u"/api/v1/rooms/7/messages"_s, jsonText("[" + messageText(1) + "]"));
      await(r.repo->openRoom(kRoom));
      message = 1;
    } else if (source == u"repair page") {
      // The server now has message 2 while the room is synced up to 1, so the resync finds a gap
      // and asks for the events.
      r.world.addSilentMessages(kRoom, 1);
      r.server.reply(
          "GET", u"/api/v1/rooms/7/events"_s,
          jsonText(R"([{"seq": 2, "type": "message.new", "data": )" + messageText(2) + "}]"));
      await(r.repo->resync());
      message = 2;
    } else {
      const bool isNew = source == u"new message frame";
      const quint64 before = r.repo->handledJobs();
      // The frame is put together as text, for the key order again. The new message has number 2,
      // while the update is event 2 about message 1, so a different row is checked.
      r.server.sendText(QString::fromUtf8(R"({"t": "evt", "room": 7, "seq": 2, "type": ")" +
                                          QByteArray(isNew ? "message.new" : "message.updated") +
                                          R"(", "data": )" + messageText(isNew ? 2 : 1) + "}"));
      QVERIFY(r.waitHandled(before + 1));
      message = isNew ? 2 : 1;
      preview = isNew;
    }
    if (message) {
      const db::Message m = *await(r.db().message(kRoom, *message));
      QCOMPARE(m.meta, kMeta);
      QCOMPARE(m.attachments, kAttachments);
      QCOMPARE(m.reactions, kReactions);
      // Just the new message becomes the room's last one; an update of message 1 is not expected
      // to fill the preview.
      if (preview)
        QCOMPARE(r.room(kRoom)->preview, kMeta);
    } else {
      // No message was chosen, so the source was a room record, and its own JSON columns are
      // checked together with the preview from its last message.
      const db::Room room = *r.room(kRoom);
      QCOMPARE(room.secret, kSecret);
      QCOMPARE(room.call, kCall);
      QCOMPARE(room.preview, kMeta);
    }
  }

  void resyncRepairsWhatIsBehind()
  {
    auto rig = std::make_unique<RepoRig>();
    for (qint64 id : {1, 2, 3, 4})
      rig->world.addRoom({{"id", id}});
    // The direct chat is there for the end of the test: without one, no presence request would be
    // made, as presence() shows.
    rig->world.addRoom({{"id", 5}, {"type", "dm"}, {"peer_id", 50}});
    for (qint64 id : {1, 2, 3, 4})
      rig->world.addSilentMessages(id, 9);
    QVERIFY(rig->startOnline()); // every room at synced 0: nothing repaired
    QCOMPARE(rig->count("GET", u"/rooms/1/events"_s), 0);
    rig->patchRoom(1, db::RoomsCompanion{.syncedSeq = 5}); // behind: repaired
    rig->patchRoom(3, db::RoomsCompanion{.syncedSeq = 9}); // in step: skipped
    rig->patchRoom(4, db::RoomsCompanion{.syncedSeq = 2}); // its repair fails
    rig->server.reply("GET", u"/api/v1/rooms/4/events"_s,
                      TestResponse::error(500, u"oops"_s, u"broken"_s));
    // Taken before the resync, so that the check at the end counts just the request this resync
    // makes.
    const int online = rig->count("POST", u"/users/online"_s);
    // The failing repair of room 4 has to log this warning; QtTest also fails the test when an
    // announced message does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"room repair failed"_s));
    await(rig->repo->resync());
    const QList<TestRequest> pages = rig->server.requestsTo("GET", u"/api/v1/rooms/1/events"_s);
    QCOMPARE(pages.size(), 1);
    // The request continues from what the room already has: synced at 5 with 9 on the server gives
    // messages 6 to 9.
    QCOMPARE(pages.first().query.queryItemValue("after"), u"5"_s);
    QCOMPARE(rig->seqs(1), (QList<qint64>{6, 7, 8, 9}));
    QCOMPARE(rig->room(1)->syncedSeq, 9);
    // Room 2 is at 0 with nine messages on the server and is still left alone: 0 means not loaded,
    // not behind.
    QCOMPARE(rig->count("GET", u"/rooms/2/events"_s), 0);
    QCOMPARE(rig->count("GET", u"/rooms/3/events"_s), 0);
    QCOMPARE(rig->count("GET", u"/rooms/4/events"_s), 1);
    // A failed repair must not move the number, or messages 3 to 9 would count as received and the
    // gap would not be noticed again.
    QCOMPARE(rig->room(4)->syncedSeq, 2);
    QCOMPARE(rig->count("POST", u"/users/online"_s), online + 1); // presence went on
  }

  // The counts fit pages of 200 events. 199 events end with one short page, 200 fill a page and
  // need a second request to see the end, and 450 take 200 + 200 + 50. With 500 the third page is
  // still fetched, but the room is then loaded afresh instead of being filled up.
  void repairPages_data()
  {
    QTest::addColumn<int>("replayed");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("reloaded");
    QTest::newRow("199") << 199 << 1 << false;
    QTest::newRow("200") << 200 << 2 << false;
    QTest::newRow("450") << 450 << 3 << false;
    QTest::newRow("500") << 500 << 3 << true;
    QTest::newRow("600") << 600 << 3 << true;
  }
  void repairPages()
  {
    QFETCH(int, replayed);
    QFETCH(int, pages);
    QFETCH(bool, reloaded);
    auto rig = RepoRig::withRoom(1, 1);
    storeMessages(*rig, 1, 1);
    // Messages 2 to `replayed` arrive without a frame, and the pushed one is the last of the
    // missing events. For 199 that is 198 silent ones plus message 200.
    rig->world.addSilentMessages(kRoom, replayed - 1);
    const quint64 before = rig->repo->handledJobs();
    rig->world.pushMessage(kRoom); // event `replayed` + 1 finds the gap
    QVERIFY(rig->waitHandled(before + 1, 20'000));
    QCOMPARE(rig->count("GET", u"/rooms/7/events"_s), pages);
    const qint64 last = replayed + 1;
    QCOMPARE(rig->room(kRoom)->syncedSeq, last);
    QCOMPARE(rig->count("GET", u"/rooms/7"_s), 1); // the final refresh, or the reload's look
    const QList<qint64> seqs = rig->seqs(kRoom);
    if (reloaded) {
      // Server messages dropped, the latest 50 stored; no history request besides.
      QCOMPARE(rig->count("GET", u"/rooms/7/messages"_s), 1);
      QCOMPARE(seqs.size(), 50);
      // Fifty messages ending at `last`: for 500 replayed events that is 452 to 501. Message 1,
      // stored at the start, has to be gone.
      QCOMPARE(seqs.first(), last - 49);
      QCOMPARE(seqs.last(), last);
    } else {
      QCOMPARE(rig->count("GET", u"/rooms/7/messages"_s), 0);
      // Message 1 was stored at the start and the repair adds the rest, so there is one row for
      // each number up to `last`.
      QCOMPARE(seqs.size(), int(last));
    }
  }

  void repairSkipsOtherEvents()
  {
    // Messages 1 and 2 are synced but not stored as rows. Events 3 and 4 are no messages, so the
    // repair must store message 5 alone and still move synced past all three to 5.
    auto rig = RepoRig::withRoom(2, 2);
    rig->world.addEvent(kRoom, u"member.joined"_s, {{"user_id", 3}});
    rig->world.addEvent(kRoom, u"room.updated"_s, {});
    const quint64 before = rig->repo->handledJobs();
    rig->world.pushMessage(kRoom);
    QVERIFY(rig->waitHandled(before + 1));
    QCOMPARE(rig->seqs(kRoom), QList<qint64>{5});
    QCOMPARE(rig->room(kRoom)->syncedSeq, 5);
  }

  void emptyRepairOnlyRefreshes()
  {
    auto rig = RepoRig::withRoom(2, 2);
    // The server reports no events although the room is behind. Synced must stay at 2 and the
    // pushed message 4 must not be stored, since storing it would hide the missing message 3.
    rig->server.reply("GET", u"/api/v1/rooms/7/events"_s, TestResponse::json(200, QJsonArray{}));
    rig->world.addSilentMessages(kRoom, 1);
    const quint64 before = rig->repo->handledJobs();
    rig->world.pushMessage(kRoom);
    QVERIFY(rig->waitHandled(before + 1));
    QCOMPARE(rig->room(kRoom)->syncedSeq, 2);
    QCOMPARE(rig->seqs(kRoom), QList<qint64>{});
    QCOMPARE(rig->count("GET", u"/rooms/7"_s), 1);
  }

  // Pages hold 50 messages of a room with 80. From 61 the page is 11 to 60, full, so there may be
  // more. From 31 just 30 are left, a short page and thus the end. From 51 exactly 50 are left:
  // the page is full, so the answer is "more" although message 1 has been reached.
  void olderPages_data()
  {
    QTest::addColumn<int>("storedFrom"); // 0: nothing stored
    QTest::addColumn<bool>("requested");
    QTest::addColumn<bool>("more");
    // Without a stored message there is no number to ask before, so no request is made and the
    // answer is false.
    QTest::newRow("nothing stored") << 0 << false << false;
    QTest::newRow("from the first") << 1 << false << false;
    QTest::newRow("full page") << 61 << true << true;
    QTest::newRow("short page") << 31 << true << false;
    QTest::newRow("exactly 50 left") << 51 << true << true;
  }
  void olderPages()
  {
    QFETCH(int, storedFrom);
    QFETCH(bool, requested);
    QFETCH(bool, more);
    auto rig = RepoRig::withRoom(80, 80);
    if (storedFrom > 0)
      storeMessages(*rig, storedFrom, 80);
    QCOMPARE(await(rig->repo->loadOlder(kRoom)), more);
    QCOMPARE(rig->count("GET", u"/rooms/7/messages"_s), requested ? 1 : 0);
    if (requested) {
      QCOMPARE(rig->server.requestsTo("GET", u"/api/v1/rooms/7/messages"_s)
                   .first()
                   .query.queryItemValue("before"),
               QString::number(storedFrom));
      // The oldest row is 50 below the old one but not below 1: 61 gives 11, while 51 and 31 both
      // give 1.
      QCOMPARE(rig->seqs(kRoom).first(), std::max(1, storedFrom - 50));
      // Older pages fill in the past; moving the synced number would touch what the gap check
      // relies on.
      QCOMPARE(rig->room(kRoom)->syncedSeq, 80);
    }
  }

  void aroundOnlyWhenMissing()
  {
    auto rig = RepoRig::withRoom(100, 100);
    storeMessages(*rig, 90, 100);
    // Message 95 is among the stored 90 to 100, so no request is needed. Message 40 is missing and
    // is fetched with its surroundings.
    await(rig->repo->loadAround(kRoom, 95));
    QCOMPARE(rig->count("GET", u"/rooms/7/messages"_s), 0);
    await(rig->repo->loadAround(kRoom, 40));
    const QList<TestRequest> sent = rig->server.requestsTo("GET", u"/api/v1/rooms/7/messages"_s);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().query.queryItemValue("around"), u"40"_s);
    QCOMPARE(sent.first().query.queryItemValue("limit"), u"50"_s);
    QVERIFY(rig->seqs(kRoom).contains(40));
    // The loaded part is an island, with a gap between it and 90. The synced number still speaks
    // for the newest end of the room and must not change.
    QCOMPARE(rig->room(kRoom)->syncedSeq, 100);
  }

  void openingRooms_data()
  {
    QTest::addColumn<qint64>("synced");
    QTest::addColumn<qint64>("unread");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("reads");
    // The rows keep the two requests apart: synced at 0 leads to a load, and an unread count or
    // the user's own mark leads to a read request. Neither one brings the other with it.
    QTest::newRow("synced, read") << qint64(60) << qint64(0) << false << false << false;
    QTest::newRow("synced, unread") << qint64(60) << qint64(2) << false << false << true;
    QTest::newRow("synced, marked") << qint64(60) << qint64(0) << true << false << true;
    QTest::newRow("never loaded") << qint64(0) << qint64(0) << false << true << false;
  }
  void openingRooms()
  {
    QFETCH(qint64, synced);
    QFETCH(qint64, unread);
    QFETCH(bool, marked);
    QFETCH(bool, loads);
    QFETCH(bool, reads);
    auto rig = RepoRig::withRoom(60, synced);
    // Messages 58 and 59 lie within the latest 50 (11 to 60), so both are stored by the load and
    // can receive their star.
    rig->world.setStarred(kRoom, {58, 59});
    rig->patchRoom(kRoom, db::RoomsCompanion{.unread = unread, .markedUnread = marked});
    await(rig->repo->openRoom(kRoom));
    QCOMPARE(rig->repo->openRoomId(), kRoom);
    QCOMPARE(rig->count("GET", u"/rooms/7/messages"_s), loads ? 1 : 0);
    QCOMPARE(rig->count("POST", u"/rooms/7/read"_s), reads ? 1 : 0);
    if (reads) {
      // The read mark goes up to the room's last message, 60, not to the number of unread ones.
      QCOMPARE(rig->server.requestsTo("POST", u"/api/v1/rooms/7/read"_s).first().jsonObject(),
               (QJsonObject{{"seq", 60}}));
      QCOMPARE(rig->room(kRoom)->unread, 0);
      QVERIFY(!rig->room(kRoom)->markedUnread);
    }
    if (loads) {
      QCOMPARE(rig->room(kRoom)->syncedSeq, 60);
      QCOMPARE(rig->seqs(kRoom).size(), 50);
      QCOMPARE(rig->server.requestsTo("GET", u"/api/v1/rooms/7/messages"_s)
                   .first()
                   .query.queryItemValue("limit"),
               u"50"_s);
      // Stars come afterwards, without holding the room back.
      QVERIFY(rig->waitUntil([&] {
        int starred = 0;
        for (const db::Message& m : rig->messages(kRoom))
          starred += m.starred;
        return starred == 2;
      }));
      QCOMPARE(rig->server.requestsTo("GET", u"/api/v1/rooms/7/starred"_s)
                   .first()
                   .query.queryItemValue("seqs"),
               u"1"_s);
    }
  }

  void firstLoadWaitsForQueuedFrames()
  {
    auto rig = RepoRig::withRoom(10, 0);
    // The room list is held back for 800 ms, which keeps the job of the frame below busy long
    // enough for the room to be opened meanwhile.
    rig->server.once("GET", "/api/v1/rooms", [&](const TestRequest&) {
      return TestResponse::json(200, QJsonArray{rig->world.roomRecord(kRoom)}).withDelay(800);
    });
    rig->server.sendFrame({{"t", "uevt"}, {"type", "rooms.changed"}, {"data", QJsonObject{}}});
    QVERIFY(rig->server.waitForRequest("GET", u"/api/v1/rooms"_s));
    // Waits for the second list request, the one caused by the frame, so that the slow job is
    // surely under way before the room is opened.
    QVERIFY(rig->waitUntil([&] { return rig->count("GET", u"/rooms"_s) == 2; }));
    // The opening runs alongside instead of being awaited, because the test has to look at the
    // state while it is still waiting.
    auto open = track(rig->repo->openRoom(kRoom));
    QVERIFY(rig->waitUntil([&] { return rig->repo->queuedFrames() == 1; }));
    // The history must not be asked for while the earlier frame is still being worked on; exactly
    // one request follows once that is done.
    QCOMPARE(rig->count("GET", u"/rooms/7/messages"_s), 0);
    QVERIFY(rig->waitUntil([&] { return open->done; }));
    QVERIFY(!open->error);
    QCOMPARE(rig->count("GET", u"/rooms/7/messages"_s), 1);
    // Frames after the load wait for it and find the room in step.
    const quint64 before = rig->repo->handledJobs();
    rig->world.pushMessage(kRoom);
    QVERIFY(rig->waitHandled(before + 1));
    // The load brought the room to 10, so message 11 is simply the next one and no repair is
    // needed.
    QCOMPARE(rig->room(kRoom)->syncedSeq, 11);
  }

  void roomLoadedEmptyStoresWhatArrives()
  {
    // A room without messages keeps synced_seq 0 when loaded; its first message must still
    // be stored, and it then counts as loaded.
    auto rig = RepoRig::withRoom(0, 0);
    await(rig->repo->openRoom(kRoom));
    QCOMPARE(rig->count("GET", u"/rooms/7/messages"_s), 1);
    // Zero alone does not tell a room loaded empty from one not loaded, so the repository has to
    // remember the difference for this test to pass.
    QCOMPARE(rig->room(kRoom)->syncedSeq, 0);
    const quint64 before = rig->repo->handledJobs();
    rig->world.pushMessage(kRoom, {{"body", "first"}});
    QVERIFY(rig->waitHandled(before + 1));
    QCOMPARE(rig->seqs(kRoom), QList<qint64>{1});
    QCOMPARE(rig->room(kRoom)->syncedSeq, 1);
    rig->repo->closeRoom(kRoom);
    await(rig->repo->openRoom(kRoom));
    // Still the one request from the start: with synced at 1 the second opening finds the room
    // loaded.
    QCOMPARE(rig->count("GET", u"/rooms/7/messages"_s), 1);
  }

  void roomLoadedEmptyCatchesUpAfterReconnecting_data()
  {
    QTest::addColumn<bool>("open");
    QTest::newRow("open: loaded again") << true;
    QTest::newRow("closed: loads when opened") << false;
  }

  void roomLoadedEmptyCatchesUpAfterReconnecting()
  {
    QFETCH(bool, open);
    auto rig = RepoRig::withRoom(0, 0);
    await(rig->repo->openRoom(kRoom));
    if (!open)
      rig->repo->closeRoom(kRoom);
    rig->world.addSilentMessages(kRoom, 2); // sent while the connection was down
    const quint64 before = rig->repo->handledJobs();
    // The frame stands for a new connection. What was known about the empty room before it may be
    // out of date by then.
    rig->server.sendFrame({{"t", "ready"}});
    QVERIFY(rig->waitHandled(before + 1));
    // An open room is loaded a second time at once; a closed one is left until it is opened, so
    // the count stays at 1.
    QCOMPARE(rig->count("GET", u"/rooms/7/messages"_s), open ? 2 : 1);
    QCOMPARE(rig->seqs(kRoom), open ? (QList<qint64>{1, 2}) : QList<qint64>{});
    QCOMPARE(rig->room(kRoom)->syncedSeq, open ? 2 : 0);
    // Not stored as loaded any more: a message now only moves the room's counters.
    rig->world.pushMessage(kRoom, {{"body", "third"}});
    QVERIFY(rig->waitHandled(before + 2));
    // The open room stores the third message after the two it loaded. In the closed room a lone
    // message 3 would hide the gap before it, so nothing is stored.
    QCOMPARE(rig->seqs(kRoom).size(), open ? 3 : 0);
    if (!open) {
      await(rig->repo->openRoom(kRoom));
      // Opening the closed room now loads all three messages, which shows that it no longer
      // counted as loaded.
      QCOMPARE(rig->seqs(kRoom), (QList<qint64>{1, 2, 3}));
      QCOMPARE(rig->room(kRoom)->syncedSeq, 3);
    }
  }

  void visibility()
  {
    auto rig = RepoRig::withRoom(5, 5);
    rig->patchRoom(kRoom, db::RoomsCompanion{.unread = 2});
    await(rig->repo->setVisible(true)); // no room open, and no change anyway
    rig->repo->closeRoom(kRoom);
    await(rig->repo->openRoom(kRoom));
    // Opening a room with unread messages while visible sends one read request. The counts below
    // show what adds a second.
    QCOMPARE(rig->count("POST", u"/rooms/7/read"_s), 1);
    rig->patchRoom(kRoom, db::RoomsCompanion{.unread = 3});
    // Already visible, so this is no change and sends nothing, although there are unread messages.
    // Hiding sends nothing either.
    await(rig->repo->setVisible(true));
    await(rig->repo->setVisible(false));
    QCOMPARE(rig->count("POST", u"/rooms/7/read"_s), 1);
    // The step from hidden to visible reads the open room, and repeating it does nothing more: the
    // count goes from 1 to 2, not to 3.
    await(rig->repo->setVisible(true));
    await(rig->repo->setVisible(true));
    QCOMPARE(rig->count("POST", u"/rooms/7/read"_s), 2);
    // Closing a room that is not the open one changes nothing, so a late close from an earlier
    // view cannot close the current room.
    rig->repo->closeRoom(99);
    QCOMPARE(rig->repo->openRoomId(), kRoom);
    rig->repo->closeRoom(kRoom);
    QVERIFY(!rig->repo->openRoomId());
  }

  void previewIsNotStored()
  {
    auto rig = RepoRig::withRoom(70, 0);
    const QList<db::Message> preview = await(rig->repo->previewMessages(kRoom));
    // Without a limit the preview gives the latest 60 of the 70 messages, 11 to 70, oldest first.
    // None of them may reach the database, which the last check confirms.
    QCOMPARE(preview.size(), 60);
    QCOMPARE(preview.last().seq, 70);
    QCOMPARE(preview.first().meta, u""_s);
    QCOMPARE(await(rig->repo->previewMessages(kRoom, 12)).size(), 12);
    QCOMPARE(rig->seqs(kRoom), QList<qint64>{});
  }

  void savedRoomAndClearing()
  {
    auto rig = RepoRig::withRoom(3, 3);
    rig->world.addRoom({{"id", 1}, {"type", "saved"}, {"name", "Saved Messages"}});
    rig->world.setSavedRoom(1);
    // The answer is the room's id, and the room's row must be stored by then so that it can be
    // shown.
    QCOMPARE(await(rig->repo->savedRoom()), 1);
    QCOMPARE(rig->room(1)->type, u"saved"_s);
    storeMessages(*rig, 1, 3);
    await(rig->repo->clearCache());
    QCOMPARE(rig->seqs(kRoom), QList<qint64>{});
    // Synced has to go back to 0 together with the messages; left at 3, opening the room would
    // find it loaded and show nothing. The room rows themselves stay.
    QCOMPARE(rig->room(kRoom)->syncedSeq, 0);
    QVERIFY(rig->room(1));
  }

  void readMarks()
  {
    auto rig = RepoRig::withRoom(5, 5);
    rig->patchRoom(kRoom, db::RoomsCompanion{.unread = 4, .mentions = 1, .markedUnread = true});
    // Offline: the room shows read all the same, and nothing is raised.
    rig->server.once("POST", "/api/v1/rooms/7/read",
                     TestResponse::error(503, u"unavailable"_s, u"down"_s));
    // The server refuses with 503, yet the call returns normally and all the counters are cleared
    // on this device.
    await(rig->repo->markRead(kRoom, 5));
    const db::Room read = *rig->room(kRoom);
    QCOMPARE(read.lastReadSeq, 5);
    QCOMPARE(read.unread, 0);
    QCOMPARE(read.mentions, 0);
    QVERIFY(!read.markedUnread);

    rig->server.once("POST", "/api/v1/rooms/7/unread",
                     TestResponse::error(503, u"unavailable"_s, u"down"_s));
    // When the server cannot take the mark, the local flag keeps it. The second call succeeds, so
    // the flag goes and the server's unread count of 1 takes its place.
    await(rig->repo->markUnread(kRoom));
    QVERIFY(rig->room(kRoom)->markedUnread);

    await(rig->repo->markUnread(kRoom));
    QVERIFY(!rig->room(kRoom)->markedUnread); // the server's counters carry it now
    QCOMPARE(rig->room(kRoom)->unread, 1);
    QCOMPARE(rig->count("POST", u"/rooms/7/unread"_s), 2);

    await(rig->repo->saveDraft(kRoom, u"later"_s));
    QCOMPARE(rig->room(kRoom)->draft, u"later"_s);

    // A draft typed at run time is shared with the composer: saving it gives back only the
    // references it took, so the composer's copy stays whole and its own.
    const QString typed = u"typed at run time "_s.repeated(4);
    await(rig->repo->saveDraft(kRoom, typed));
    QCOMPARE(rig->room(kRoom)->draft, typed);
    // True just while no other QString shares the text's buffer: a reference kept after saving
    // would make this fail, and one given back too often would damage the composer's copy.
    QVERIFY(typed.isDetached());
  }

  // The bodies hold just the settings that were set; the others stay out, so that the server does
  // not change them.
  void roomPrefs_data()
  {
    QTest::addColumn<RoomPrefs>("prefs");
    QTest::addColumn<QJsonObject>("body");
    const QDateTime until(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);
    QTest::newRow("favorite only")
        << RoomPrefs{.favorite = true} << QJsonObject{{"favorite", true}};
    // Clearing wins over a time given along with it: the server gets the start of 1970, a time
    // long past, and the row gets no mute time at all.
    QTest::newRow("clear mute") << RoomPrefs{.muteUntil = until, .clearMute = true}
                                << QJsonObject{{"mute_until", "1970-01-01T00:00:00.000Z"}};
    QTest::newRow("mute and level")
        << RoomPrefs{.notifyLevel = u"mentions"_s, .muteUntil = until}
        << QJsonObject{{"notify_level", "mentions"}, {"mute_until", "2024-06-01T12:00:00.000Z"}};
    // An archived value of false is set and has to be sent; just an empty optional stays out.
    QTest::newRow("archive") << RoomPrefs{.archived = false} << QJsonObject{{"archived", false}};
  }
  void roomPrefs()
  {
    QFETCH(RoomPrefs, prefs);
    QFETCH(QJsonObject, body);
    auto rig = RepoRig::withRoom(1, 1);
    // The row starts out muted, so that "cleared", "replaced" and "left alone" give three
    // different results below.
    rig->patchRoom(
        kRoom, db::RoomsCompanion{.muteUntil = QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC)});
    await(rig->repo->setPrefs(kRoom, prefs));
    QCOMPARE(rig->server.requestsTo("PATCH", u"/api/v1/rooms/7/prefs"_s).last().jsonObject(), body);
    const db::Room room = *rig->room(kRoom);
    // The optional is tested for being set, not for its value, so a false setting would be
    // compared as well.
    if (prefs.favorite)
      QCOMPARE(room.favorite, *prefs.favorite);
    // The same order as in the request: clearing comes first, then a new time, and with neither
    // the old time must still be there.
    if (prefs.clearMute)
      QVERIFY(!room.muteUntil);
    else if (prefs.muteUntil)
      QCOMPARE(*room.muteUntil, *prefs.muteUntil);
    else
      QVERIFY(room.muteUntil);
    if (prefs.notifyLevel)
      QCOMPARE(room.notifyLevel, *prefs.notifyLevel);
  }

  void prefsFailureRestoresTheRow_data()
  {
    QTest::addColumn<RoomPrefs>("prefs");
    QTest::addColumn<int>("status");
    QTest::newRow("archive refused") << RoomPrefs{.archived = true} << 403;
    // Changes two columns in one go, and both have to come back.
    QTest::newRow("unmute refused") << RoomPrefs{.notifyLevel = u"all"_s, .clearMute = true} << 403;
    QTest::newRow("mute, server down") << RoomPrefs{.notifyLevel = u"none"_s} << 500;
  }
  void prefsFailureRestoresTheRow()
  {
    QFETCH(RoomPrefs, prefs);
    QFETCH(int, status);
    auto rig = RepoRig::withRoom(1, 1);
    const QDateTime until(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC);
    // Both values differ from what the rows ask for, so a column that was not put back would show.
    rig->patchRoom(kRoom, db::RoomsCompanion{.notifyLevel = u"mentions"_s, .muteUntil = until});
    rig->server.once("PATCH", "/api/v1/rooms/7/prefs",
                     TestResponse::error(status, u"refused"_s, u"no"_s));
    // Stays 0 when the call does not throw, which then fails the comparison with the status.
    // Unlike a read mark, a refused setting must reach the caller.
    int failedWith = 0;
    try {
      await(rig->repo->setPrefs(kRoom, prefs));
    } catch (const ApiError& e) {
      failedWith = e.status();
    }
    QCOMPARE(failedWith, status);
    // The row holds what it held before the change.
    const db::Room room = *rig->room(kRoom);
    QCOMPARE(room.archived, false);
    QCOMPARE(room.notifyLevel, u"mentions"_s);
    QCOMPARE(room.muteUntil, std::optional<QDateTime>(until));
  }

  void prefsChangeSeenBeforeTheServerAnswers()
  {
    auto rig = RepoRig::withRoom(1, 1);
    TestResponse slow = TestResponse::json(200, QJsonObject{});
    // The reply takes 300 ms and the wait below ends after 250, so the new level can be seen in
    // time just if it is written before the answer arrives.
    slow.delayMs = 300;
    rig->server.once("PATCH", "/api/v1/rooms/7/prefs", slow);
    auto task = rig->repo->setPrefs(kRoom, RoomPrefs{.notifyLevel = u"none"_s});
    QVERIFY(QTest::qWaitFor([&] { return rig->room(kRoom)->notifyLevel == u"none"_s; }, 250));
    await(std::move(task));
    QCOMPARE(rig->room(kRoom)->notifyLevel, u"none"_s);
  }

  // A room list (or one room) asked for before the user pinned, archived or muted a room
  // carries the settings from before: storing it keeps the change. One asked for after the
  // change is the server's word and is stored as it comes.
  void prefsChangeOutlivesAnOlderList_data()
  {
    QTest::addColumn<bool>("wholeList");
    QTest::addColumn<bool>("askedBefore");
    QTest::addColumn<bool>("archived");
    QTest::newRow("list asked before: kept") << true << true << true;
    QTest::newRow("room asked before: kept") << false << true << true;
    QTest::newRow("list asked after: the server's") << true << false << false;
    QTest::newRow("room asked after: the server's") << false << false << false;
  }
  void prefsChangeOutlivesAnOlderList()
  {
    QFETCH(bool, wholeList);
    QFETCH(bool, askedBefore);
    QFETCH(bool, archived);
    auto rig = RepoRig::withRoom(1, 1);
    // Taken before the change, so it plays the outdated answer in every row, even where the
    // request is sent afterwards.
    const QJsonObject before = rig->world.roomRecord(kRoom); // not archived
    bool released = !askedBefore;
    const TestResponse stale =
        wholeList ? TestResponse::json(200, QJsonArray{before}) : TestResponse::json(200, before);
    const QString path = wholeList ? u"/api/v1/rooms"_s : u"/api/v1/rooms/7"_s;
    // The reply is held back until `released` is true. When the request comes after the change,
    // the flag is true from the start and nothing is held.
    rig->server.once("GET", path, stale.heldUntil([&released] { return released; }));
    // The task is created at one of two moments, before or after the change, hence the optional.
    std::optional<QCoro::Task<>> refresh;
    if (askedBefore) {
      refresh = wholeList ? rig->repo->refreshRooms() : rig->repo->refreshRoom(kRoom);
      // The request must have reached the server before the setting changes, or the order under
      // test would be left to chance.
      QVERIFY(rig->waitUntil([&] { return !rig->server.requestsTo("GET", path).isEmpty(); }));
    }
    await(rig->repo->setPrefs(kRoom, RoomPrefs{.archived = true}));
    QVERIFY(rig->room(kRoom)->archived);
    if (!askedBefore)
      refresh = wholeList ? rig->repo->refreshRooms() : rig->repo->refreshRoom(kRoom);
    released = true;
    await(std::move(*refresh));
    // The answer says "not archived" in all four rows. Just the time of asking decides: asked
    // before, the user's change stays; asked after, the server's value replaces it.
    QCOMPARE(rig->room(kRoom)->archived, archived);
    // Later lists are the server's word again.
    rig->server.once("GET", u"/api/v1/rooms"_s, TestResponse::json(200, QJsonArray{before}));
    await(rig->repo->refreshRooms());
    QVERIFY(!rig->room(kRoom)->archived);
  }

  // The limit is 3000 ms, and reaching it exactly is enough for a second frame.
  void typingThrottle_data()
  {
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("frames");
    QTest::newRow("2.9 s") << 2900 << 1;
    QTest::newRow("3.0 s") << 3000 << 2;
  }
  void typingThrottle()
  {
    QFETCH(int, gapMs);
    QFETCH(int, frames);
    auto rig = RepoRig::withRoom(0, 0);
    rig->repo->sendTyping(kRoom);
    // Moves the rig's clock, so the test does not really wait for three seconds.
    rig->clock.advance(gapMs);
    // After 3.0 s this frame for room 8 uses up the turn, and the one for room 7 right behind it
    // is held back: 2 frames in total. A throttle per room would send 3.
    rig->repo->sendTyping(8); // one throttle for every room
    rig->repo->sendTyping(kRoom);
    QVERIFY(rig->waitUntil([&] { return typingFrames(rig->server) == frames; }));
    rig->repo->realtime().resume(); // a ping: once it is answered, every earlier frame is in
    QVERIFY(rig->waitUntil(
        [&] { return rig->server.receivedFrames().last().contains(u"\"ping\""_s); }));
    // Counted again after the ping, because the first wait ends as soon as the number is reached
    // and would miss a frame too many.
    QCOMPARE(typingFrames(rig->server), frames);
  }

  void presence()
  {
    auto rig = std::make_unique<RepoRig>();
    rig->world.addRoom({{"id", 1}});
    QVERIFY(rig->startOnline());
    QCOMPARE(rig->count("POST", u"/users/online"_s), 0); // no direct chats: nothing asked

    // Rooms 2 and 4 have the same peer, so the request must name user 5 once: the ids are 5 and 6.
    rig->world.addRoom({{"id", 2}, {"type", "dm"}, {"peer_id", 5}});
    rig->world.addRoom({{"id", 3}, {"type", "dm"}, {"peer_id", 6}});
    rig->world.addRoom({{"id", 4}, {"type", "dm"}, {"peer_id", 5}});
    rig->world.setOnline(6, true);
    await(rig->repo->refreshRooms());
    // User 5 is stored as online while the server knows just 6 to be. The refresh has to clear the
    // old flag as well as set the new one.
    await(rig->db().setOnline({5}, true));
    await(rig->repo->refreshOnline());
    QCOMPARE(rig->server.requestsTo("POST", u"/api/v1/users/online"_s).last().jsonObject(),
             (QJsonObject{{"ids", QJsonArray{5, 6}}}));
    QCOMPARE(rig->repo->onlineUsers(), QSet<qint64>{6});
    QVERIFY(!rig->user(5)->online);
    QVERIFY(rig->user(6)->online);
    // The same ids must also be sent over the socket, so that later changes of these users are
    // reported.
    QVERIFY(rig->server.waitForFrame([](const QJsonObject& f) {
      return f["t"] == "presence.watch" && f["ids"] == QJsonArray{5, 6};
    }));

    // Offline: nothing changes and no watch is asked for.
    rig->server.once("POST", "/api/v1/users/online",
                     TestResponse::error(503, u"unavailable"_s, u"down"_s));
    // The server would now name user 5 as well, but the request fails; the set must stay as it was
    // and not become empty.
    rig->world.setOnline(5, true);
    await(rig->repo->refreshOnline());
    QCOMPARE(rig->repo->onlineUsers(), QSet<qint64>{6});
  }
};

// No window is needed, just the event loop of a QCoreApplication for the network and the timers.
// The .moc include belongs here because the test class is defined in this source file.
QTEST_GUILESS_MAIN(TestSync)
#include "tst_sync.moc"
