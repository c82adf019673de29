// Public ids: shapes, learning, lookups, request rewriting, canonical addresses; and push
// registration.

#include "await.h"
#include "base/clock.h"
#include "net/http_client.h"
#include "net/pids/pid_interceptor.h"
#include "net/pids/pid_lookups.h"
#include "net/pids/pids.h"
#include "outcome.h"
#include "platform/push_service.h"
#include "test_server.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

// Wraps inner in the given number of objects, each holding the next under "next". With zero levels
// inner comes back as it is.
QJsonValue nested(int levels, const QJsonObject& inner)
{
  QJsonValue v = inner;
  // The value is built from the inside out, so the last wrapper added is the outermost object.
  for (int i = 0; i < levels; ++i)
    v = QJsonObject{{"next", v}};
  return v;
}

/// A push client that works: for the parts of start() a platform with push runs.
class ScriptedPush final : public PushMessaging
{
public:
  // What initialize() answers. Tests set these fields before start() to script what the service
  // finds.
  bool available = true;
  // The data of the notification that launched the app, handed out by initialMessage(). Empty
  // means an ordinary start.
  std::optional<QVariantMap> launchedBy;
  std::optional<QString> currentToken = u"tok-1"_s;
  // Counts the permission prompts, so that a test can tell a second start() from the first.
  int permissionRequests = 0;

  QCoro::Task<bool> initialize() override { co_return available; }
  QCoro::Task<> requestPermission() override
  {
    ++permissionRequests;
    co_return;
  }
  QCoro::Task<> setForegroundPresentation() override { co_return; }
  QCoro::Task<std::optional<QVariantMap>> initialMessage() override { co_return launchedBy; }
  QCoro::Task<std::optional<QString>> token() override { co_return currentToken; }
};

} // namespace

class TestPids : public QObject
{
  Q_OBJECT

private:
  // One server listens for the whole class. Its routes and recorded requests are shared state,
  // which init() empties.
  TestServer server_;
  // Handed to the clients and push services as their clock. No test here moves it.
  FakeClock clock_;

private slots:
  void initTestCase() { QVERIFY(server_.listen()); }
  // Qt Test runs this before each test function and again before each data row, so a route or
  // request of one row cannot answer for another.
  void init()
  {
    server_.clearRoutes();
    server_.clearRequests();
  }

  // ---- shapes ----

