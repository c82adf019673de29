// The one-request operations of the repository and of the API classes beside it (account,
// users, rooms, members, invites, messages of a room, locks, calls, phone and server settings)
// against the loopback server: what goes on the wire, and what the cache keeps.

#include "account/session.h"
#include "await.h"
#include "base/ordered_json.h"
#include "chat/api/account_api.h"
#include "chat/api/admin_api.h"
#include "chat/api/calls_api.h"
#include "chat/api/members_api.h"
#include "chat/api/messages_api.h"
#include "chat/api/rooms_api.h"
#include "chat/api/users_api.h"
#include "chat/record_mapping.h"
#include "net/api_error.h"
#include "outcome.h"
#include "repo_fixture.h"
#include "store/db_internal.h"
#include "support/worlds/upload_world.h"

#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

using Op = std::function<QCoro::Task<>(ChatRepository&)>;
// These types are columns of the tables below, so the meta-type system must know them before
// addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(quorel::test::TestResponse)

namespace {

// The expected paths write this id as a literal 7, so the two have to change together.
constexpr qint64 kRoom = 7;
// The rig is signed in as this user, which is what makes openDirect(kMe) a chat with oneself.
constexpr qint64 kMe = 1;

/// One operation's request: the reply it gets and what must arrive.
struct Wire
{
  // Rows fill these fields by position, so their order is part of how the table is written. The
  // defaults let a row stop after the last field it needs.
  QByteArray method;
  QString path;           // after /api/v1, decoded
  QByteArray body = {};   // compact JSON, member order counts; empty: no body at all
  QStringList query = {}; // decoded "key=value", in order
  // A row that needs a later field writes {} here, which makes a null value and not this default;
  // the test turns null into an empty object before replying.
  QJsonValue reply = QJsonObject();
  // Example: the id "d 1/2" decodes to a path with an extra slash, which would not match as a
  // plain path, so that row gives "/auth/sessions/<id>" to register the reply under.
  QString route = {}; // the route's pattern when the path holds an encoded segment
};

// The cells are streamed in the same order as the addColumn calls in addOperationRows; the two
// lists must be changed together. Without a route of its own, a row's path serves as the route.
void row(const char* name, Op op, const Wire& w)
{
  QTest::newRow(name) << op << w.method << w.path << w.body << w.query << w.reply
                      << (w.route.isEmpty() ? w.path : w.route);
}

// The name is "Made" whatever the caller asked for, so a test that finds it in the cache knows the
// row came from the reply and not from the request.
QJsonObject roomReply(qint64 id, const QString& type = u"group"_s)
{
  return {{"id", id},        {"type", type},  {"name", "Made"},
          {"role", "owner"}, {"last_seq", 0}, {"last_read_seq", 0}};
}

// Items keep the order in which they were sent, and values are decoded after the split. An "&"
// inside a value therefore survives only if the client encoded it.
QStringList queryOf(const TestRequest& r)
{
  QStringList out;
  for (const auto& [key, value] : r.query.queryItems(QUrl::FullyDecoded))
    out << key + u"="_s + value;
  return out;
}

/// The first request the server saw (the repository is not started: nothing else talks).
std::optional<TestRequest> firstRequest(const TestServer& server)
{
  // Taking the first request matters because some operations send more: updateRoom, for one, reads
  // the room again after its PATCH.
  const QList<TestRequest> all = server.requests();
  if (all.isEmpty())
    return std::nullopt;
  return all.first();
}

} // namespace

/// The rows of TestOperations::operations (below the class: moc loses its way in them).
void addOperationRows();

