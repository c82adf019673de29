// Message operations that go straight to the server: their requests, what they store, their
// failures, and a poll kept fresh.

#include "await.h"
#include "chat/api/messages_api.h"
#include "chat/poll_state.h"
#include "chat/sealed_bodies.h"
#include "net/api_error.h"
#include "repo_fixture.h"
#include "store/db_internal.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

using Operation = std::function<QCoro::Task<>(ChatRepository*)>;
// Operation is the cell type of a test-table column, so Qt's meta-type system has to know it
// before addColumn and QFETCH can carry the function from a data slot to its test.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(QList<quorel::test::ChatWorld::LostReply>)

namespace {

// The expected paths below spell this id out, as in "/rooms/7/messages/5", so changing the
// constant means changing those strings too.
constexpr qint64 kRoom = 7;
constexpr qint64 kSecret = 9;

// Each test builds its own rig, so the request counts and stored rows it checks come from that
// test alone.
struct OpsRig : RepoRig
{
  // The rooms must exist in the world before refreshRoom asks the server for one. Room 9 is added
  // but not fetched, so a test that needs the cache to know it as secret has to refresh it first.
  OpsRig()
  {
    world.addRoom({{"id", kRoom}});
    world.addRoom({{"id", kSecret}, {"type", "secret"}});
    // The cache knows room 7: an edit goes in the clear only where the room is known not to
    // be a secret chat.
    await(repo->refreshRoom(kRoom));
  }

  /// The body of the only request to `path`, its new client message id made "<id>".
  QByteArray sentBody(const QByteArray& method, const QString& path) const
  {
    // The server's log is searched with the full path, while callers here pass the path without
    // "/api/v1".
    const QList<TestRequest> sent = server.requestsTo(method, u"/api/v1"_s + path);
    // A wrong count is returned as text in place of a body, so the caller's QCOMPARE fails and
    // shows it: a request sent twice reads "requests: 2".
    if (sent.size() != 1)
      return "requests: " + QByteArray::number(sent.size());
    // The pattern wants a lower-case UUID with a 4 at the start of its third group. An id of
    // another shape is not replaced, so the comparison with "<id>" fails.
    static const QRegularExpression uuid(
        u"\"client_msg_id\":\"[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}\""_s);
    // The result is compared as raw bytes, so member order and spacing count. A body without a
    // client id passes through unchanged.
    return QString::fromUtf8(sent.first().body)
        .replace(uuid, u"\"client_msg_id\":\"<id>\""_s)
        .toUtf8();
  }
};

} // namespace