  void shapes_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pid");
    QTest::addColumn<bool>("name");
    // A public id needs at least one letter. Text made of digits alone stays free to mean a
    // numeric id.
    QTest::newRow("digits only") << u"123456"_s << false << false;
    QTest::newRow("five characters") << u"abc12"_s << false << true;
    // The two shapes overlap: this text could be a public id or a name, so the shape alone does
    // not decide which one an address holds.
    QTest::newRow("pid") << u"a1b2c3"_s << true << true;
    QTest::newRow("sixteen") << u"abcdefgh12345678"_s << true << true;
    // A public id has 6 to 16 characters. A name may be longer, so this text still passes as one.
    QTest::newRow("seventeen") << u"abcdefgh123456789"_s << false << true;
    QTest::newRow("dash") << u"abc-123"_s << false << false;
    QTest::newRow("underscore name") << u"sara_k"_s << false << true;
    QTest::newRow("two letters") << u"ab"_s << false << true;
    // A name needs two characters, as the row above shows.
    QTest::newRow("one letter") << u"a"_s << false << false;
    // A name has to begin with a letter, while a public id may begin with a digit.
    QTest::newRow("digit first") << u"1abcdef"_s << true << false;
    // Letters outside ASCII count for neither shape, so a check by Unicode letter class would be
    // too wide.
    QTest::newRow("persian") << u"سارا"_s << false << false;
    // Too long even for a name.
    QTest::newRow("33 characters") << u"a"_s.repeated(33) << false << false;
  }

  void shapes()
  {
    QFETCH(QString, text);
    QFETCH(bool, pid);
    QFETCH(bool, name);
    QCOMPARE(Pids::isPid(text), pid);
    QCOMPARE(Pids::isName(text), name);
  }

  void reservedWordsAreNoNames()
  {
    Pids pids;
    // The name is compared with the reserved words without regard to case. "Rooms" would collide
    // with the /rooms addresses, so the user's page falls back to the public id.
    pids.learn(QJsonObject{{"id", 5}, {"user_pid", "u5u5u5"}, {"username", "Rooms"}});
    QCOMPARE(pids.userPage(5), std::optional<QString>(u"u5u5u5"_s));
    QCOMPARE(pids.pageOf(u"rooms"_s), std::nullopt);
    // A single letter does not have the shape of a name either, with the same fallback to the
    // public id.
    pids.learn(QJsonObject{{"id", 6}, {"user_pid", "u6u6u6"}, {"username", "x"}});
    QCOMPARE(pids.userPage(6), std::optional<QString>(u"u6u6u6"_s));
  }

  // ---- learning and lookups ----

  void learnsUsersRoomsAndNames()
  {
    Pids pids;
    // One call takes objects of several kinds. What an object teaches follows from the keys it
    // holds, not from its place in the array.
    pids.learn(QJsonArray{
        QJsonObject{{"id", 7}, {"user_pid", "usr7aa"}, {"username", "sara"}},
        QJsonObject{{"id", 15},
                    {"room_pid", "abc123"},
                    {"username", "team_room"},
                    {"type", "room"},
                    {"kind", "community"}},
        QJsonObject{{"id", 20},
                    {"room_pid", "chan20"},
                    {"username", "sara_ch"},
                    {"type", "channel"},
                    {"personal_of", 7}},
        QJsonObject{{"id", 99}, {"author_id", 8}, {"author_pid", "usr8bb"}, {"owner_id", "x"}},
    });
    QCOMPARE(pids.userPid(7), std::optional<QString>(u"usr7aa"_s));
    QCOMPARE(pids.userOf(u"usr7aa"_s), 7);
    // Text that is a plain number is its own answer. User 12 was never learned.
    QCOMPARE(pids.userOf(u"12"_s), 12);
    QCOMPARE(pids.roomOf(u"abc123"_s), 15);
    // An unknown public id gives 0 and not an empty optional.
    QCOMPARE(pids.roomOf(u"nope99"_s), 0);
    // Room 15 has both a type and a kind, and the kind wins. Room 20 has no kind, so its type is
    // the answer.
    QCOMPARE(pids.kindOf(15), std::optional<QString>(u"community"_s));
    QCOMPARE(pids.kindOf(20), std::optional<QString>(u"channel"_s));
    // User 8 was learned from the author_id and author_pid of an object whose own id is 99. The id
    // of the object around the pair plays no part.
    QCOMPARE(pids.userPid(8), std::optional<QString>(u"usr8bb"_s));
    // Names are found whatever their case. The flag in Page tells users from rooms: true for user
    // 7, false for room 15.
    QCOMPARE(pids.pageOf(u"SARA"_s), (std::optional<Pids::Page>(Pids::Page{7, true})));
    QCOMPARE(pids.pageOf(u"Team_Room"_s), (std::optional<Pids::Page>(Pids::Page{15, false})));
    // A personal channel's page is its owner's.
    QCOMPARE(pids.pageOf(u"chan20"_s), (std::optional<Pids::Page>(Pids::Page{7, true})));
    // Room 20 has a name of its own, sara_ch, but personal_of leads to user 7 and the answer is
    // that user's name.
    QCOMPARE(pids.roomPage(20), std::optional<QString>(u"sara"_s));
    QCOMPARE(pids.roomPage(15), std::optional<QString>(u"team_room"_s));
    QVERIFY(pids.knowsPage({15, false}));
    QVERIFY(pids.knowsPage({7, true}));
    // For user 8 a public id was learned but no name, and that is not enough for the page to count
    // as known.
    QVERIFY(!pids.knowsPage({8, true}));

    // A new name frees the old one.
    pids.learn(QJsonObject{{"id", 7}, {"user_pid", "usr7aa"}, {"username", "sara2"}});
    // Learning replaces the link in both directions. If the old name stayed in the index, /sara
    // would still lead to user 7 after someone else could have taken it.
    QCOMPARE(pids.pageOf(u"sara"_s), std::nullopt);
    QCOMPARE(pids.pageOf(u"sara2"_s), (std::optional<Pids::Page>(Pids::Page{7, true})));
  }

  void learnsPostsAndProducts()
  {
    Pids pids;
    // The objects lie in an array under "items", so learning has to walk into nested values to
    // reach them.
    pids.learn(QJsonObject{
        {"items",
         QJsonArray{
             QJsonObject{
                 {"room_id", 15}, {"seq", 40}, {"code", "Pst40"}, {"home_id", 3}, {"page", "sara"}},
             QJsonObject{{"room_id", 16},
                         {"message", QJsonObject{{"seq", 2}}},
                         {"code", "Pst2"},
                         {"home_id", 3},
                         {"page", "rooms"}},
             QJsonObject{{"id", 5}, {"code", "Prd5"}, {"owner_id", 1}, {"title", "Lamp"}}}}});
    // The second post keeps its seq inside "message" while this one has it at the top. Both forms
    // lead to the same key of room and seq.
    QCOMPARE(pids.postOf(u"Pst40"_s), (std::optional<Pids::PostRef>(Pids::PostRef{15, 40})));
    QCOMPARE(pids.postCode(15, 40), std::optional<QString>(u"Pst40"_s));
    QCOMPARE(pids.postPage(15, 40), std::optional<QString>(u"sara"_s));
    // The optional is filled but its text is empty: the post was learned, and it has no page name
    // to build an address from.
    QCOMPARE(pids.postPage(16, 2), std::optional<QString>(u""_s)); // reserved word: no page
    // This object has an id, an owner and a title beside its code but no room, and its code is
    // filed as a product's.
    QCOMPARE(pids.productCode(5), std::optional<QString>(u"Prd5"_s));
    QCOMPARE(pids.productOf(u"Prd5"_s), 5);
  }

  void learnsTwentyFiveLevelsDeep()
  {
    Pids pids;
    // The outermost object counts as the first level, so 24 wrappers put this one on level 25, the
    // last that is read.
    pids.learn(nested(24, QJsonObject{{"id", 1}, {"user_pid", "deep24"}}));
    // One wrapper more puts the object on level 26, where nothing is learned.
    pids.learn(nested(25, QJsonObject{{"id", 2}, {"user_pid", "deep25"}}));
    pids.learn(nested(30, QJsonObject{{"id", 3}, {"user_pid", "deep30"}}));
    QCOMPARE(pids.userPid(1), std::optional<QString>(u"deep24"_s));
    QCOMPARE(pids.userPid(2), std::nullopt);
    QCOMPARE(pids.userPid(3), std::nullopt);
  }

  void wrongTypesAreSkipped()
  {
    Pids pids;
    // An id written as text is not converted, so user 7 stays unknown.
    pids.learn(QJsonObject{{"id", "7"}, {"user_pid", "usr7aa"}});
    // A public id has to be text. A number is skipped even though its length would fit.
    pids.learn(QJsonObject{{"id", 8}, {"user_pid", 12345678}});
    pids.learn(QJsonObject{{"id", 9.7}, {"room_pid", "room9x"}});
    // Ids are positive. A negative one teaches nothing, although the public id beside it is well
    // formed.
    pids.learn(QJsonObject{{"id", -4}, {"room_pid", "roomm4"}});
    QCOMPARE(pids.userPid(7), std::nullopt);
    QCOMPARE(pids.userPid(8), std::nullopt);
    QCOMPARE(pids.roomPid(9), std::optional<QString>(u"room9x"_s)); // truncated
    QCOMPARE(pids.roomPid(-4), std::nullopt);
  }

  // ---- rewriting ----

  void apiPath_data()
  {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("sent");
    QTest::newRow("known room") << u"/rooms/15/messages"_s << u"/rooms/abc123/messages"_s;
    QTest::newRow("room alone") << u"/rooms/15"_s << u"/rooms/abc123"_s;
    // An id with no known public id is sent as the number it is, so a request never waits for a
    // lookup here.
    QTest::newRow("unknown room") << u"/rooms/16/messages"_s << u"/rooms/16/messages"_s;
    // The whole segment has to be a number. Reading just the leading digits would turn 15x into
    // room 15.
    QTest::newRow("not a number") << u"/rooms/15x"_s << u"/rooms/15x"_s;
    QTest::newRow("fraction") << u"/rooms/15.5"_s << u"/rooms/15.5"_s;
    QTest::newRow("user") << u"/users/7"_s << u"/users/usr7aa"_s;
    // The number after /explore/posts is a room id, so it is replaced by the public id of room 9.
    QTest::newRow("explore post of a room") << u"/explore/posts/9"_s << u"/explore/posts/room9x"_s;
    QTest::newRow("pages of users") << u"/pages/users/7/x"_s << u"/pages/users/usr7aa/x"_s;
    // The place in the path decides, not the number: room 15 is known, but a number under /me is
    // not taken for a room.
    QTest::newRow("elsewhere") << u"/me/15"_s << u"/me/15"_s;
    // A path that already holds the public id comes through unchanged, so rewriting it twice does
    // no harm.
    QTest::newRow("already a pid") << u"/rooms/abc123/messages"_s << u"/rooms/abc123/messages"_s;
  }

  void apiPath()
  {
    QFETCH(QString, path);
    QFETCH(QString, sent);
    Pids pids;
    // Teaches the pairs directly, without a JSON object around them.
    pids.room(15, u"abc123"_s);
    pids.room(9, u"room9x"_s);
    pids.user(7, u"usr7aa"_s);
    QCOMPARE(pids.apiPath(path), sent);
  }

  void apiBody_data()
  {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("sent");
    // User 3 is known and becomes text, while 4 is unknown and stays a number. 5.0 keeps its
    // spelling, which a round trip through QJsonDocument would not preserve.
    QTest::newRow("members") << u"/rooms/15/members"_s
                             << QByteArray(R"({"user_ids":[3,4,5.0],"role":"x"})")
                             << QByteArray(R"({"user_ids":["usr3aa",4,5.0],"role":"x"})");
    // Ids are replaced in nested objects too: the room_id inside "note" changes along with the
    // user_id outside it.
    QTest::newRow("dm") << u"/rooms/dm"_s << QByteArray(R"({"user_id":3,"note":{"room_id":15}})")
                        << QByteArray(R"({"user_id":"usr3aa","note":{"room_id":"abc123"}})");
    // The key has to say whose id it is. A bare "id" or "ids" could belong to anything, so user 3
    // stays a number in both places.
    QTest::newRow("other lists untouched")
        << u"/rooms"_s << QByteArray(R"({"ids":[3],"members":[{"id":3}]})")
        << QByteArray(R"({"ids":[3],"members":[{"id":3}]})");
    // Bodies are rewritten for certain paths. Here the same key with the same known user goes out
    // unchanged.
    QTest::newRow("outside the paths")
        << u"/me/contacts"_s << QByteArray(R"({"user_id":3})") << QByteArray(R"({"user_id":3})");
    // The path may already have been rewritten when the body's turn comes, so one with a public id
    // has to be recognised as well. The keys keep their order z, user_id, a, where QJsonObject
    // would sort them.
    QTest::newRow("a pid path") << u"/rooms/abc123/messages"_s
                                << QByteArray(R"({"z":1,"user_id":3,"a":2})")
                                << QByteArray(R"({"z":1,"user_id":"usr3aa","a":2})");
    QTest::newRow("repost") << u"/explore/repost"_s << QByteArray(R"({"room_id":15})")
                            << QByteArray(R"({"room_id":"abc123"})");
    // A body that is an array at the top is passed through whole.
    QTest::newRow("not an object") << u"/rooms"_s << QByteArray("[3]") << QByteArray("[3]");
  }

  void apiBody()
  {
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, sent);
    Pids pids;
    pids.room(15, u"abc123"_s);
    pids.user(3, u"usr3aa"_s);
    // The comparison is made on bytes, so a change in key order, spacing or number format fails as
    // surely as a wrong id.
    QCOMPARE(pids.apiBody(path, OrderedJson::parse(body)).toJson(), sent);
  }

  // Checks both directions of one exchange: numbers become public ids on the way out, and the
  // reply teaches new ones on the way back.
  void interceptorRewritesAndLearns()
  {
    Pids pids;
    pids.room(15, u"abc123"_s);
    pids.user(3, u"usr3aa"_s);
    HttpClient client(clock_, {.baseUrl = server_.baseUrl().toString() + u"/api/v1"_s});
    client.addInterceptor(std::make_shared<PidInterceptor>(pids));
    // The reply brings the public id of user 4, which is unknown while the request is being
    // written.
    server_.replyJson(
        "POST", u"/api/v1/rooms/<id>/members"_s, 200,
        QJsonObject{{"members", QJsonArray{QJsonObject{{"id", 4}, {"user_pid", "usr4bb"}}}}});
    await(client.post(u"/rooms/15/members"_s, QJsonObject{{"user_ids", QJsonArray{3, 4}}}));
    const TestRequest sent = server_.requests().constLast();
    QCOMPARE(sent.path, u"/api/v1/rooms/abc123/members"_s);
    // 4 is still a number here because the body left before the reply could teach its public id.
    QCOMPARE(sent.body, R"({"user_ids":["usr3aa",4]})");
    QCOMPARE(pids.userPid(4), std::optional<QString>(u"usr4bb"_s));
  }

  // A body its caller reads itself goes unparsed only when it cannot teach anything: whatever
  // it holds, the ids learn from it what they learn from the same body parsed as usual.
  void learnsFromBodiesItsCallerReads_data()
  {
    // The body is the reply of the server. The column after it tells whether that body has to be
    // parsed even when the caller wants to read it itself.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QString>("roomPid"); // of room 15; empty: none learned
    QTest::addColumn<QString>("userPid"); // of user 7
    QTest::addColumn<qint64>("postRoom"); // of post "Pst1"; 0: none
    QTest::newRow("a room's public id") << QByteArray(R"([{"id": 15, "room_pid": "abc123"}])")
                                        << true << u"abc123"_s << QString() << qint64(0);
    // peer_id and peer_pid form a pair of their own and teach user 7. The plain id 15 has no
    // room_pid beside it, so no room is learned.
    QTest::newRow("a peer's public id")
        << QByteArray(R"([{"id": 15, "peer_id": 7, "peer_pid": "usr7aa"}])") << true << QString()
        << u"usr7aa"_s << qint64(0);
    QTest::newRow("a name spelled with escapes")
        << QByteArray(R"([{"id": 15, "room_pid": "abc123"}])") << true << u"abc123"_s << QString()
        << qint64(0);
    QTest::newRow("a post's code") << QByteArray(R"([{"room_id": 15, "seq": 4, "code": "Pst1"}])")
                                   << true << QString() << QString() << qint64(15);
    // JSON allows white space between a key and its colon. A search for the key with the colon
    // directly behind it would miss this one.
    QTest::newRow("a name with space before its colon")
        << QByteArray("[{\"id\": 15, \"room_pid\"\n\t : \"abc123\"}]") << true << u"abc123"_s
        << QString() << qint64(0);
    // These are near misses: a word that ends in "pid", the word code in running text, and a
    // quoted key inside a string value. None of them is a key, so the body may stay unparsed.
    QTest::newRow("texts that only mention them")
        << QByteArray("[{\"id\": 15, \"name\": \"stupid\", \"text\": \"the code\", "
                      "\"about\": \"\\\"code\\\": 1\"}]")
        << false << QString() << QString() << qint64(0);
    QTest::newRow("nothing to learn")
        << QByteArray(R"([{"id": 15, "name": "Team", "peer_id": 7, "text": "ا 
"}])") << false
        << QString() << QString() << qint64(0);
  }
  void learnsFromBodiesItsCallerReads()
  {
    QFETCH(QByteArray, body);
    QFETCH(bool, parsed);
    QFETCH(QString, roomPid);
    QFETCH(QString, userPid);
    QFETCH(qint64, postRoom);
    server_.reply("GET", u"/api/v1/list"_s,
                  TestResponse{200, {{"Content-Type", "application/json"}}, body});
    // The first pass is the ordinary one, which always parses. The second lets the caller read,
    // and the same expected ids hold for both.
    for (const bool callerReads : {false, true}) {
      // The ids start empty in each pass. Kept from the first, they would hide that the second
      // learned nothing.
      Pids pids;
      HttpClient client(clock_, {.baseUrl = server_.baseUrl().toString() + u"/api/v1"_s});
      client.addInterceptor(std::make_shared<PidInterceptor>(pids));
      HttpRequest request;
      request.path = u"/list"_s;
      request.callerReadsJson = callerReads;
      const HttpResponse reply = await(client.send(request));
      // JsonLeft::No means that the body was parsed. With callerReads false that holds for all
      // rows; with true it holds just where the body can teach something.
      QCOMPARE(reply.jsonLeft == HttpResponse::JsonLeft::No, parsed || !callerReads);
      QCOMPARE(pids.roomPid(15).value_or(QString()), roomPid);
      QCOMPARE(pids.userPid(7).value_or(QString()), userPid);
      // An unknown post falls back to an empty PostRef, whose room 0 matches the "none" of the
      // table.
      QCOMPARE(pids.postOf(u"Pst1"_s).value_or(Pids::PostRef{}).roomId, postRoom);
    }
  }

  // ---- addresses ----

  void movedAddress_data()
  {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("moved"); // null: none
    // The query moves along with the path.
    QTest::newRow("shops") << u"/explore/shops?x=1"_s << u"/p?x=1"_s;
    // Without anything after it, /explore/post names no post and has no new address.
    QTest::newRow("post alone") << u"/explore/post"_s << QString();
    QTest::newRow("post") << u"/explore/post/a/b"_s << u"/post/a/b"_s;
    // This address has its own target. Merely dropping /explore would give /communities/browse,
    // which is itself an old address, as a later row shows.
    QTest::newRow("browse") << u"/explore/communities/browse"_s << u"/communities/explore"_s;
    QTest::newRow("communities") << u"/explore/communities"_s << u"/communities"_s;
    QTest::newRow("old browse") << u"/communities/browse"_s << u"/communities/explore"_s;
    // The percent encoding is carried over as written and is not decoded on the way.
    QTest::newRow("tag") << u"/explore/tag/%D8%B3%D9%84%D8%A7%D9%85"_s
                         << u"/tag/%D8%B3%D9%84%D8%A7%D9%85"_s;
    QTest::newRow("businesses") << u"/explore/businesses"_s << u"/b"_s;
    QTest::newRow("product") << u"/explore/product/Prd5"_s << u"/p/Prd5"_s;
    QTest::newRow("reels") << u"/explore/reels"_s << u"/reels"_s;
    QTest::newRow("explore") << u"/explore"_s << QString();
  }

  void movedAddress()
  {
    QFETCH(QString, address);
    QFETCH(QString, moved);
    // The test function has the same name as the function it tests, so the call needs the
    // namespace.
    QCOMPARE(quorel::movedAddress(address).value_or(QString()), moved);
  }

  void canonicalFromMemory_data()
  {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("canonical"); // null: already canonical
    // jump holds the seq of a message. Room 15 with seq 40 is the post Pst40, so the numeric
    // parameter becomes m with the code.
    QTest::newRow("room with jump") << u"/rooms/15?jump=40"_s << u"/rooms/abc123?m=Pst40"_s;
    QTest::newRow("room by number") << u"/call/15"_s << u"/call/abc123"_s;
    QTest::newRow("canonical room") << u"/rooms/abc123?m=Pst40"_s << QString();
    // A reserved word belongs to the app's own pages and is not looked up as a name.
    QTest::newRow("reserved word") << u"/settings"_s << QString();
    QTest::newRow("at name") << u"/@sara"_s << QString();
    QTest::newRow("profile by number") << u"/profile/7"_s << u"/sara"_s;
    // A user with a name gets it as the address; the public id is just another way in.
    QTest::newRow("user by pid") << u"/usr7aa"_s << u"/sara"_s;
    QTest::newRow("user canonical") << u"/sara"_s << QString();
    QTest::newRow("preview of a room") << u"/preview/abc123"_s << u"/team_room"_s;
    // The page in the address is the one learned with the post, sara, and not the name of room 15,
    // team_room.
    QTest::newRow("post by room and seq") << u"/post/15/40"_s << u"/sara/post/Pst40"_s;
    QTest::newRow("post by code") << u"/post/Pst40"_s << u"/sara/post/Pst40"_s;
    QTest::newRow("post on its page") << u"/sara/post/Pst40"_s << QString();
    // A reel's address has the code alone, without the page in front of it.
    QTest::newRow("reel") << u"/reels/15/40"_s << u"/reels/Pst40"_s;
    // Moved addresses are handled by this function too, so a caller does not have to apply
    // movedAddress() first.
    QTest::newRow("moved") << u"/explore/shops"_s << u"/p"_s;
  }

  void canonicalFromMemory()
  {
    QFETCH(QString, address);
    QFETCH(QString, canonical);
    Pids pids;
    pids.learn(QJsonArray{
        QJsonObject{{"id", 7}, {"user_pid", "usr7aa"}, {"username", "sara"}},
        QJsonObject{{"id", 15},
                    {"room_pid", "abc123"},
                    {"username", "team_room"},
                    {"type", "room"},
                    {"kind", "group"}},
        QJsonObject{
            {"room_id", 15}, {"seq", 40}, {"code", "Pst40"}, {"home_id", 3}, {"page", "sara"}}});
    HttpClient client(clock_, {.baseUrl = server_.baseUrl().toString() + u"/api/v1"_s});
    // The server has no routes in this test, so the answers have to come from what was learned
    // above.
    QCOMPARE(await(canonicalLocation(client, pids, address)).value_or(QString()), canonical);
  }

  // Checks the lookups made when nothing has been learned yet. The steps share one Pids, so later
  // ones run with whatever earlier replies have taught.
  void canonicalAsksTheServer()
  {
    Pids pids;
    HttpClient client(clock_, {.baseUrl = server_.baseUrl().toString() + u"/api/v1"_s});
    client.addInterceptor(std::make_shared<PidInterceptor>(pids));
    // Two questions follow one another: first the public id of room 15, then the code of message
    // 40. The second is asked under the public id and so depends on the first answer.
    server_.replyJson("GET", u"/api/v1/pids/rooms/15"_s, 200, QJsonObject{{"room_pid", "abc123"}});
    server_.replyJson("GET", u"/api/v1/rooms/abc123/messages/40/code"_s, 200,
                      QJsonObject{{"code", "Pst40"}});
    // jump goes and m is added at the end, while the unrelated parameter keeps its place and its
    // encoding.
    QCOMPARE(await(canonicalLocation(client, pids, u"/rooms/15?jump=40&x=a%20b"_s)),
             std::optional<QString>(u"/rooms/abc123?x=a%20b&m=Pst40"_s));

    server_.replyJson(
        "GET", u"/api/v1/pages/<name>"_s, 200,
        QJsonObject{{"id", 31}, {"type", "user"}, {"user_pid", "usr31c"}, {"username", "Kian"}});
    // The name in the result is spelled as the server has it, Kian, and not as it was typed.
    QCOMPARE(await(canonicalLocation(client, pids, u"/KIAN"_s)),
             std::optional<QString>(u"/Kian"_s));
    // The server is asked with the typed spelling; nothing folds the case beforehand.
    QCOMPARE(server_.requests().constLast().params.value("name"), u"KIAN"_s);

    server_.replyJson(
        "GET", u"/api/v1/products/<x>"_s, 200,
        QJsonObject{{"id", 12}, {"code", "Prd12"}, {"owner_id", 1}, {"title", "Lamp"}});
    QCOMPARE(await(canonicalLocation(client, pids, u"/p/12"_s)),
             std::optional<QString>(u"/p/Prd12"_s));

    // The server cannot answer: the address stays.
    server_.reply("GET", u"/api/v1/pages/<name>"_s, TestResponse::error(500, u"x"_s, u"y"_s));
    QCOMPARE(await(canonicalLocation(client, pids, u"/nobody"_s)), std::nullopt);
    // Text from the address goes into the request as one encoded segment.
    server_.replyJson("GET", u"/api/v1/messages/by-code/<code>"_s, 200, QJsonObject{});
    // Both lookups by code answer with an empty object, so neither yields a post and the search
    // can run to its end.
    server_.replyJson("GET", u"/api/v1/explore/posts/by-code/<code>"_s, 200, QJsonObject{});
    // The segment decodes to a/b?c. Put into the request unencoded, its slash would add a segment
    // and its question mark would begin a query.
    await(canonicalLocation(client, pids, u"/post/a%2Fb%3Fc"_s));
    // The route parameter is compared in decoded form. It equals the whole text only if the text
    // arrived as a single segment.
    QVERIFY(server_.waitForRequest([](const TestRequest& r) {
      return r.path.startsWith(u"/api/v1/messages/by-code/"_s) &&
             r.params.value("code") == u"a/b?c"_s;
    }));
  }

  // ---- push ----

  void pushIsUnavailableHere()
  {
    UnavailablePushMessaging messaging;
    int registrations = 0;
    PushService push(
        [&](QString, QString) -> QCoro::Task<> {
          ++registrations;
          co_return;
        },
        messaging, clock_);
    // start() has to return normally on a platform without push; an exception would fail the test
    // here.
    await(push.start());
    QVERIFY(!push.isStarted());
    QVERIFY(!push.isRegistered());
    QCOMPARE(registrations, 0);
  }

  void pushRegistersTheTokenWhereAvailable()
  {
    ScriptedPush messaging;
    // Push data arrives as text, so the room is "12" and has to be converted to a number.
    messaging.launchedBy = QVariantMap{{"room", "12"}, {"type", "call"}};
    QStringList registered;
    PushService push(
        [&](QString platform, QString token) -> QCoro::Task<> {
          registered << platform + u":"_s + token;
          co_return;
        },
        messaging, clock_);
    // The spy has to be in place before start(), because the tap that launched the app is reported
    // while start() runs.
    QSignalSpy taps(&push, &PushService::tapped);
    await(push.start());
    QVERIFY(push.isStarted());
    QVERIFY(push.isRegistered());
    QCOMPARE(messaging.permissionRequests, 1);
    QCOMPARE(registered, QStringList{pushPlatform() + u":tok-1"_s});
    QCOMPARE(taps.count(), 1);
    // Type "call" sets the call flag, and the empty optional and empty text show that no post
    // belongs to this tap.
    QCOMPARE(taps.first().first().value<PushTap>(), (PushTap{12, true, std::nullopt, {}}));

    emit messaging.tokenRefreshed(u"tok-2"_s);
    // The signal itself returns nothing to wait for, so the second registration is polled for
    // while the event loop runs.
    QTRY_COMPARE(registered.size(), 2);
    await(push.start()); // once only
    QCOMPARE(messaging.permissionRequests, 1);
  }

  void pushRegistrationFailureIsLogged()
  {
    ScriptedPush messaging;
    PushService push(
        [](QString, QString) -> QCoro::Task<> {
          // The co_return below is never reached, but it makes the lambda a coroutine. The
          // exception then travels in the task and surfaces where the task is awaited, not in the
          // call itself.
          throw ApiError::badResponse(503, QJsonObject{{"error", QJsonObject{{"code", "down"}}}});
          co_return;
        },
        messaging, clock_);
    // This has to be set before the message appears, and Qt Test fails the test if it never does.
    // It therefore checks the log line as well as hiding it.
    QTest::ignoreMessage(QtWarningMsg, "push registration failed: HTTP 503 down");
    // The failure must not leave start(); the missing registration shows in isRegistered() alone.
    await(push.start());
    QVERIFY(!push.isRegistered());
  }

  void pushTaps_data()
  {
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<bool>("tapped");
    QTest::addColumn<qint64>("room");
    QTest::addColumn<bool>("call");
    QTest::addColumn<qint64>("seq"); // -1: none
    QTest::addColumn<QString>("code");
    QTest::newRow("message") << QVariantMap{{"room", "5"}} << true << qint64(5) << false
                             << qint64(-1) << QString();
    // A room that is not a number drops the tap altogether instead of reporting room 0.
    QTest::newRow("room not a number")
        << QVariantMap{{"room", "five"}} << false << qint64(0) << false << qint64(-1) << QString();
    // The type alone is not enough: without a room there is nothing to open.
    QTest::newRow("no room") << QVariantMap{{"type", "call"}} << false << qint64(0) << false
                             << qint64(-1) << QString();
    QTest::newRow("post") << QVariantMap{{"room", "5"},
                                         {"type", "post"},
                                         {"seq", "9"},
                                         {"code", "Pst9"}}
                          << true << qint64(5) << false << qint64(9) << u"Pst9"_s;
    // A post without its seq still opens the room; just the jump to the post is lost.
    QTest::newRow("post without seq") << QVariantMap{{"room", "5"}, {"type", "post"}} << true
                                      << qint64(5) << false << qint64(-1) << QString();
    // seq is read for type "post" and ignored here, so a plain message carries none.
    QTest::newRow("seq of a message") << QVariantMap{{"room", "5"}, {"seq", "9"}} << true
                                      << qint64(5) << false << qint64(-1) << QString();
  }

  void pushTaps()
  {
    QFETCH(QVariantMap, data);
    QFETCH(bool, tapped);
    QFETCH(qint64, room);
    QFETCH(bool, call);
    QFETCH(qint64, seq);
    QFETCH(QString, code);
    // tap() does not depend on push being available or on start(), so the unavailable messaging is
    // enough.
    UnavailablePushMessaging messaging;
    PushService push([](QString, QString) -> QCoro::Task<> { co_return; }, messaging, clock_);
    QSignalSpy taps(&push, &PushService::tapped);
    push.tap(data);
    // A dropped tap emits no signal at all, rather than one with empty contents.
    QCOMPARE(taps.count(), tapped ? 1 : 0);
    if (tapped) {
      const PushTap t = taps.first().first().value<PushTap>();
      QCOMPARE(t.roomId, room);
      QCOMPARE(t.call, call);
      QCOMPARE(t.seq.value_or(-1), seq);
      QCOMPARE(t.code, code);
    }
    // The tap that follows would be valid on its own, so an unchanged count can only be due to
    // dispose().
    push.dispose();
    push.tap(QVariantMap{{"room", "5"}});
    QCOMPARE(taps.count(), tapped ? 1 : 0); // dropped after dispose
  }

  void pushTokenRegistrationCall()
  {
    HttpClient client(clock_, {.baseUrl = server_.baseUrl().toString() + u"/api/v1"_s});
    // The reply has no body, and the call has to accept that as success.
    server_.reply("PUT", u"/api/v1/me/push-token"_s, TestResponse::empty(204));
    await(registerPushToken(client, u"Linux"_s, u"tok"_s));
    // The body is compared as text; QJsonObject writes its keys in sorted order, so platform comes
    // before token.
    QCOMPARE(server_.requests().constLast().body, R"({"platform":"Linux","token":"tok"})");
  }
};

QTEST_GUILESS_MAIN(TestPids)
#include "tst_pids.moc"