// Most of the class checks either the request that goes out or the rows the cache holds
// afterwards, against a rig created inside each test.
class TestOperations : public QObject
{
  Q_OBJECT

private slots:
  // Runs after every test and data row. It fails if a worker is still busy after ten seconds, so
  // one test's work does not run on into the next.
  void cleanup() { QVERIFY(db::detail::waitForAbandonedWorkers(10'000)); }

  void operations_data() { addOperationRows(); }

  // Replays one row of the table: it sets the reply, runs the operation, then compares method,
  // path, query and body of the first request.
  void operations()
  {
    QFETCH(Op, op);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, query);
    QFETCH(QJsonValue, reply);
    QFETCH(QString, route);

    RepoRig rig(kMe);
    // The room exists in the world so that operations which read it again after their own request
    // find it.
    rig.world.addRoom({{"id", kRoom}});
    // Rows that wrote {} for the reply hold a null value, which becomes an empty object here. The
    // pattern in route, not the decoded path, selects the request to answer.
    rig.server.replyJson(method, u"/api/v1"_s + route, 200, reply.isNull() ? QJsonObject() : reply);
    // The error is caught to put its own description into the test result.
    try {
      await(op(*rig.repo));
    } catch (const ApiError& e) {
      QFAIL(qPrintable(e.describe()));
    }

    const std::optional<TestRequest> sent = firstRequest(rig.server);
    // Must come before the lines below, which read through the optional.
    QVERIFY(sent);
    QCOMPARE(sent->method, method);
    QCOMPARE(sent->path, u"/api/v1"_s + path);
    QCOMPARE(queryOf(*sent), query);
    // An empty cell demands that no bytes were sent. An empty JSON object is something else and is
    // written "{}", as in the totpSetup row.
    if (body.isEmpty()) {
      QCOMPARE(sent->body, QByteArray());
    } else {
      QString error;
      // Both sides are parsed, so spacing does not matter, but OrderedJson keeps the member order
      // and the comparison includes it.
      const OrderedJson got = OrderedJson::parse(sent->body, &error);
      QVERIFY2(error.isEmpty(), qPrintable(error));
      if (!(got == OrderedJson::parse(body)))
        QFAIL(qPrintable(u"sent "_s + QString::fromUtf8(sent->body)));
    }
  }

  void failuresReachTheCaller()
  {
    RepoRig rig(kMe);
    // The reply carries a status and an error code, and both have to be readable from the
    // exception.
    rig.server.reply("GET", u"/api/v1/auth/sessions"_s,
                     TestResponse::error(403, u"forbidden"_s, u"no"_s));
    try {
      await(AccountApi(*rig.api).sessions());
      QFAIL("no failure");
    } catch (const ApiError& e) {
      QCOMPARE(e.status(), 403);
      QCOMPARE(e.code(), u"forbidden"_s);
    }
  }

  // In these rows the server answers 200 with JSON of the wrong type, which must become a failure
  // and not an empty or converted result.
  void wrongShapesAreFormatFailures_data()
  {
    QTest::addColumn<Op>("op");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonValue>("reply");
    QTest::newRow("a list where a record belongs") << Op([](ChatRepository& r) -> QCoro::Task<> {
      co_await CallsApi(r.api()).joinCall(kRoom, true, false);
    }) << QByteArray("POST") << u"/rooms/7/call"_s << QJsonValue(QJsonArray{1});
    QTest::newRow("a record where a list belongs") << Op([](ChatRepository& r) -> QCoro::Task<> {
      co_await MembersApi(r.api()).members(kRoom);
    }) << QByteArray("GET") << u"/rooms/7/members"_s
                                                   << QJsonValue(QJsonObject());
    // The text "9" is not turned into the number 9, although it could be read as one.
    QTest::newRow("an id that is text")
        << Op([](ChatRepository& r) -> QCoro::Task<> { co_await r.openDirect(5); })
        << QByteArray("POST") << u"/rooms/dm"_s << QJsonValue(QJsonObject{{"id", "9"}});
    // The reverse case: the number 5 is not turned into the text "5".
    QTest::newRow("an invite key that is a number")
        << Op([](ChatRepository& r) -> QCoro::Task<> { co_await r.rotateInvite(kRoom); })
        << QByteArray("POST") << u"/rooms/7/invite/rotate"_s
        << QJsonValue(QJsonObject{{"invite_key", 5}});
  }

  void wrongShapesAreFormatFailures()
  {
    QFETCH(Op, op);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QJsonValue, reply);
    RepoRig rig(kMe);
    rig.world.addRoom({{"id", kRoom}});
    rig.server.replyJson(method, u"/api/v1"_s + path, 200, reply);
    try {
      await(op(*rig.repo));
      QFAIL("no failure");
    } catch (const ApiError& e) {
      // The kind is what tells this failure apart, since the HTTP status was a plain 200.
      QCOMPARE(e.kind(), ApiError::Kind::Format);
    }
  }

  // ---- what the cache keeps ----

  void openDirectWithMyselfIsSavedMessages()
  {
    RepoRig rig(kMe);
    // The world needs both the room and the note that it is the saved one; openDirect has to find
    // it without being given its id.
    rig.world.addRoom({{"id", 3}, {"type", "saved"}});
    rig.world.setSavedRoom(3);
    QCOMPARE(await(rig.repo->openDirect(kMe)), 3);
    // A chat with oneself is not asked for through the direct-chat request, yet the room must
    // still end up in the cache.
    QCOMPARE(rig.count("POST", u"/rooms/dm"_s), 0);
    QVERIFY(rig.room(3));
  }

  void openDirectStoresTheRoomAndKeepsLocalColumns()
  {
    RepoRig rig(kMe);
    // The reply holds the other person as a nested record, which should be stored as a user of its
    // own.
    QJsonObject dm = roomReply(9, u"dm"_s);
    dm.insert(u"peer_id"_s, 5);
    dm.insert(u"peer"_s, QJsonObject{{"id", 5}, {"display_name", "Sara"}});
    rig.server.replyJson("POST", u"/api/v1/rooms/dm"_s, 200, dm);
    await(rig.repo->openDirect(5));
    // The draft exists only on this device. The second openDirect receives the same reply, which
    // has no draft, and must update the row without wiping that column.
    rig.patchRoom(9, db::RoomsCompanion{.draft = u"half"_s});
    QCOMPARE(await(rig.repo->openDirect(5)), 9);
    const db::Room room = *rig.room(9);
    QCOMPARE(room.type, u"dm"_s);
    QCOMPARE(room.draft, u"half"_s);
    // User 5 was never fetched separately, so the row can only come from the "peer" record.
    QVERIFY(rig.user(5));
  }

  // An unset readOnly leaves the choice to the room type: true for a channel, false for a group or
  // a community. A value that is set wins over the type.
  void createRoomBody_data()
  {
    QTest::addColumn<QString>("type");
    QTest::addColumn<std::optional<bool>>("readOnly");
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("channel is read-only")
        << u"channel"_s << std::optional<bool>() << QJsonObject()
        << QByteArray(
               R"({"type":"channel","name":"N","description":"","privacy":"private","members":[],"read_only":true})");
    QTest::newRow("group is not")
        << u"group"_s << std::optional<bool>() << QJsonObject()
        << QByteArray(
               R"({"type":"group","name":"N","description":"","privacy":"private","members":[],"read_only":false})");
    QTest::newRow("asked for")
        << u"channel"_s << std::optional<bool>(false) << QJsonObject()
        << QByteArray(
               R"({"type":"channel","name":"N","description":"","privacy":"private","members":[],"read_only":false})");
    // "privacy" replaces the default in the place it already had, while "username" is new and goes
    // to the end, after "read_only".
    QTest::newRow("extra overrides and adds")
        << u"community"_s << std::optional<bool>()
        << QJsonObject{{"privacy", "public"}, {"username", "club"}}
        << QByteArray(
               R"({"type":"community","name":"N","description":"","privacy":"public","members":[],"read_only":false,"username":"club"})");
  }

  void createRoomBody()
  {
    QFETCH(QString, type);
    QFETCH(std::optional<bool>, readOnly);
    QFETCH(QJsonObject, extra);
    QFETCH(QByteArray, body);
    RepoRig rig(kMe);
    rig.server.replyJson("POST", u"/api/v1/rooms"_s, 200, roomReply(11));
    // The two empty braces stand for no members and no callback for people who were not added. The
    // id returned, 11, is the one in the reply.
    QCOMPARE(await(rig.repo->createRoom(type, u"N"_s, {}, {},
                                        {.readOnly = readOnly, .extra = OrderedJson(extra)})),
             11);
    const QList<TestRequest> sent = rig.server.requestsTo("POST", u"/api/v1/rooms"_s);
    QCOMPARE(sent.size(), 1);
    // QJsonObject sorts "extra"; the keys before it keep their order.
    QVERIFY2(OrderedJson::parse(sent.first().body) == OrderedJson::parse(body),
             sent.first().body.constData());
    // The cached name is the server's "Made", not the "N" that was sent.
    QCOMPARE(rig.room(11)->name, u"Made"_s);
  }

  void notAddedPeople_data()
  {
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QStringList>("expected");
    QJsonObject with = roomReply(11);
    // The list mixes a number with a text on purpose. Both come out as strings, so 7 is reported
    // as "7".
    with.insert(u"not_added"_s, QJsonArray{7, u"sara"_s});
    QTest::newRow("listed") << with << QStringList{u"7"_s, u"sara"_s};
    QTest::newRow("none") << roomReply(11) << QStringList();
  }

  void notAddedPeople()
  {
    QFETCH(QJsonObject, reply);
    QFETCH(QStringList, expected);
    RepoRig rig(kMe);
    rig.server.replyJson("POST", u"/api/v1/rooms"_s, 200, reply);
    // The counter separates a callback that did not run from one that ran with an empty list,
    // which told alone could not show.
    int calls = 0;
    QStringList told;
    await(rig.repo->createRoom(u"group"_s, u"N"_s, {7}, [&](const QStringList& people) {
      ++calls;
      told = people;
    }));
    // The callback is skipped when the reply names nobody; it is not called with an empty list.
    QCOMPARE(calls, expected.isEmpty() ? 0 : 1);
    QCOMPARE(told, expected);

    rig.server.replyJson("POST", u"/api/v1/rooms/11/members"_s, 200, reply);
    // addMembers reads the same "not_added" key, but returns the names where createRoom passes
    // them to a callback.
    QCOMPARE(await(MembersApi(*rig.api).addMembers(11, {7})), expected);
    // A new reply for the same route takes over from the last one. A bare array has no
    // "not_added", and addMembers gives an empty list for it instead of a format failure.
    rig.server.replyJson("POST", u"/api/v1/rooms/11/members"_s, 200, QJsonArray{u"x"_s});
    QCOMPARE(await(MembersApi(*rig.api).addMembers(11, {7})), QStringList());
  }

  void searchUsersLeavesMeOut()
  {
    RepoRig rig(kMe);
    rig.server.replyJson(
        "GET", u"/api/v1/users"_s, 200,
        QJsonArray{QJsonObject{{"id", 4}}, QJsonObject{{"id", kMe}}, QJsonObject{{"id", 2}}});
    const QList<UserRecord> found = await(UsersApi(*rig.api).searchUsers(u"a"_s, kMe));
    QCOMPARE(found.size(), 2);
    QCOMPARE(found.at(0).id, 4);
    QCOMPARE(found.at(1).id, 2);
  }

  // Having no preview is a normal outcome: no content and a reply that is not a record both give
  // an empty optional, not an error.
  void linkPreviewOnlyForARecord_data()
  {
    QTest::addColumn<TestResponse>("reply");
    QTest::addColumn<bool>("found");
    QTest::newRow("no content") << TestResponse::empty(204) << false;
    QTest::newRow("a list") << TestResponse::json(200, QJsonArray{QJsonObject()}) << false;
    QTest::newRow("a record") << TestResponse::json(200, QJsonObject{{"title", "T"}}) << true;
  }

  void linkPreviewOnlyForARecord()
  {
    QFETCH(TestResponse, reply);
    QFETCH(bool, found);
    RepoRig rig(kMe);
    rig.server.reply("GET", u"/api/v1/link-preview"_s, reply);
    const std::optional<QJsonObject> preview =
        await(MessagesApi(*rig.api).linkPreview(u"https://x.example"_s));
    QCOMPARE(preview.has_value(), found);
    // The value is read only after the optional is known to match the row.
    if (found)
      QCOMPARE(preview->value(u"title"), u"T"_s);
  }

  void searchSendsLocalTimesInUtc()
  {
    RepoRig rig(kMe);
    rig.server.replyJson("GET", u"/api/v1/search/messages"_s, 200, QJsonArray());
    // The time is local to the machine running the test, so the expected text is computed and not
    // written out. In a zone 3 h 30 min ahead of UTC, 12:30 would go out as 09:00Z.
    const QDateTime local = QDateTime(QDate(2024, 5, 1), QTime(12, 30), Qt::LocalTime);
    await(MessagesApi(*rig.api).search(u"x"_s, {.from = local}));
    const QList<TestRequest> sent = rig.server.requestsTo("GET", u"/api/v1/search/messages"_s);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().query.queryItemValue(u"from"_s, QUrl::FullyDecoded),
             isoUtc(local.toUTC()));
    // Where the machine's zone is UTC the conversion changes no digits, so the final Z is checked
    // on its own.
    QVERIFY(sent.first().query.queryItemValue(u"from"_s, QUrl::FullyDecoded).endsWith(u'Z'));
  }

