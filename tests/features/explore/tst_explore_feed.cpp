// The explore feed of a signed-in window against the loopback feed server: the request of each
// mode with its exclusion list, pages merged (repeats, the end, failures and replies of the
// wrong shape), the guards, seen reports on the window's FakeClock, following a post's home
// room, and starting over when the server's classic switch or the account changes.

#include "await.h"
#include "chat/api/post_records.h"
#include "features/explore/explore_feed.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// The two feed routes answer in different shapes: kFeed sends a bare array of posts, kForYou an
// object whose "items" rows each wrap a "post". A scripted reply has to use the shape of its
// route, or the page counts as failed.
const QString kFeed = u"/api/v1/explore/feed"_s;
const QString kForYou = u"/api/v1/explore/for-you"_s;
const QString kSeen = u"/api/v1/explore/seen"_s;

// Gives the message fields of a post with one video. The attachment id is 1 in each of them, so
// posts made with it differ by url alone.
QJsonObject videoOf(const QString& name)
{
  return {{"attachments",
           QJsonArray{QJsonObject{{"id", 1}, {"mime", "video/mp4"}, {"url", "/files/" + name}}}}};
}

/// Rooms 12 (a channel) and 30 (a community), two posts each with a video, and one text post.
void fillFeed(ExploreWorld& feed)
{
  // Seqs count up within a room in the order of the addPost() calls, so these become 12/1, 12/2,
  // 30/1, 30/2 and the text post 12/3. Tests name those pairs directly, so a post inserted in the
  // middle would shift them.
  feed.addRoom({{"id", 12}, {"type", "channel"}, {"name", "Leila"}});
  feed.addRoom({{"id", 30}, {"type", "community"}, {"name", "Photo"}});
  feed.addPost(12, videoOf(u"a.mp4"_s));
  feed.addPost(12, videoOf(u"b.mp4"_s));
  feed.addPost(30, videoOf(u"c.mp4"_s));
  feed.addPost(30, videoOf(u"d.mp4"_s));
  feed.addPost(12, {{"body", "text only"}});
}

// Builds a post without the server. The fields of `extra` go beside "room_id" and not into
// "message", which is where "room_type", "member" and "home_id" belong; a key that is already
// there is replaced.
QSharedPointer<Post> post(qint64 room, qint64 seq, const QJsonObject& extra = {})
{
  QJsonObject json{{"room_id", room}, {"message", QJsonObject{{"seq", seq}}}};
  for (auto it = extra.begin(); it != extra.end(); ++it)
    json.insert(it.key(), it.value());
  // The time passed is the real one, not that of the window's FakeClock.
  return Post::fromJson(json, QDateTime::currentDateTimeUtc());
}

// The posts as "room/seq" texts such as 12/1, in list order and with repeats kept, so one
// comparison checks content, order and duplicates.
QStringList keys(const ExploreState& state)
{
  QStringList out;
  for (const QSharedPointer<Post>& p : state.posts)
    out << p->key();
  return out;
}