// Slots ending in _data fill the table for the slot of the same name, which then runs once per row
// with a new rig.
class TestMessageOps : public QObject
{
  Q_OBJECT

private slots:
  // Qt Test calls this after each test function and each data row. A worker still running after
  // ten seconds fails that test here, before the next one starts.
  void cleanup() { QVERIFY(db::detail::waitForAbandonedWorkers(10'000)); }

  // The lambdas take the repository as a parameter because no rig exists yet when the table is
  // filled. They capture nothing, so the coroutine needs nothing from the lambda object after its
  // first suspension.
  void requests_data()
  {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");

    // Edit goes through the repository itself, which has to choose between a clear and a sealed
    // body; the other rows of this table use MessagesApi directly.
    QTest::newRow("edit") << Operation([](ChatRepository* r) -> QCoro::Task<> {
      co_await r->edit(kRoom, 5, u"fixed"_s);
    }) << QByteArray("PATCH")
                          << u"/rooms/7/messages/5"_s << QByteArray(R"({"body":"fixed"})");
    // The temporary MessagesApi lives until the end of the full co_await expression, so it is
    // still there when the reply comes. The empty QByteArray expects a request with no body.
    QTest::newRow("remove") << Operation([](ChatRepository* r) -> QCoro::Task<> {
      co_await MessagesApi(r->api()).remove(kRoom, 5);
    }) << QByteArray("DELETE")
                            << u"/rooms/7/messages/5"_s << QByteArray();
    // The list is a named local, so it stays in the coroutine frame while the call is awaited.
    QTest::newRow("remove many") << Operation([](ChatRepository* r) -> QCoro::Task<> {
      const QList<qint64> seqs{3, 4};
      co_await MessagesApi(r->api()).removeMany(kRoom, seqs);
    }) << QByteArray("POST") << u"/rooms/7/messages/delete"_s
                                 << QByteArray(R"({"seqs":[3,4]})");
    // The path names no room: the source room travels in the body beside the targets. The client
    // id is created by the call, which is why the expected text holds the "<id>" placeholder.
    QTest::newRow("forward")
        << Operation([](ChatRepository* r) -> QCoro::Task<> {
             const QList<qint64> seqs{3, 4};
             const QList<qint64> to{8, 9};
             co_await MessagesApi(r->api()).forward(kRoom, seqs, to);
           })
        << QByteArray("POST") << u"/messages/forward"_s
        << QByteArray(R"({"from_room":7,"seqs":[3,4],"to_rooms":[8,9],"client_msg_id":"<id>"})");
    QTest::newRow("react") << Operation([](ChatRepository* r) -> QCoro::Task<> {
      co_await MessagesApi(r->api()).react(kRoom, 5, u"👍"_s);
    }) << QByteArray("POST")
                           << u"/rooms/7/messages/5/reactions"_s << QByteArray(R"({"emoji":"👍"})");
    QTest::newRow("bot button") << Operation([](ChatRepository* r) -> QCoro::Task<> {
      co_await MessagesApi(r->api()).pressButton(kRoom, 5, u"buy:2"_s);
    }) << QByteArray("POST") << u"/rooms/7/messages/5/callback"_s
                                << QByteArray(R"({"data":"buy:2"})");
    QTest::newRow("vote") << Operation([](ChatRepository* r) -> QCoro::Task<> {
      const QList<qint64> options{0, 2};
      co_await MessagesApi(r->api()).vote(3, options);
    }) << QByteArray("PUT")
                          << u"/polls/3/vote"_s << QByteArray(R"({"options":[0,2]})");
    QTest::newRow("close poll") << Operation([](ChatRepository* r) -> QCoro::Task<> {
      co_await MessagesApi(r->api()).closePoll(3);
    }) << QByteArray("POST") << u"/polls/3/close"_s
                                << QByteArray();
  }

  // Runs one row: the reply is put in place first, then the operation runs to its end, then the
  // single request to that path is compared.
  void requests()
  {
    QFETCH(Operation, operation);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    OpsRig rig;
    // One reply, {"id": 3}, serves the whole table, since these rows check what is sent and not
    // what is returned.
    rig.server.replyJson(method, u"/api/v1"_s + path, 200, QJsonObject{{"id", 3}});
    await(operation(rig.repo.get()));
    QCOMPARE(rig.sentBody(method, path), body);
    QVERIFY(rig.messages(kRoom).isEmpty()); // the realtime events bring the change
  }

  // A forward whose reply is lost is tried again as the same forward (one client id), and the
  // server, which keeps one forward per id, makes one copy of it.
  void aForwardWhoseReplyIsLostArrivesOnce_data()
  {
    // Each row lists the losses the world applies to forward replies, and whether the caller
    // should still see success in the end.
    QTest::addColumn<QList<ChatWorld::LostReply>>("lost");
    QTest::addColumn<bool>("forwarded");
    using L = ChatWorld::LostReply;
    QTest::newRow("cut off once") << QList<L>{L::CutOff} << true;
    QTest::newRow("dropped once") << QList<L>{L::Dropped} << true;
    QTest::newRow("cut off twice") << QList<L>{L::CutOff, L::CutOff} << true;
    // Eight losses are enough to outlast the client's tries, so this row ends in an ApiError. The
    // copy in room 8 is still expected, because the server had acted before the reply was lost.
    QTest::newRow("lost every time") << QList<L>(8, L::CutOff) << false;
  }

  void aForwardWhoseReplyIsLostArrivesOnce()
  {
    QFETCH(QList<ChatWorld::LostReply>, lost);
    QFETCH(bool, forwarded);
    OpsRig rig;
    // Room 8 is the target and is not part of OpsRig, so it has to be added here. The message put
    // into room 7 is the one forwarded below as seq 1.
    rig.world.addRoom({{"id", 8}});
    rig.world.addMessage(kRoom, {{"author_id", 2}, {"body", "worth passing on"}});
    // A request first, so that the forward goes over a connection already kept alive.
    await(rig.repo->refreshRoom(kRoom));
    rig.world.lostForwardReplies = lost;
    // The error is recorded, not failed on at once, because the last row expects it. An exception
    // of another type is not caught here.
    bool failed = false;
    try {
      const QList<qint64> seqs{1};
      const QList<qint64> to{8};
      await(MessagesApi(rig.repo->api()).forward(kRoom, seqs, to));
    } catch (const ApiError&) {
      failed = true;
    }
    QCOMPARE(failed, !forwarded);
    // Checked in the failing row too: an error tells the caller that no answer came, not that
    // nothing was forwarded.
    QCOMPARE(rig.world.messages(8).size(), 1);
    const QList<QJsonObject> tries = rig.world.forwards();
    // One lost reply already needs a second try, so two is the lowest count that fits every row.
    QVERIFY(tries.size() >= 2);
    QSet<QString> ids;
    // The ids of the tries go into a set, so a repeated id leaves one entry and a fresh id per try
    // would leave several.
    for (const QJsonObject& body : tries)
      ids.insert(body.value("client_msg_id").toString());
    QCOMPARE(ids.size(), 1);
    // A body without the id gives an empty string, and several of those would also make a set of
    // one. This check tells that case apart.
    QVERIFY(!ids.begin()->isEmpty());

    // Another forward of the same messages is a new one.
    rig.world.lostForwardReplies.clear();
    // The losses are cleared before this call, so that entries left over from the row cannot
    // disturb it.
    const QList<qint64> seqs{1};
    const QList<qint64> to{8};
    await(MessagesApi(rig.repo->api()).forward(kRoom, seqs, to));
    // The server keeps one forward per id, so a second copy shows that the new call made a new id:
    // one from before plus one now.
    QCOMPARE(rig.world.messages(8).size(), 2);
  }

  void anEditInASecretChatIsSealedEvenWhenEmpty_data()
  {
    QTest::addColumn<QString>("text");
    // The second row passes a null QString. It guards against a shortcut that takes an empty text
    // as nothing to seal and sends it in the clear.
    QTest::newRow("text") << u"fixed"_s;
    QTest::newRow("empty") << QString();
  }

  void anEditInASecretChatIsSealedEvenWhenEmpty()
  {
    QFETCH(QString, text);
    // No key on this device: sealing fails, and nothing goes out.
    OpsRig rig;
    // The rig caches room 7 alone, so the secret room is fetched here for the repository to know
    // its type.
    await(rig.repo->refreshRoom(kSecret));
    QVERIFY_THROWS_EXCEPTION(NoSecretKey, await(rig.repo->edit(kSecret, 5, text)));
    // The exception alone would not show that the request stayed home, so the server's log is
    // checked as well.
    QCOMPARE(rig.count("PATCH", u"/rooms/9/messages/5"_s), 0);
  }

  // The table has no method column because these operations all use POST; polls have a path of
  // their own.
  void newMessages_data()
  {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");

    // The arguments are latitude, longitude, accuracy and the seq replied to. Here 12.5 becomes
    // "accuracy" and 4 becomes "parent_seq".
    QTest::newRow("location") << Operation([](ChatRepository* r) -> QCoro::Task<> {
      co_await r->sendLocation(kRoom, 35.5, 51.25, 12.5, 4);
    }) << u"/rooms/7/messages"_s
                              << QByteArray(
                                     R"({"client_msg_id":"<id>","body":"","parent_seq":4,)"
                                     R"("location":{"lat":35.5,"lng":51.25,"accuracy":12.5}})");
    // An accuracy of 0 is left out of the body, with the same result as giving none, while a
    // missing parent is sent as null.
    QTest::newRow("location, accuracy 0")
        << Operation([](ChatRepository* r) -> QCoro::Task<> {
             co_await r->sendLocation(kRoom, 35.5, 51.25, 0.0);
           })
        << u"/rooms/7/messages"_s
        << QByteArray(R"({"client_msg_id":"<id>","body":"",)"
                      R"("parent_seq":null,"location":{"lat":35.5,"lng":51.25}})");
    QTest::newRow("location, no accuracy")
        << Operation([](ChatRepository* r) -> QCoro::Task<> {
             co_await r->sendLocation(kRoom, 35.5, 51.25);
           })
        << u"/rooms/7/messages"_s
        << QByteArray(R"({"client_msg_id":"<id>","body":"",)"
                      R"("parent_seq":null,"location":{"lat":35.5,"lng":51.25}})");
    QTest::newRow("story reply")
        << Operation([](ChatRepository* r) -> QCoro::Task<> {
             const StoryRef story{
                 .id = 11, .thumb = u"/t.jpg"_s, .video = true, .caption = u"sea"_s};
             co_await r->sendStoryReply(kRoom, u"nice"_s, story);
           })
        << u"/rooms/7/messages"_s
        << QByteArray(R"({"client_msg_id":"<id>","body":"nice","story":)"
                      R"({"id":11,"thumb":"/t.jpg","video":true,"caption":"sea"}})");
    // Fields of the story still at their defaults are left out, video included: false is not
    // written, so the id stands alone.
    QTest::newRow("story reply, bare")
        << Operation([](ChatRepository* r) -> QCoro::Task<> {
             const StoryRef story{.id = 11};
             co_await r->sendStoryReply(kRoom, u"nice"_s, story);
           })
        << u"/rooms/7/messages"_s
        << QByteArray(R"({"client_msg_id":"<id>","body":"nice","story":{"id":11}})");
    QTest::newRow("poll")
        << Operation([](ChatRepository* r) -> QCoro::Task<> {
             PollDraft draft{.question = u"Lunch?"_s, .multiple = true, .results = u"after_vote"_s};
             draft.options = QStringList{u"Rice"_s, u"Soup"_s};
             // The zone is 12600 seconds, or 3 h 30 min, ahead of UTC, so 12:30 there must go out
             // as 09:00Z.
             draft.closesAt = QDateTime(QDate(2026, 3, 1), QTime(12, 30), QTimeZone(12600));
             co_await r->createPoll(kRoom, draft);
           })
        << u"/rooms/7/polls"_s
        << QByteArray(R"({"client_msg_id":"<id>","question":"Lunch?","options":["Rice","Soup"],)"
                      R"("multiple":true,"anonymous":false,"results":"after_vote",)"
                      R"("closes_at":"2026-03-01T09:00:00.000Z"})");
    QTest::newRow("sticker") << Operation([](ChatRepository* r) -> QCoro::Task<> {
      co_await r->sendSticker(kRoom, 31, 4);
    }) << u"/rooms/7/messages"_s
                             << QByteArray(
                                    R"({"client_msg_id":"<id>","sticker_id":31,"parent_seq":4})");
    QTest::newRow("sticker, no reply")
        << Operation([](ChatRepository* r) -> QCoro::Task<> { co_await r->sendSticker(kRoom, 31); })
        << u"/rooms/7/messages"_s
        << QByteArray(R"({"client_msg_id":"<id>","sticker_id":31,"parent_seq":null})");
    // Without a deadline the "closes_at" key is absent, not null, and the draft's defaults give
    // "multiple" false and "results" "always".
    QTest::newRow("poll, no deadline")
        << Operation([](ChatRepository* r) -> QCoro::Task<> {
             PollDraft draft{.question = u"Lunch?"_s};
             draft.options = QStringList{u"Rice"_s};
             co_await r->createPoll(kRoom, draft);
           })
        << u"/rooms/7/polls"_s
        << QByteArray(R"({"client_msg_id":"<id>","question":"Lunch?","options":["Rice"],)"
                      R"("multiple":false,"anonymous":false,"results":"always"})");
  }

  void newMessages()
  {
    QFETCH(Operation, operation);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    OpsRig rig;
    // With the world's message events switched off, a row found in the store can only have come
    // from the reply.
    rig.world.sendMessageEvents = false;
    // The poll route adds a real message to the world and answers with it, so the reply carries a
    // seq that can be compared with lastSeq.
    rig.server.route("POST", u"/api/v1/rooms/<id>/polls"_s, [&rig](const TestRequest& r) {
      return TestResponse::json(200, rig.world.addMessage(r.params.value("id").toLongLong(),
                                                          {{"body", ""}, {"author_id", 1}}));
    });
    await(operation(rig.repo.get()));
    QCOMPARE(rig.sentBody("POST", path), body);
    // The reply is stored at once, as the server's row.
    const QList<db::Message> stored = rig.messages(kRoom);
    // Exactly one row also shows that no provisional copy was left beside the server's.
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().seq, rig.world.lastSeq(kRoom));
  }

  // A refusal (403) and a server fault (500) must both arrive as an ApiError, with nothing left in
  // the store.
  void failuresReachTheCaller()
  {
    OpsRig rig;
    rig.server.replyJson("*", u"/api/v1/rooms/7/messages/5/reactions"_s, 403,
                         QJsonObject{{"error", QJsonObject{{"code", "forbidden"}}}});
    rig.server.replyJson("POST", u"/api/v1/rooms/7/messages"_s, 500, QJsonObject{});
    try {
      await(MessagesApi(*rig.api).react(kRoom, 5, u"👍"_s));
      QFAIL("a refused reaction returned");
    } catch (const ApiError& e) {
      QCOMPARE(e.status(), 403);
    }
    QVERIFY_THROWS_EXCEPTION(ApiError, await(rig.repo->sendLocation(kRoom, 1, 2)));
    // A sticker has no local row and is not tried again.
    QVERIFY_THROWS_EXCEPTION(ApiError, await(rig.repo->sendSticker(kRoom, 31)));
    QVERIFY(rig.messages(kRoom).isEmpty());
    // One POST from the location and one from the sticker make two. A repeat of either would raise
    // the count.
    QCOMPARE(rig.server.requestsTo("POST", u"/api/v1/rooms/7/messages"_s).size(), 2);
  }

  void aPollIsFetchedAgainOnItsChangesOnly()
  {
    OpsRig rig;
    // The counter numbers the replies, so the version held by the poll tells which GET it came
    // from. The handler refers to this local, which therefore has to outlive the server's use of
    // it.
    int version = 0;
    rig.server.route("GET", u"/api/v1/polls/7"_s, [&version](const TestRequest&) {
      return TestResponse::json(200, QJsonObject{{"id", 7}, {"version", ++version}});
    });
    // Creating the state is enough to start the first fetch; no call to refresh is needed.
    PollState poll(rig.repo.get(), 7);
    QVERIFY(rig.waitUntil([&] { return poll.hasValue(); }));
    QCOMPARE(poll.value().value("version").toInt(), 1);

    // Poll 8 is somebody else's change. The two GETs counted below are the first fetch and the one
    // for poll 7's own signal.
    emit rig.repo->pollChanged(8);
    emit rig.repo->pollChanged(7);
    QVERIFY(rig.waitUntil([&] { return poll.value().value("version").toInt() == 2; }));
    QCOMPARE(rig.count("GET", u"/polls/7"_s), 2);
    QCOMPARE(rig.count("GET", u"/polls/8"_s), 0);
  }

  void aFailedFirstPollFetchEndsIt()
  {
    OpsRig rig;
    rig.server.replyJson("GET", u"/api/v1/polls/7"_s, 404, QJsonObject{});
    PollState poll(rig.repo.get(), 7);
    // With no copy to fall back on, a failed first fetch is final: the state has ended, holds an
    // error and has no value.
    QVERIFY(rig.waitUntil([&] { return poll.hasEnded(); }));
    QVERIFY(!poll.hasValue());
    QVERIFY(!poll.error().isEmpty());
    emit rig.repo->pollChanged(7);
    poll.refresh();
    // Nothing signals that a request was not made, so the test gives a stray one 50 ms to appear
    // before counting.
    QTest::qWait(50);
    QCOMPARE(rig.count("GET", u"/polls/7"_s), 1);
  }

  // A later failure keeps the copy shown, and the next change fetches again.
  void aLaterFailureKeepsThePoll()
  {
    OpsRig rig;
    int version = 0;
    rig.server.route("GET", u"/api/v1/polls/7"_s, [&version](const TestRequest&) {
      ++version;
      // The second GET alone fails. The counter still rises, so the next good reply carries
      // version 3 and version 2 is never shown.
      if (version == 2)
        return TestResponse::error(500, u"oops"_s, u"Broken"_s);
      return TestResponse::json(200, QJsonObject{{"id", 7}, {"version", version}});
    });
    PollState poll(rig.repo.get(), 7);
    QVERIFY(rig.waitUntil([&] { return poll.hasValue(); }));
    poll.refresh();
    QVERIFY(rig.waitUntil([&] { return !poll.error().isEmpty(); }));
    QVERIFY(!poll.hasEnded());
    // The error is set while the value stays at version 1, so a caller can find both present at
    // once.
    QCOMPARE(poll.value().value("version").toInt(), 1);
    emit rig.repo->pollChanged(7);
    QVERIFY(rig.waitUntil([&] { return poll.value().value("version").toInt() == 3; }));
    // A successful fetch clears the error of the one before it.
    QVERIFY(poll.error().isEmpty());
  }

  // Changes announced while a GET is on its way make exactly one more: the last copy wins.
  void changesDuringAFetchMakeOneMore()
  {
    OpsRig rig;
    int version = 0;
    rig.server.route("GET", u"/api/v1/polls/7"_s, [&version](const TestRequest&) {
      ++version;
      // The version is taken when the request arrives, and the 100 ms delay keeps the reply on its
      // way while the changes below are announced.
      return TestResponse::json(200, QJsonObject{{"id", 7}, {"version", version}}).withDelay(100);
    });
    PollState poll(rig.repo.get(), 7);
    // The signals must fall during the fetch, so the test waits until the server has seen the GET
    // before sending them.
    QVERIFY(rig.server.waitForRequest("GET", u"/api/v1/polls/7"_s));
    for (int i = 0; i < 20; ++i)
      emit rig.repo->pollChanged(7);
    poll.refresh();
    // Twenty signals and one refresh come to 21 triggers, which must fold into a single further
    // GET, giving version 2.
    QVERIFY(rig.waitUntil([&] { return poll.value().value("version").toInt() == 2; }));
    // The pause is longer than a delayed reply, so a third GET would have been both sent and
    // answered by now.
    QTest::qWait(250);
    QCOMPARE(rig.count("GET", u"/polls/7"_s), 2);
    QCOMPARE(poll.fetchCount(), 2);
    QCOMPARE(poll.value().value("version").toInt(), 2);
  }

  // A null repository is accepted: the state stays pending, with neither a value nor an end, so
  // waiting code sees no failure.
  void withoutARepositoryAPollNeverArrives()
  {
    PollState poll(nullptr, 7);
    QVERIFY(!poll.hasValue());
    QVERIFY(!poll.hasEnded());
  }
};

// The tests need an event loop but no GUI. The moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMessageOps)
#include "tst_message_ops.moc"