  void deleteAndLeaveKeepMessages_data()
  {
    QTest::addColumn<bool>("leave");
    QTest::newRow("delete") << false;
    QTest::newRow("leave") << true;
  }

  void deleteAndLeaveKeepMessages()
  {
    QFETCH(bool, leave);
    auto rig = RepoRig::withRoom(3, 0);
    // Opening the room brings its three messages into the cache, which the last check needs to
    // find again.
    await(rig->repo->openRoom(kRoom));
    QCOMPARE(rig->seqs(kRoom).size(), 3);

    // A refusal leaves the row alone.
    rig->server.reply(leave ? "POST" : "DELETE",
                      leave ? u"/api/v1/rooms/7/leave"_s : u"/api/v1/rooms/7"_s,
                      TestResponse::error(403, u"owner"_s, u"no"_s));
    // The room row may go only after the server agrees, so a 403 has to leave it in place.
    QVERIFY_THROWS_EXCEPTION(
        ApiError, await(leave ? rig->repo->leaveRoom(kRoom) : rig->repo->deleteRoom(kRoom)));
    QVERIFY(rig->room(kRoom));

    rig->server.replyJson(leave ? "POST" : "DELETE",
                          leave ? u"/api/v1/rooms/7/leave"_s : u"/api/v1/rooms/7"_s, 200,
                          QJsonObject());
    await(leave ? rig->repo->leaveRoom(kRoom) : rig->repo->deleteRoom(kRoom));
    QVERIFY(!rig->room(kRoom));
    // The room row is gone, but its messages remain in the store: removing the room does not
    // cascade to them.
    QCOMPARE(rig->seqs(kRoom).size(), 3);
  }