/// [[room, seq], ...] of the posts, compact.
QByteArray pairsOf(const ExploreState& state)
{
  QJsonArray out;
  for (const QSharedPointer<Post>& p : state.posts)
    out.append(QJsonArray{p->roomId(), p->seq()});
  // Compact output has no spaces, for example [[12,1],[12,2]], and can therefore be compared byte
  // for byte with a request body.
  return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

// Changes the one switch in a copy of the server info and hands the whole copy back, so the other
// features stay as they were. A feed that already exists reacts by starting over, which is why
// tests that just want a mode call this before they read the notifier.
void setClassic(SignedInWindow& w, bool on)
{
  SessionNotifier& session = w.scope.read(sessionProvider);
  ServerInfo info = session.session()->info;
  info.features.insert(u"explore_classic"_s, on);
  session.updateInfo(info);
}

// Counts what reached the server on this path since the window was made or clearRequests() was
// last called. The cast gives QCOMPARE an int on both sides.
int requests(SignedInWindow& w, const QString& path)
{
  return int(w.server.requestsTo("POST", path).size());
}

// One text for each seen request that arrived, its posts joined by commas in the order sent: a
// single report of two posts gives one entry like "12/3,30/1", two reports give two entries.
QStringList batches(const ExploreWorld& feed)
{
  QStringList out;
  for (const QList<ExploreWorld::PostKey>& batch : feed.seenBatches()) {
    QStringList posts;
    for (const ExploreWorld::PostKey& p : batch)
      posts << QString::number(p.first) + u'/' + QString::number(p.second);
    out << posts.join(u',');
  }
  return out;
}

/// The feed's first page is in (a lead post counts as held before it).
void settle(ExploreNotifier& notifier)
{
  // A lead post is in the list before any reply, so a size above zero would prove nothing for a
  // private feed; it has to grow past 1. Not loading is no proof either, since that also holds
  // before a request starts. An empty or failed first page ends the wait through done or failed.
  const qsizetype held = notifier.leadPost() ? 1 : 0;
  QTRY_VERIFY(!notifier.state().loading && (notifier.state().posts.size() > held ||
                                            notifier.state().done || notifier.state().failed));
}

} // namespace

// Each test builds its own window and feed world, so no request, seen post or clock time carries
// over. The shared notifier comes from the window's scope and is held by reference; creating it
// already starts the first page, so scripted replies and switches have to be in place before it is
// read.
class TestExploreFeed : public QObject
{
  Q_OBJECT

private slots:
  // `head` and `tail` are the bytes before and after the exclusion list. The two lead rows turn
  // the classic switch on and still expect the for-you route, since a feed opened on a post
  // ignores the switch when it picks its route; a community lead also adds "communities" behind
  // the list.
  void theRequestOfEachMode_data()
  {
    QTest::addColumn<bool>("classic");
    QTest::addColumn<QString>("lead");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("classic") << true << QString() << kFeed << QByteArray("{\"limit\":12")
                             << QByteArray("}");
    QTest::newRow("short videos") << false << QString() << kForYou
                                  << QByteArray("{\"videos\":true,\"limit\":15") << QByteArray("}");
    QTest::newRow("community lead")
        << true << u"community"_s << kForYou << QByteArray("{\"videos\":true,\"limit\":15")
        << QByteArray(",\"communities\":true}");
    QTest::newRow("channel lead") << true << u"channel"_s << kForYou
                                  << QByteArray("{\"videos\":true,\"limit\":15") << QByteArray("}");
  }