  void starShowsAtOnceAndGoesBackWhenRefused()
  {
    auto rig = RepoRig::withRoom(3, 0);
    await(rig->repo->openRoom(kRoom));
    // The refusal is held back for 300 ms, which leaves time to look at the cache while the
    // request is still open.
    rig->server.reply("PUT", u"/api/v1/rooms/7/messages/2/star"_s,
                      TestResponse::error(500, u"down"_s, u"later"_s).withDelay(300));
    // The call is started without waiting for its end; awaiting it here would skip the moment this
    // test is about.
    auto call = track(rig->repo->setStarred(kRoom, 2, true));
    QVERIFY(rig->server.waitForRequest("PUT", u"/api/v1/rooms/7/messages/2/star"_s));
    // Confirms that the answer is still outstanding, without which the next check would prove
    // nothing about timing.
    QVERIFY(!call->done);
    QVERIFY(await(rig->db().message(kRoom, 2))->starred); // before the answer
    QVERIFY(rig->waitUntil([&] { return call->done; }));
    QCOMPARE(call->apiError()->status(), 500);
    QVERIFY(!await(rig->db().message(kRoom, 2))->starred); // the old value, back

    // Accepted, the mark stays.
    rig->server.replyJson("PUT", u"/api/v1/rooms/7/messages/2/star"_s, 200, QJsonObject());
    // The same call with an accepting server shows that the rollback belongs to the failure and
    // not to every ending.
    await(rig->repo->setStarred(kRoom, 2, true));
    QVERIFY(await(rig->db().message(kRoom, 2))->starred);
  }

  void roomChangesRefreshTheRoom()
  {
    RepoRig rig(kMe);
    rig.world.addRoom({{"id", kRoom}, {"name", "Old"}});
    await(rig.repo->refreshRoom(kRoom));
    // The handler changes the world but replies with an empty object, so the cache can learn the
    // new name only by reading the room again.
    rig.server.route("PATCH", u"/api/v1/rooms/7"_s, [&](const TestRequest& r) {
      rig.world.patchRoom(kRoom, r.jsonObject());
      return TestResponse::json(200, QJsonObject());
    });
    await(rig.repo->updateRoom(kRoom, OrderedJson::object().insert("name", "New")));
    QCOMPARE(rig.room(kRoom)->name, u"New"_s);

    rig.server.route("POST", u"/api/v1/rooms/7/invite/rotate"_s, [&](const TestRequest&) {
      // Rotating an invite would not rename a room. The rename is a marker which shows that the
      // room was read again afterwards.
      rig.world.patchRoom(kRoom, {{"name", "Rotated"}});
      return TestResponse::json(200, QJsonObject{{"invite_key", "K9"}});
    });
    QCOMPARE(await(rig.repo->rotateInvite(kRoom)), u"K9"_s);
    QCOMPARE(rig.room(kRoom)->name, u"Rotated"_s);
  }

  // The rows cross two targets with two sources, as a profile and a room use different calls and a
  // picture may come from memory or from disk.
  void avatars_data()
  {
    QTest::addColumn<bool>("room");
    QTest::addColumn<bool>("fromDisk");
    QTest::newRow("profile, in memory") << false << false;
    QTest::newRow("profile, from a file") << false << true;
    QTest::newRow("room, in memory") << true << false;
    QTest::newRow("room, from a file") << true << true;
  }

  void avatars()
  {
    QFETCH(bool, room);
    QFETCH(bool, fromDisk);
    RepoRig rig(kMe);
    rig.world.addRoom({{"id", kRoom}, {"name", "Old"}});
    await(rig.repo->refreshRoom(kRoom));
    const QString path = room ? u"/api/v1/rooms/7/avatar"_s : u"/api/v1/me/avatar"_s;
    // The bytes include line breaks and dashes that look like a multipart delimiter, plus one byte
    // that is not valid text. The length is given explicitly, and the picture has to arrive with
    // all 26 bytes unchanged.
    const QByteArray picture("\x89PNG\r\n--not-a-boundary--\r\n", 26);
    // One handler serves both targets: the reply carries the profile's new avatar address, and the
    // rename in the world shows whether the room was read again.
    rig.server.route("PUT", path, [&](const TestRequest&) {
      rig.world.patchRoom(kRoom, {{"name", "New"}});
      return TestResponse::json(200, QJsonObject{{"id", kMe}, {"avatar_url", "a.png"}});
    });
    // The quotes in the name would end the filename parameter early, so they must be sent as %22.
    Upload upload{.name = u"my \"face\".png"_s, .mime = u"image/png"_s};
    if (fromDisk) {
      QFile file(rig.dir.filePath(u"face.png"_s));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(picture);
      // Closing the file flushes it, so the upload that opens it by path finds the whole picture.
      file.close();
      upload.path = file.fileName();
    } else {
      upload.bytes = picture;
    }
    if (room) {
      await(rig.repo->setRoomAvatar(kRoom, upload));
      QCOMPARE(rig.room(kRoom)->name, u"New"_s); // read again afterwards
    } else {
      QCOMPARE(await(AccountApi(*rig.api).setAvatar(upload)).avatarUrl, u"a.png"_s);
    }
    const QList<TestRequest> sent = rig.server.requestsTo("PUT", path);
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent.first().header("Content-Type").startsWith("multipart/form-data; boundary="));
    // The parts are compared after parsing, since the boundary itself is chosen by the client and
    // is not known here.
    const QHash<QString, QByteArray> parts = formParts(sent.first());
    QCOMPARE(parts.value(u"file"_s), picture);
    QCOMPARE(parts.value(u"filename"_s), QByteArray("my %22face%22.png"));
    QCOMPARE(parts.value(u"file-type"_s), QByteArray("image/png"));
  }

  void unreadableAvatarSendsNothing()
  {
    RepoRig rig(kMe);
    // The path points into the rig's directory at a file that was not created, so the upload fails
    // while reading and before a request is made.
    const Upload upload{.name = u"gone.png"_s, .path = rig.dir.filePath(u"gone.png"_s)};
    QVERIFY_THROWS_EXCEPTION(UploadFailed, await(AccountApi(*rig.api).setAvatar(upload)));
    QCOMPARE(rig.count("PUT", u"/me/avatar"_s), 0);
  }

  void joinInviteStoresTheRoom()
  {
    RepoRig rig(kMe);
    rig.server.replyJson("POST", u"/api/v1/invites/<key>/join"_s, 200, roomReply(12));
    // The slash in the key must be encoded to stay inside one path segment; otherwise the request
    // would not match the "<key>" pattern and this reply would not be used.
    QCOMPARE(await(RoomsApi(*rig.repo).joinInvite(u"Xy/12"_s)), 12);
    QCOMPARE(rig.room(12)->name, u"Made"_s);
  }
};