  void theRequestOfEachMode()
  {
    QFETCH(bool, classic);
    QFETCH(QString, lead);
    QFETCH(QString, path);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, tail);
    SignedInWindow w;
    // The world hands out two posts a page whatever limit the request names, so a second page is
    // left to ask for.
    ExploreWorld feed(w.world, {.explorePageSize = 2});
    fillFeed(feed);
    setClassic(w, classic);
    std::unique_ptr<ExploreNotifier> own;
    // A private feed is declared after the window and so is destroyed before the scope it was
    // built on. The lead is a post that fillFeed() made: 30/1 for a community, 12/1 for a channel.
    if (!lead.isEmpty())
      own = std::make_unique<ExploreNotifier>(
          w.scope, post(lead == u"community" ? 30 : 12, 1, {{"room_type", lead}}));
    // The shared feed is read just when there is no lead; otherwise its own first page would be
    // counted along with that of the private feed.
    ExploreNotifier& notifier = own ? *own : w.scope.read(exploreProvider);
    QCOMPARE(notifier.classic(), classic);
    settle(notifier);
    QCOMPARE(requests(w, path), 1);
    // The lead counts as held from the start, so even the first request excludes it: [[30,1]] for
    // the community row, [] without a lead.
    const QByteArray firstExclude =
        lead.isEmpty()
            ? QByteArray("[]")
            : QByteArray("[[") + QByteArray::number(lead == u"community" ? 30 : 12) + ",1]]";
    // The comparison is on raw bytes, so it fixes the order of the keys as well as their values.
    QCOMPARE(w.server.requestsTo("POST", path).at(0).body,
             head + ",\"exclude\":" + firstExclude + tail);
    // The next page excludes every post held, in list order.
    const QByteArray held = pairsOf(notifier.state());
    // `held` was taken before more(), because the reply extends the list. Two posts at least make
    // sure that the order inside the exclusion list is put to the test.
    QVERIFY(notifier.state().posts.size() >= 2);
    await(notifier.more());
    QCOMPARE(w.server.requestsTo("POST", path).at(1).body, head + ",\"exclude\":" + held + tail);
    // The route of the other mode must stay untouched through both pages.
    QCOMPARE(requests(w, path == kFeed ? kForYou : kFeed), 0);
  }

  // The rows separate three outcomes of a second page: new posts are appended, a page without a
  // single readable post is the end, and a reply that is no array is a failure. A page of nothing
  // but repeats is neither end nor failure.
  void pagesMerge_data()
  {
    // The first page is [12/1, 12/2]; the second answers `second`.
    QTest::addColumn<QJsonValue>("second");
    QTest::addColumn<QStringList>("posts");
    QTest::addColumn<bool>("done");
    QTest::addColumn<bool>("failed");
    // Makes a row of the classic feed; the extra fields go into "message", unlike those of post(),
    // so a wrong type can be planted in the message itself.
    const auto object = [](qint64 room, qint64 seq, const QJsonObject& message = {}) {
      QJsonObject m{{"seq", seq}};
      for (auto it = message.begin(); it != message.end(); ++it)
        m.insert(it.key(), it.value());
      return QJsonObject{{"room_id", room}, {"message", m}};
    };
    const QStringList first{u"12/1"_s, u"12/2"_s};
    // The values are wrapped in QJsonValue because QTest wants the streamed type to be exactly the
    // type of the column.
    QTest::newRow("only repeats") << QJsonValue(QJsonArray{object(12, 1), object(12, 2)}) << first
                                  << false << false;
    QTest::newRow("empty") << QJsonValue(QJsonArray{}) << first << true << false;
    // Repeats are judged against the posts held before the page arrived: 12/1 is dropped, while
    // 12/7, new and sent twice, goes in twice.
    QTest::newRow("a repeat within the page is kept")
        << QJsonValue(QJsonArray{object(12, 7), object(12, 1), object(12, 7)})
        << QStringList{u"12/1"_s, u"12/2"_s, u"12/7"_s, u"12/7"_s} << false << false;
    QTest::newRow("entries that are no object")
        << QJsonValue(QJsonArray{3, u"x"_s, QJsonValue(), object(30, 4)})
        << QStringList{u"12/1"_s, u"12/2"_s, u"30/4"_s} << false << false;
    // A number as body and a text as room id each cost that one post; 30/6 behind them is still
    // added.
    QTest::newRow("a post of the wrong types is left out")
        << QJsonValue(QJsonArray{
               object(30, 4, {{"body", 5}}),
               QJsonObject{{"room_id", "30"}, {"message", QJsonObject{{"seq", 5}}}}, object(30, 6)})
        << QStringList{u"12/1"_s, u"12/2"_s, u"30/6"_s} << false << false;
    // Here the page had an entry, yet none could be read, and that ends the feed just like an
    // empty array. Repeats can be read, so they do not.
    QTest::newRow("only unreadable posts")
        << QJsonValue(QJsonArray{object(30, 4, {{"body", 5}})}) << first << true << false;
    // The object would be a valid empty page on the for-you route. The classic route takes an
    // array alone, so this is a failure and the list stays as it was.
    QTest::newRow("an object") << QJsonValue(QJsonObject{{"items", QJsonArray{}}}) << first << false
                               << true;
    QTest::newRow("a number") << QJsonValue(4) << first << false << true;
    QTest::newRow("null") << QJsonValue() << first << false << true;
  }

  void pagesMerge()
  {
    QFETCH(QJsonValue, second);
    QFETCH(QStringList, posts);
    QFETCH(bool, done);
    QFETCH(bool, failed);
    SignedInWindow w;
    ExploreWorld feed(w.world);
    setClassic(w, true);
    // The first page is scripted before the notifier is read, since reading it sends the request.
    // The world itself is left without posts.
    w.server.once(
        "POST", kFeed,
        TestResponse::json(
            200, QJsonArray{QJsonObject{{"room_id", 12}, {"message", QJsonObject{{"seq", 1}}}},
                            QJsonObject{{"room_id", 12}, {"message", QJsonObject{{"seq", 2}}}}}));
    ExploreNotifier& notifier = w.scope.read(exploreProvider);
    settle(notifier);
    QCOMPARE(keys(notifier.state()), (QStringList{u"12/1"_s, u"12/2"_s}));
    w.server.once("POST", kFeed, TestResponse::json(200, second));
    await(notifier.more());
    QCOMPARE(keys(notifier.state()), posts);
    QCOMPARE(notifier.state().done, done);
    QCOMPARE(notifier.state().failed, failed);
    QVERIFY(!notifier.state().loading);
    // After the end nothing is asked until refresh; a failure does not block the next try.
    await(notifier.more());
    // The requests are the first page, the scripted second one and, unless the feed has ended, a
    // third. That third is answered by the empty world, because once() replaces a single reply.
    QCOMPARE(requests(w, kFeed), done ? 2 : 3);
    // The third page is well formed, so it also clears the failure that the second may have left.
    if (!done)
      QVERIFY(!notifier.state().failed);
  }

  // On the for-you route an object without "items", or with null there, is an empty page and ends
  // the feed. "items" of another type, or a reply that is no object, is a failure.
  void shortVideoPagesOfTheWrongShape_data()
  {
    QTest::addColumn<QJsonValue>("reply");
    QTest::addColumn<int>("posts");
    QTest::addColumn<bool>("done");
    QTest::addColumn<bool>("failed");
    const QJsonObject row{
        {"post", QJsonObject{{"room_id", 12}, {"message", QJsonObject{{"seq", 1}}}}}};
    // The same row twice gives two posts: as in the classic feed, a page is not checked against
    // itself.
    QTest::newRow("rows") << QJsonValue(QJsonObject{{"items", QJsonArray{row, row}}}) << 2 << false
                          << false;
    QTest::newRow("no items") << QJsonValue(QJsonObject{}) << 0 << true << false;
    QTest::newRow("null items") << QJsonValue(QJsonObject{{"items", QJsonValue()}}) << 0 << true
                                << false;
    // The row whose "post" is a number is skipped, and the readable one behind it keeps the page
    // from being the end.
    QTest::newRow("a row whose post is no object")
        << QJsonValue(QJsonObject{{"items", QJsonArray{QJsonObject{{"post", 3}}, row}}}) << 1
        << false << false;
    QTest::newRow("items that are no list")
        << QJsonValue(QJsonObject{{"items", u"x"_s}}) << 0 << false << true;
    // The bare list that the classic route expects is a failure here.
    QTest::newRow("a list") << QJsonValue(QJsonArray{row}) << 0 << false << true;
    QTest::newRow("a text") << QJsonValue(u"ok"_s) << 0 << false << true;
  }

  void shortVideoPagesOfTheWrongShape()
  {
    QFETCH(QJsonValue, reply);
    QFETCH(int, posts);
    QFETCH(bool, done);
    QFETCH(bool, failed);
    SignedInWindow w;
    ExploreWorld feed(w.world);
    // Queued before the notifier exists, so the odd reply is its first page. settle() returns for
    // all rows, through posts, done or failed.
    w.server.once("POST", kForYou, TestResponse::json(200, reply));
    ExploreNotifier& notifier = w.scope.read(exploreProvider);
    settle(notifier);
    QCOMPARE(notifier.state().posts.size(), posts);
    QCOMPARE(notifier.state().done, done);
    QCOMPARE(notifier.state().failed, failed);
  }

  // The error is queued for one request, so the retry reaches the world again. Ending with four
  // posts shows that the page which failed was fetched after all: the feed has four videos, and
  // two were held.
  void aFailedPageKeepsTheList()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world, {.explorePageSize = 2});
    fillFeed(feed);
    ExploreNotifier& notifier = w.scope.read(exploreProvider);
    settle(notifier);
    const QStringList held = keys(notifier.state());
    QCOMPARE(held.size(), 2);
    w.server.once("POST", kForYou, TestResponse::error(500, u"oops"_s, u"Broken"_s));
    await(notifier.more());
    QCOMPARE(keys(notifier.state()), held);
    QVERIFY(notifier.state().failed);
    // Scrolling near the end asks again.
    await(notifier.more());
    QCOMPARE(notifier.state().posts.size(), 4);
    QVERIFY(!notifier.state().failed);
  }

  void aServerThatRepeatsPostsHeldAddsOnlyNewOnes()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world, {.explorePageSize = 2});
    fillFeed(feed);
    // 30/1 is named as the post that the server sends again although the request excludes it. The
    // list then has to drop the repeat by itself.
    feed.repeated = {{30, 1}};
    setClassic(w, true);
    ExploreNotifier& notifier = w.scope.read(exploreProvider);
    settle(notifier);
    await(notifier.more());
    await(notifier.more());
    const QStringList held = keys(notifier.state());
    QCOMPARE(held.count(u"30/1"_s), 1);
    QCOMPARE(held.size(), 4);
    // A page that brings back a post already held is not an empty page, so it must not end the
    // feed.
    QVERIFY(!notifier.state().done);
  }

  // Three states keep more() from sending: signed out, loading and done. The signed-out case has a
  // block of its own, so its window is gone before the next one is made.
  void theGuards()
  {
    {
      SignedInWindow w({.signedIn = false});
      ExploreNotifier& notifier = w.scope.read(exploreProvider);
      // Nothing can be awaited when no request is expected, so the event loop runs for a moment to
      // let a wrong one show up.
      QTest::qWait(20);
      await(notifier.more());
      QVERIFY(!notifier.state().loading);
      QCOMPARE(requests(w, kForYou), 0);
    }
    SignedInWindow w;
    ExploreWorld feed(w.world);
    fillFeed(feed);
    bool release = false;
    // The empty object is held back until `release` is set, which keeps the feed in its loading
    // state for as long as the test needs. Once let go it counts as an empty page and ends the
    // feed.
    w.server.once("POST", kForYou,
                  TestResponse::json(200, QJsonObject{}).heldUntil([&release] { return release; }));
    ExploreNotifier& notifier = w.scope.read(exploreProvider);
    QTRY_COMPARE(requests(w, kForYou), 1);
    QVERIFY(notifier.state().loading);
    // These calls have to finish at once without joining the running request: the reply is still
    // held, so waiting for it here would never end.
    await(notifier.more());
    await(notifier.more());
    QCOMPARE(requests(w, kForYou), 1);
    release = true;
    QTRY_VERIFY(notifier.state().done);
    await(notifier.more());
    QCOMPARE(requests(w, kForYou), 1);
    // refresh() starts over after the end.
    await(notifier.refresh());
    // The scripted reply is used up, so this second request gets the world's four videos.
    QCOMPARE(requests(w, kForYou), 2);
    QCOMPARE(notifier.state().posts.size(), 4);
    QVERIFY(!notifier.state().done);
  }

  void leadPutsAPostFirst()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world, {.explorePageSize = 2});
    fillFeed(feed);
    ExploreNotifier& notifier = w.scope.read(exploreProvider);
    settle(notifier);
    const QStringList held = keys(notifier.state());
    // Created after the first page is in, so that the one signal counted below belongs to lead().
    QSignalSpy changed(&notifier, &ExploreNotifier::stateChanged);
    // The text post, which the short videos leave out.
    const QSharedPointer<Post> first = post(12, 3);
    // lead() returns the new state and signals once before it returns; the posts held move back by
    // one and keep their order.
    QCOMPARE(keys(notifier.lead(first)), QStringList{u"12/3"_s} + held);
    QCOMPARE(changed.size(), 1);
    // A page that sends the lead post again does not add it twice.
    w.server.once(
        "POST", kForYou,
        TestResponse::json(
            200,
            QJsonObject{{"items", QJsonArray{QJsonObject{{"post", feed.postObject(12, 3)}}}}}));
    await(notifier.more());
    QCOMPARE(keys(notifier.state()), QStringList{u"12/3"_s} + held);
  }

  // No post is put into the feed here: shown() takes a post that the list does not hold.
  void aPostIsReportedOnce()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    ExploreNotifier& notifier = w.scope.read(exploreProvider);
    // Two separate objects with the same room and seq count as one, so the check goes by the
    // post's key and not by its pointer.
    notifier.shown(*post(12, 3));
    notifier.shown(*post(12, 3));
    QCOMPARE(notifier.pending(), 1);
    // One millisecond short of the delay nothing may be sent. The fake clock alone decides when
    // the report is due; the real wait just gives a request time to reach the server.
    w.clock->advance(ExploreNotifier::reportMs - 1);
    QTest::qWait(20);
    QCOMPARE(requests(w, kSeen), 0);
    w.clock->advance(1);
    QTRY_COMPARE(batches(feed), QStringList{u"12/3"_s});
    // Shown again after scrolling away and back: not again.
    notifier.shown(*post(12, 3));
    // The post has been reported, so it does not even enter the queue and no new timer starts for
    // it.
    QCOMPARE(notifier.pending(), 0);
    w.clock->advance(ExploreNotifier::reportMs);
    QTest::qWait(20);
    QCOMPARE(requests(w, kSeen), 1);
  }

  // The delay runs from the first post and is not restarted by later ones. Posts are shown at 0,
  // 1000 and 2999 ms and the batch leaves at 3000 ms; with a restart, nothing would be sent until
  // well after that.
  void fivePostsOfThreeSecondsGoInOneRequest()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    ExploreNotifier& notifier = w.scope.read(exploreProvider);
    notifier.shown(*post(12, 3));
    w.clock->advance(1000);
    notifier.shown(*post(30, 1));
    notifier.shown(*post(12, 1));
    w.clock->advance(1999);
    notifier.shown(*post(30, 9));
    notifier.shown(*post(12, 4));
    w.clock->advance(1);
    // The order within the batch is the order of shown(), not sorted by room or seq.
    QTRY_COMPARE(batches(feed), QStringList{u"12/3,30/1,12/1,30/9,12/4"_s});
    QCOMPARE(w.server.requestsTo("POST", kSeen).first().body,
             QByteArray("{\"posts\":[[12,3],[30,1],[12,1],[30,9],[12,4]]}"));
    QCOMPARE(notifier.pending(), 0);
  }

  void refreshSendsTheBatchFirst()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world, {.explorePageSize = 2});
    fillFeed(feed);
    ExploreNotifier& notifier = w.scope.read(exploreProvider);
    settle(notifier);
    await(notifier.more());
    QCOMPARE(notifier.state().posts.size(), 4);
    // One post from each of the two pages waits in the batch when the refresh begins.
    notifier.shown(*notifier.state().posts.at(0));
    notifier.shown(*notifier.state().posts.at(3));
    // With the earlier requests forgotten, the positions in `sent` give the order of what
    // refresh() itself sends: the report first, then the page.
    w.server.clearRequests();
    await(notifier.refresh());
    const QList<TestRequest> sent = w.server.requests();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).path, kSeen);
    QCOMPARE(sent.at(1).path, kForYou);
    // The list started over: its first page excluded nothing.
    QVERIFY(sent.at(1).body.contains("\"exclude\":[]"));
    // The list was replaced and not extended: two posts are one page, where four were held before.
    QCOMPARE(notifier.state().posts.size(), 2);
    QCOMPARE(batches(feed).size(), 1);
    // The timer of that batch was cancelled with it.
    w.clock->advance(ExploreNotifier::reportMs);
    QTest::qWait(20);
    QCOMPARE(requests(w, kSeen), 1);
  }

  void aPrivateFeedDropsItsBatchWhenItGoes()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    fillFeed(feed);
    // The lead is in the list as soon as the feed is built, before a reply has come.
    auto own = std::make_unique<ExploreNotifier>(w.scope, post(12, 1));
    QCOMPARE(keys(own->state()), QStringList{u"12/1"_s});
    settle(*own);
    own->shown(*post(12, 1));
    own->shown(*post(12, 2));
    // Two posts are still waiting when the feed goes. The clock belongs to the window and lives
    // on, so advancing it would fire a timer that had been left behind.
    own.reset();
    w.clock->advance(ExploreNotifier::reportMs);
    QTest::qWait(50);
    QCOMPARE(requests(w, kSeen), 0);
  }

  void followMarksEveryPostOfTheRoom()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    fillFeed(feed);
    ExploreNotifier& notifier = w.scope.read(exploreProvider);
    settle(notifier);
    // The copy shares its Post objects with the feed, so the marks that follow() sets can be seen
    // through it.
    const QList<QSharedPointer<Post>> posts = notifier.state().posts;
    QCOMPARE(posts.size(), 4);
    QSharedPointer<Post> ofTwelve;
    // Ends with the last post of room 12, so the other one can be marked only if follow() goes
    // through the whole list.
    for (const QSharedPointer<Post>& p : posts) {
      if (p->roomId() == 12)
        ofTwelve = p;
    }
    QSignalSpy changed(&notifier, &ExploreNotifier::stateChanged);
    await(notifier.follow(ofTwelve));
    QCOMPARE(requests(w, u"/api/v1/explore/rooms/12/follow"_s), 1);
    QVERIFY(feed.follows(12));
    for (const QSharedPointer<Post>& p : posts)
      QCOMPARE(p->following(), p->roomId() == 12);
    // All marks are announced by one signal, however many posts the room has in the list.
    QCOMPARE(changed.size(), 1);
    // Already followed: no request.
    await(notifier.follow(ofTwelve));
    QCOMPARE(requests(w, u"/api/v1/explore/rooms/12/follow"_s), 1);
  }

  // A post already followed and one whose home id is 0 or below send no request. In the last row
  // the server refuses, so one request goes out and nothing is marked.
  void followAsksNothingOrChangesNothing_data()
  {
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("asked");
    QTest::newRow("followed") << QJsonObject{{"member", true}} << false << 0;
    QTest::newRow("home 0") << QJsonObject{{"home_id", 0}} << false << 0;
    QTest::newRow("home below 0") << QJsonObject{{"home_id", -4}} << false << 0;
    QTest::newRow("refused") << QJsonObject{} << true << 1;
  }

  void followAsksNothingOrChangesNothing()
  {
    QFETCH(QJsonObject, extra);
    QFETCH(bool, fails);
    QFETCH(int, asked);
    SignedInWindow w;
    ExploreWorld feed(w.world);
    fillFeed(feed);
    ExploreNotifier& notifier = w.scope.read(exploreProvider);
    settle(notifier);
    // The reply is queued under the route's pattern, while the requests are counted further down
    // under the real path of room 12.
    if (fails)
      w.server.once("POST", u"/api/v1/explore/rooms/<id>/follow"_s,
                    TestResponse::error(500, u"oops"_s, u"Broken"_s));
    const QSharedPointer<Post> target = post(12, 1, extra);
    notifier.lead(target);
    // The "followed" row does not start like the others, so each is compared with its own earlier
    // value.
    const bool before = target->following();
    // Created after lead(), which signals a change of its own.
    QSignalSpy changed(&notifier, &ExploreNotifier::stateChanged);
    await(notifier.follow(target));
    QCOMPARE(requests(w, u"/api/v1/explore/rooms/12/follow"_s), asked);
    QCOMPARE(target->following(), before);
    QCOMPARE(changed.size(), 0);
    for (const QSharedPointer<Post>& p : notifier.state().posts) {
      if (p != target)
        QVERIFY(!p->following());
    }
  }

  void theClassicSwitchStartsOverAndKeepsTheSeen()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world, {.explorePageSize = 2});
    fillFeed(feed);
    ExploreNotifier& notifier = w.scope.read(exploreProvider);
    settle(notifier);
    QCOMPARE(requests(w, kForYou), 1);
    notifier.shown(*notifier.state().posts.at(0));
    // The key is kept because the switch empties the list at once, as checked two lines further
    // on.
    const QString shownKey = notifier.state().posts.at(0)->key();
    setClassic(w, true);
    QVERIFY(notifier.classic());
    QVERIFY(notifier.state().posts.isEmpty());
    settle(notifier);
    QCOMPARE(requests(w, kFeed), 1);
    // The post that still waits to be reported is not excluded: the list holds nothing after the
    // restart, and the exclusion list is made from the list.
    QCOMPARE(w.server.requestsTo("POST", kFeed).at(0).body,
             QByteArray("{\"limit\":12,\"exclude\":[]}"));
    // The waiting post goes with the next report; it is not queued twice.
    QCOMPARE(notifier.pending(), 1);
    notifier.shown(*notifier.state().posts.at(0));
    w.clock->advance(ExploreNotifier::reportMs);
    QTRY_COMPARE(requests(w, kSeen), 1);
    // The first classic post may be another one and then joins the batch, so just the start is
    // compared: the post shown before the switch still goes first.
    QVERIFY(batches(feed).at(0).startsWith(shownKey));
    setClassic(w, false);
    settle(notifier);
    QCOMPARE(requests(w, kForYou), 2);
    QVERIFY(!notifier.classic());
  }

  void anotherAccountStartsAfresh()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world, {.explorePageSize = 2});
    fillFeed(feed);
    ExploreNotifier& notifier = w.scope.read(exploreProvider);
    settle(notifier);
    await(notifier.more());
    QCOMPARE(notifier.state().posts.size(), 4);
    const QSharedPointer<Post> first = notifier.state().posts.at(0);
    notifier.shown(*first);
    Profile other = w.scope.read(sessionProvider).session()->profile;
    // A changed profile id is enough to count as another account; no new sign-in is needed.
    other.id = 77;
    w.scope.read(sessionProvider).updateProfile(other);
    QTRY_COMPARE(w.scope.read(repositoryProvider).get()->myId(), 77);
    // Unlike after the classic switch, the waiting post is dropped, so it cannot be reported in
    // the name of the new account.
    QCOMPARE(notifier.pending(), 0);
    // Two pages were asked for by the first account, so the request at position 2 is the first of
    // the new one.
    QTRY_COMPARE(requests(w, kForYou), 3);
    QVERIFY(w.server.requestsTo("POST", kForYou).at(2).body.contains("\"exclude\":[]"));
    settle(notifier);
    // The notifier is reset in place and not replaced, so references taken before the change stay
    // valid.
    QCOMPARE(&w.scope.read(exploreProvider), &notifier);
    w.clock->advance(ExploreNotifier::reportMs);
    QTest::qWait(20);
    QCOMPARE(requests(w, kSeen), 0);
    // The new account has seen nothing yet.
    notifier.shown(*first);
    w.clock->advance(ExploreNotifier::reportMs);
    QTRY_COMPARE(requests(w, kSeen), 1);
  }
};

// No window is shown, so a QCoreApplication is enough. The moc file has to be included because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestExploreFeed)
#include "tst_explore_feed.moc"