// Fills the table for the operations test. The columns come first, in the order that row() streams
// its cells, and then one row per call.
void addOperationRows()
{
  QTest::addColumn<Op>("op");
  QTest::addColumn<QByteArray>("method");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QStringList>("query");
  QTest::addColumn<QJsonValue>("reply");
  QTest::addColumn<QString>("route");

  // The empty list is the reply for operations that return lists. The default empty object would
  // be the wrong shape for them and end in a format failure.
  const QJsonArray list;
  const QJsonObject me{{"id", kMe}};
  // ---- the account ----
  row("sessions",
      [](ChatRepository& r) -> QCoro::Task<> { co_await AccountApi(r.api()).sessions(); },
      {"GET", "/auth/sessions", {}, {}, list});
  row("endSession",
      [](ChatRepository& r) -> QCoro::Task<> {
        // The space and the slash must be encoded as part of one segment; the expected path shows
        // them decoded.
        co_await AccountApi(r.api()).endSession(u"d 1/2"_s);
      },
      {"DELETE", "/auth/sessions/d 1/2", {}, {}, {}, "/auth/sessions/<id>"});
  row("changePassword",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await AccountApi(r.api()).changePassword(u"o"_s, u"n"_s);
      },
      {"PUT", "/me/password", R"({"old_password":"o","new_password":"n"})"});
  row("registerPush",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await AccountApi(r.api()).registerPush(u"Linux"_s, u"t"_s);
      },
      {"PUT", "/me/push-token", R"({"platform":"Linux","token":"t"})"});
  // The members go out in the order they were inserted, and the empty "bio" is sent as it is,
  // which lets a caller clear the field.
  row("updateProfile",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await AccountApi(r.api()).updateProfile(
            OrderedJson::object().insert("display_name", "S").insert("bio", ""));
      },
      {"PATCH", "/me", R"({"display_name":"S","bio":""})", {}, me});
  // No upload means removal: the same method then sends a DELETE without a body.
  row("setAvatar none",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await AccountApi(r.api()).setAvatar(std::nullopt);
      },
      {"DELETE", "/me/avatar", {}, {}, me});
  row("privacy", [](ChatRepository& r) -> QCoro::Task<> { co_await AccountApi(r.api()).privacy(); },
      {"GET", "/me/privacy"});
  // The empty second list is sent as [] and not left out.
  row("setPrivacy",
      [](ChatRepository& r) -> QCoro::Task<> {
        const QList<qint64> hidden{5, 6};
        co_await AccountApi(r.api()).setPrivacy(u"contacts"_s, hidden, QList<qint64>());
      },
      {"PUT", "/me/privacy", R"({"last_seen":"contacts","hide_from":[5,6],"show_to":[]})"});
  row("blocks", [](ChatRepository& r) -> QCoro::Task<> { co_await AccountApi(r.api()).blocks(); },
      {"GET", "/me/blocks", {}, {}, list});
  row("starredAll",
      [](ChatRepository& r) -> QCoro::Task<> { co_await AccountApi(r.api()).starredAll(); },
      {"GET", "/me/starred", {}, {}, list});
  row("account", [](ChatRepository& r) -> QCoro::Task<> { co_await AccountApi(r.api()).account(); },
      {"GET", "/me/account", {}, {}, QJsonObject()});
  row("totpSetup",
      [](ChatRepository& r) -> QCoro::Task<> { co_await AccountApi(r.api()).totpSetup(); },
      {"POST", "/me/totp/setup", "{}"});
  // The code is sent as text, so its leading zero survives.
  row("totpEnable",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await AccountApi(r.api()).totpEnable(u"012345"_s);
      },
      {"POST", "/me/totp/enable", R"({"code":"012345"})"});
  row("totpDisable",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await AccountApi(r.api()).totpDisable(u"987654"_s);
      },
      {"POST", "/me/totp/disable", R"({"code":"987654"})"});
  // A null "bot" is a valid reply and must not end in a failure.
  row("businessBot",
      [](ChatRepository& r) -> QCoro::Task<> { co_await AccountApi(r.api()).businessBot(); },
      {"GET", "/me/business-bot", {}, {}, QJsonObject{{"bot", QJsonValue()}}});
  row("setBusinessBot",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await AccountApi(r.api()).setBusinessBot(QJsonValue(77));
      },
      {"PUT", "/me/business-bot", R"({"bot_id":77})", {}, QJsonObject()});
  row("removeBusinessBot",
      [](ChatRepository& r) -> QCoro::Task<> { co_await AccountApi(r.api()).removeBusinessBot(); },
      {"DELETE", "/me/business-bot"});

  // ---- other users ----
  row("user", [](ChatRepository& r) -> QCoro::Task<> { co_await UsersApi(r.api()).user(5); },
      {"GET", "/users/5", {}, {}, QJsonObject{{"id", 5}}});
  // The "&" and "%" have to be encoded by the client, or the query would be split or misread. The
  // second argument, the user to leave out, is not sent.
  row("searchUsers",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await UsersApi(r.api()).searchUsers(u"a&b+c%"_s, kMe);
      },
      {"GET", "/users", {}, {"q=a&b+c%"}, list});
  // The caller gives the text alone; "bots" and "limit" are added by the method.
  row("directoryUsers",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await UsersApi(r.api()).directoryUsers(u"ali"_s);
      },
      {"GET", "/directory/users", {}, {"q=ali", "bots=1", "limit=200"}, list});
  // One method covers both directions: true sends PUT and false sends DELETE to the same path.
  row("block",
      [](ChatRepository& r) -> QCoro::Task<> { co_await UsersApi(r.api()).setBlocked(5, true); },
      {"PUT", "/users/5/block"});
  row("unblock",
      [](ChatRepository& r) -> QCoro::Task<> { co_await UsersApi(r.api()).setBlocked(5, false); },
      {"DELETE", "/users/5/block"});
  row("setUserNote",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await UsersApi(r.api()).setUserNote(5, u"yoga"_s);
      },
      {"PUT", "/users/5/note", R"({"note":"yoga"})"});
  row("report",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await UsersApi(r.api()).report(5, u"spam"_s, u"ads"_s, kRoom, 12);
      },
      {"POST", "/users/5/report", R"({"subject":"spam","reason":"ads","room":7,"seq":12})"});
  // Without a room, "room" and "seq" are left out of the body, but the empty reason is still sent.
  row("report without a room",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await UsersApi(r.api()).report(5, u"spam"_s, u""_s);
      },
      {"POST", "/users/5/report", R"({"subject":"spam","reason":""})"});

  // ---- rooms, members and invites ----
  row("openDirect", [](ChatRepository& r) -> QCoro::Task<> { co_await r.openDirect(5); },
      {"POST", "/rooms/dm", R"({"user_id":5})", {}, roomReply(9, u"dm"_s)});
  // The null callback is allowed: it says that the caller does not ask who was left out.
  // Description and privacy are filled in by the call.
  row("createRoom",
      [](ChatRepository& r) -> QCoro::Task<> {
        const QList<qint64> members{5, 6};
        co_await r.createRoom(u"group"_s, u"Team"_s, members, nullptr);
      },
      {"POST",
       "/rooms",
       R"({"type":"group","name":"Team","description":"","privacy":"private","members":[5,6],"read_only":false})",
       {},
       roomReply(11)});
  row("updateRoom",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await r.updateRoom(kRoom, OrderedJson::object().insert("invite_active", false));
      },
      {"PATCH", "/rooms/7", R"({"invite_active":false})"});
  row("setRoomAvatar none",
      [](ChatRepository& r) -> QCoro::Task<> { co_await r.setRoomAvatar(kRoom, std::nullopt); },
      {"DELETE", "/rooms/7/avatar"});
  row("deleteRoom", [](ChatRepository& r) -> QCoro::Task<> { co_await r.deleteRoom(kRoom); },
      {"DELETE", "/rooms/7"});
  row("leaveRoom", [](ChatRepository& r) -> QCoro::Task<> { co_await r.leaveRoom(kRoom); },
      {"POST", "/rooms/7/leave"});
  // The limit is added by the method and is part of the expected request.
  row("members",
      [](ChatRepository& r) -> QCoro::Task<> { co_await MembersApi(r.api()).members(kRoom); },
      {"GET", "/rooms/7/members", {}, {"limit=500"}, list});
  row("addMembers",
      [](ChatRepository& r) -> QCoro::Task<> {
        const QList<qint64> people{5, 6};
        co_await MembersApi(r.api()).addMembers(kRoom, people);
      },
      {"POST", "/rooms/7/members", R"({"user_ids":[5,6]})"});
  row("removeMember",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await MembersApi(r.api()).removeMember(kRoom, 5);
      },
      {"DELETE", "/rooms/7/members/5"});
  row("setRole",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await MembersApi(r.api()).setRole(kRoom, 5, u"admin"_s);
      },
      {"PUT", "/rooms/7/members/5/role", R"({"role":"admin"})"});
  // An unencoded "?" would begin the query and the "/" would add a segment, so both must be
  // escaped for the key to arrive whole.
  row("invitePreview",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await RoomsApi(r.api()).invitePreview(u"k 1/?é"_s);
      },
      {"GET", "/invites/k 1/?é", {}, {}, roomReply(12), "/invites/<key>"});
  // Left unencoded, this key would climb out of "/invites/" and be cut off at the "#". RoomsApi is
  // built from the repository here, not from its api(), because joining also stores the room.
  row("joinInvite",
      [](ChatRepository& r) -> QCoro::Task<> { co_await RoomsApi(r).joinInvite(u"../me#x"_s); },
      {"POST", "/invites/../me#x/join", {}, {}, roomReply(12), "/invites/<key>/join"});
  row("rotateInvite", [](ChatRepository& r) -> QCoro::Task<> { co_await r.rotateInvite(kRoom); },
      {"POST", "/rooms/7/invite/rotate", {}, {}, QJsonObject{{"invite_key", "K2"}}});

  // ---- messages of a room ----
  row("search",
      [](ChatRepository& r) -> QCoro::Task<> { co_await MessagesApi(r.api()).search(u"hi"_s); },
      {"GET", "/search/messages", {}, {"q=hi"}, list});
  // The filters follow the search text in a fixed order, which the list comparison checks. Times
  // go out with milliseconds and a Z.
  row("search with filters",
      [](ChatRepository& r) -> QCoro::Task<> {
        const MessageSearch filter{.room = kRoom,
                                   .author = 5,
                                   .from = QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC),
                                   .to = QDateTime(QDate(2024, 5, 2), QTime(8, 0), Qt::UTC)};
        co_await MessagesApi(r.api()).search(u"hi"_s, filter);
      },
      {"GET",
       "/search/messages",
       {},
       {"q=hi", "room=7", "author=5", "from=2024-05-01T08:00:00.000Z",
        "to=2024-05-02T08:00:00.000Z"},
       list});
  row("seenBy",
      [](ChatRepository& r) -> QCoro::Task<> { co_await MessagesApi(r.api()).seenBy(kRoom, 3); },
      {"GET", "/rooms/7/messages/3/seen-by", {}, {}, list});
  row("pinned",
      [](ChatRepository& r) -> QCoro::Task<> { co_await MessagesApi(r.api()).pinned(kRoom); },
      {"GET", "/rooms/7/pins", {}, {}, list});
  row("mentioned",
      [](ChatRepository& r) -> QCoro::Task<> { co_await MessagesApi(r.api()).mentioned(kRoom); },
      {"GET", "/rooms/7/mentions", {}, {}, list});
  row("starredIn",
      [](ChatRepository& r) -> QCoro::Task<> { co_await MessagesApi(r.api()).starredIn(kRoom); },
      {"GET", "/rooms/7/starred", {}, {}, list});
  row("pin",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await MessagesApi(r.api()).setPinned(kRoom, 3, true);
      },
      {"PUT", "/rooms/7/messages/3/pin"});
  row("unpin",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await MessagesApi(r.api()).setPinned(kRoom, 3, false);
      },
      {"DELETE", "/rooms/7/messages/3/pin"});
  // Starring goes through the repository because it also marks the cached row. The room was not
  // fetched here, so the request has to go out even when there is no such row.
  row("star", [](ChatRepository& r) -> QCoro::Task<> { co_await r.setStarred(kRoom, 3, true); },
      {"PUT", "/rooms/7/messages/3/star"});
  row("unstar", [](ChatRepository& r) -> QCoro::Task<> { co_await r.setStarred(kRoom, 3, false); },
      {"DELETE", "/rooms/7/messages/3/star"});
  row("filesIn",
      [](ChatRepository& r) -> QCoro::Task<> { co_await MessagesApi(r.api()).filesIn(kRoom); },
      {"GET", "/rooms/7/files", {}, {}, list});
  row("linksIn",
      [](ChatRepository& r) -> QCoro::Task<> { co_await MessagesApi(r.api()).linksIn(kRoom); },
      {"GET", "/rooms/7/links", {}, {}, list});
  // The address has a query of its own. It must be encoded as one value, or "c=2" would become a
  // separate parameter of this request.
  row("linkPreview",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await MessagesApi(r.api()).linkPreview(u"https://x.example/a?b=1&c=2"_s);
      },
      {"GET", "/link-preview", {}, {"url=https://x.example/a?b=1&c=2"}});
  row("botCommands",
      [](ChatRepository& r) -> QCoro::Task<> { co_await MessagesApi(r.api()).botCommands(5); },
      {"GET", "/bots/5/commands", {}, {}, list});

  // ---- locks ----
  row("refreshLocks", [](ChatRepository& r) -> QCoro::Task<> { co_await r.refreshLocks(); },
      {"GET", "/me/locks", {}, {}, list});
  row("refreshProtectedBots",
      [](ChatRepository& r) -> QCoro::Task<> { co_await r.refreshProtectedBots(); },
      {"GET", "/bots/protected", {}, {}, list});
  // The PIN is text all the way, so "0042" keeps its zeros.
  row("unlockRoom",
      [](ChatRepository& r) -> QCoro::Task<> { co_await r.unlockRoom(kRoom, u"0042"_s); },
      {"POST", "/rooms/7/lock/verify", R"({"pin":"0042"})"});
  row("setRoomLock",
      [](ChatRepository& r) -> QCoro::Task<> { co_await r.setRoomLock(kRoom, u"1111"_s); },
      {"PUT", "/rooms/7/lock", R"({"pin":"1111"})"});
  // The new PIN comes first and the present one second. "current_pin" appears only when the second
  // is given, as the row before shows.
  row("changeRoomLock",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await r.setRoomLock(kRoom, u"1111"_s, u"2222"_s);
      },
      {"PUT", "/rooms/7/lock", R"({"pin":"1111","current_pin":"2222"})"});
  // Removal is a POST to a path of its own, with the PIN in the body, and not a DELETE on the
  // lock.
  row("removeRoomLock",
      [](ChatRepository& r) -> QCoro::Task<> { co_await r.removeRoomLock(kRoom, u"1111"_s); },
      {"POST", "/rooms/7/lock/remove", R"({"pin":"1111"})"});
  row("forgotRoomLock",
      [](ChatRepository& r) -> QCoro::Task<> { co_await r.forgotRoomLock(kRoom); },
      {"POST", "/rooms/7/lock/forgot"});

  // ---- calls, phone and server settings ----
  const QJsonObject call{{"url", "wss://media.example/r7"}, {"token", "t"}};
  // Both flags are written even when false. The reply must be a record, as the wrong-shapes test
  // shows that a list is refused.
  row("joinCall",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await CallsApi(r.api()).joinCall(kRoom, false, false);
      },
      {"POST", "/rooms/7/call", R"({"ring":false,"video":false})", {}, call});
  row("joinCall ringing with video",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await CallsApi(r.api()).joinCall(kRoom, true, true);
      },
      {"POST", "/rooms/7/call", R"({"ring":true,"video":true})", {}, call});
  row("endCall",
      [](ChatRepository& r) -> QCoro::Task<> { co_await CallsApi(r.api()).endCall(kRoom); },
      {"POST", "/rooms/7/call/end"});
  row("pingCall",
      [](ChatRepository& r) -> QCoro::Task<> { co_await CallsApi(r.api()).pingCall(kRoom); },
      {"POST", "/rooms/7/call/ping"});
  row("callLog", [](ChatRepository& r) -> QCoro::Task<> { co_await CallsApi(r.api()).callLog(); },
      {"GET", "/calls", {}, {}, list});
  row("sipAccount",
      [](ChatRepository& r) -> QCoro::Task<> { co_await CallsApi(r.api()).sipAccount(); },
      {"GET", "/me/sip"});
  // The extension holds a slash, so it needs the "<n>" pattern as its route. The {} in the reply's
  // place is null and is sent as an empty object.
  row("sipWho",
      [](ChatRepository& r) -> QCoro::Task<> { co_await CallsApi(r.api()).sipWho(u"10/1"_s); },
      {"GET", "/sip/extensions/10/1", {}, {}, {}, "/sip/extensions/<n>"});
  row("adminSettings",
      [](ChatRepository& r) -> QCoro::Task<> { co_await AdminApi(r.api()).settings(); },
      {"GET", "/admin/settings"});
  // Several settings go out in one request, in the order they were inserted.
  row("setAdminSettings",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await AdminApi(r.api()).setSettings(OrderedJson::object()
                                                   .insert("sms_ippanel_token", "t")
                                                   .insert("sms_from_number", "3000")
                                                   .insert("sms_pattern_code", "p1"));
      },
      {"PUT", "/admin/settings",
       R"({"sms_ippanel_token":"t","sms_from_number":"3000","sms_pattern_code":"p1"})"});
  // The single-setting form sends the same kind of body to the same path, holding just the one
  // key.
  row("setAdminSetting",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await AdminApi(r.api()).setSetting(u"ios_app_url"_s, u"https://apps.example/q"_s);
      },
      {"PUT", "/admin/settings", R"({"ios_app_url":"https://apps.example/q"})"});
  // A null QString for the badge is sent as an empty string, neither as JSON null nor left out.
  row("verifyHandle",
      [](ChatRepository& r) -> QCoro::Task<> {
        co_await AdminApi(r.api()).verifyHandle(u"news_fa"_s, QString());
      },
      {"PUT", "/admin/verify", R"({"username":"news_fa","badge":""})"});
}

// Starts the tests with an event loop but without a GUI; the moc output is included below it
// because the test class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestOperations)
#include "tst_operations.moc"
