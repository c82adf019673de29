// The feed slice of a signed-in window against the loopback server: seen posts reported in
// batches on the window's FakeClock (each post once, posts of 3 s in one request, a post seen
// while a batch is on its way in the next, a failed batch not sent again, nothing after the
// account went), and whether the server asks for the classic explore layout.

#include "await.h"
#include "chat/api/explore_api.h"
#include "chat/api/post_records.h"
#include "features/feed/explore_classic.h"
#include "features/feed/list_places.h"
#include "features/feed/post_list_model.h"
#include "features/feed/post_seen_reports.h"
#include "features/feed/qml/post_timeline.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"

#include <QAbstractItemModelTester>
#include <QCoroSignal>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// Builds a post from the least JSON the tests need: a room id and a message with a seq. Two calls
// with the same pair give two separate objects, so the tests that repeat a post check that it is
// matched by room and seq and not by instance.
QSharedPointer<Post> post(qint64 room, qint64 seq)
{
  return Post::fromJson(QJsonObject{{"room_id", room}, {"message", QJsonObject{{"seq", seq}}}},
                        QDateTime::currentDateTimeUtc());
}

/// The batches the server took, as "room/seq,room/seq" each.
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

// Counts requests as they reach the server, whatever the answer. batches() instead reads what the
// feed world itself took, so a request answered by a once() reply counts here and is absent there.
int seenRequests(SignedInWindow& w)
{
  return int(w.server.requestsTo("POST", u"/api/v1/explore/seen"_s).size());
}

// A reposter of 0 stands for no repost and leaves the repost fields at their defaults. The
// reposter is part of the row's key: row(1, 1) has the key "1/1-0" and row(1, 1, 7) has "1/1-7".
PostItem row(qint64 room, qint64 seq, qint64 reposter = 0)
{
  PostItem item;
  item.post = post(room, seq);
  if (reposter) {
    item.reposterId = reposter;
    item.reposterName = u"R"_s + QString::number(reposter);
  }
  return item;
}

// Reads the keys in row order, so a comparison checks the order of the rows as well as which ones
// are there.
QStringList keys(const PostListModel& list)
{
  QStringList out;
  for (const PostItem& item : list.items())
    out << item.key();
  return out;
}

/// Holds a fake loader's answer until opened.
class Gate : public QObject
{
  Q_OBJECT
public:
  // Wakes the loaders already waiting on the signal. Nothing is remembered, so opening the gate
  // before a loader waits on it would leave that loader held.
  void open() { emit opened(); }
signals:
  void opened();
};

/// A cursor loader over fixed pages: the page for each cursor, every cursor asked for, and a
/// failure for the cursors in `failing`.
struct FakePages
{
  // A cursor without an entry gives a default PostsPage, with no rows and no next cursor; the
  // empty first load in theFooterFollowsTheFirstLoad relies on this.
  QHash<QString, PostsPage> pages;
  QStringList asked;
  QSet<QString> failing;
  // Not owned. When null, the loader runs to its end without suspending, which is why most list
  // tests can check the rows right after startReload() or retry() without waiting.
  Gate* gate = nullptr;

  // The loader works on this object's own fields, so the object has to outlive the list's loads;
  // the tests declare it before the list.
  PostListModel::PageLoader loader()
  {
    return [this](const QString& cursor, QObject*) -> QCoro::Task<PostsPage> {
      // Noted before the gate and before the failure, so a load that is held or fails still counts
      // as asked.
      asked << cursor;
      if (gate)
        co_await qCoro(gate, &Gate::opened);
      // Checked after the gate, so with a gate set the failure comes only once it opens. Thrown
      // inside a coroutine, it reaches whoever awaits the task, not the caller that started it.
      if (failing.contains(cursor))
        throw std::runtime_error("page failed");
      co_return pages.value(cursor);
    };
  }
};

// Leaving out next gives an empty cursor, which marks the last page.
PostsPage pageOf(QList<PostItem> items, const QString& next = {})
{
  return PostsPage{std::move(items), next};
}

// The room name follows from the id, so fed(5, 1) comes from "Room 5"; the last field stays empty.
FeedPost fed(qint64 room, qint64 seq)
{
  return FeedPost{room, seq, u"Room "_s + QString::number(room), {}};
}

} // namespace

class TestFeed : public QObject
{
  Q_OBJECT

private slots:
  void aPostIsReportedOnce()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    PostSeenReports& seen = w.scope.read(postSeenReportsProvider);
    seen.seen(*post(12, 3));
    seen.seen(*post(12, 3));
    w.clock->advance(PostSeenReports::batchMs - 1);
    // Real time for the event loop, so that a request sent one millisecond too early would reach
    // the server and break the zero below.
    QTest::qWait(20);
    QCOMPARE(seenRequests(w), 0);
    w.clock->advance(1);
    QTRY_COMPARE(batches(feed), QStringList{u"12/3"_s});
    // Seen again later, by another copy of the post: still reported once.
    seen.seen(*post(12, 3));
    // The post is refused when it is offered, not filtered when the batch goes: sending a batch
    // does not forget its posts.
    QCOMPARE(seen.queued(), 0);
    w.clock->advance(PostSeenReports::batchMs);
    QTest::qWait(20);
    QCOMPARE(seenRequests(w), 1);
  }

  void postsOfThreeSecondsGoInOneRequest()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    PostSeenReports& seen = w.scope.read(postSeenReportsProvider);
    seen.seen(*post(12, 3));
    // The 3 s run from the first post, and later posts do not extend them. Here 1000 + 1999 = 2999
    // ms leaves all three posts queued, and one more millisecond sends them.
    w.clock->advance(1000);
    seen.seen(*post(30, 1));
    w.clock->advance(1999);
    seen.seen(*post(12, 4));
    QCOMPARE(seen.queued(), 3);
    w.clock->advance(1);
    QTRY_COMPARE(batches(feed), QStringList{u"12/3,30/1,12/4"_s});
    // Pins the body byte for byte: pairs of room and seq in the order seen, so the two posts of
    // room 12 are not grouped together.
    QCOMPARE(w.server.requestsTo("POST", u"/api/v1/explore/seen"_s).first().body,
             QByteArray("{\"posts\":[[12,3],[30,1],[12,4]]}"));
    QCOMPARE(seen.queued(), 0);
  }

  void aPostSeenWhileABatchGoesIsInTheNext()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    // The held answer reads this flag by reference, so the test decides when the first request
    // ends.
    bool release = false;
    w.server.once("POST", u"/api/v1/explore/seen"_s,
                  TestResponse::json(200, QJsonObject{}).heldUntil([&release] { return release; }));
    PostSeenReports& seen = w.scope.read(postSeenReportsProvider);
    seen.seen(*post(12, 3));
    w.clock->advance(PostSeenReports::batchMs);
    QTRY_COMPARE(seenRequests(w), 1);
    // The first batch is still on its way.
    seen.seen(*post(12, 4));
    w.clock->advance(PostSeenReports::batchMs);
    // The second batch goes out without waiting for the first to be answered. Only 12/4 shows up
    // here, because the first request got the once() reply and never reached the feed world.
    QTRY_COMPARE(batches(feed), QStringList{u"12/4"_s});
    // Answering the first batch must not cause another request, so the count stays at two.
    release = true;
    QTRY_VERIFY(seenRequests(w) == 2);
    QCOMPARE(w.server.requestsTo("POST", u"/api/v1/explore/seen"_s).first().body,
             QByteArray("{\"posts\":[[12,3]]}"));
  }

  void aFailedBatchIsNotSentAgain()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    // Answers a single request. The first batch gets the error and the next one reaches the feed
    // world as usual.
    w.server.once("POST", u"/api/v1/explore/seen"_s,
                  TestResponse::error(500, u"oops"_s, u"Broken"_s));
    PostSeenReports& seen = w.scope.read(postSeenReportsProvider);
    seen.seen(*post(12, 3));
    w.clock->advance(PostSeenReports::batchMs);
    QTRY_COMPARE(seenRequests(w), 1);
    // 12/3 counts as reported although its batch failed, so only 12/4 enters the next batch.
    seen.seen(*post(12, 3));
    seen.seen(*post(12, 4));
    w.clock->advance(PostSeenReports::batchMs);
    QTRY_COMPARE(batches(feed), QStringList{u"12/4"_s});
    // Ten more batch times give a delayed second try room to show itself; the count has to stay at
    // two.
    w.clock->advance(10 * PostSeenReports::batchMs);
    QTest::qWait(20);
    QCOMPARE(seenRequests(w), 2);
  }

  void signingOutDropsTheWaitingBatch()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    // Logging out destroys this object, so the pointer must not be used after that; the test reads
    // the provider again further down.
    PostSeenReports* seen = &w.scope.read(postSeenReportsProvider);
    QSignalSpy gone(seen, &QObject::destroyed);
    seen->seen(*post(12, 3));
    await(w.scope.read(sessionProvider).logout());
    // The clock moves only after the object is gone, which shows that the waiting batch went with
    // it and does not fire later.
    QTRY_COMPARE(gone.size(), 1);
    w.clock->advance(PostSeenReports::batchMs);
    QTest::qWait(50);
    QCOMPARE(seenRequests(w), 0);
    // Signed out, posts shown are not reported.
    PostSeenReports& signedOut = w.scope.read(postSeenReportsProvider);
    // Without an account the post is dropped at once and not queued, so nothing is left over for a
    // later sign-in.
    signedOut.seen(*post(12, 3));
    QCOMPARE(signedOut.queued(), 0);
    w.clock->advance(PostSeenReports::batchMs);
    QTest::qWait(50);
    QCOMPARE(seenRequests(w), 0);
  }

  void anotherAccountStartsAfresh()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    w.scope.read(postSeenReportsProvider).seen(*post(12, 3));
    w.clock->advance(PostSeenReports::batchMs);
    QTRY_COMPARE(seenRequests(w), 1);
    Profile other = w.scope.read(sessionProvider).session()->profile;
    // A new profile id is enough to change the account within the same window, without logging
    // out.
    other.id = 77;
    w.scope.read(sessionProvider).updateProfile(other);
    // The reporter is read again only once the repository belongs to account 77, so that the
    // second report is made for the new account.
    QTRY_COMPARE(w.scope.read(repositoryProvider).get()->myId(), 77);
    // The new account has seen nothing yet.
    w.scope.read(postSeenReportsProvider).seen(*post(12, 3));
    w.clock->advance(PostSeenReports::batchMs);
    QTRY_COMPARE(seenRequests(w), 2);
  }

  // A list's place is kept per key in the window: an overscroll counts as the top, a list
  // without a key keeps nothing, and another account in the window starts at the tops.
  void listPlacesPerWindowAndAccount()
  {
    SignedInWindow w;
    ListPlaces& places = w.scope.read(listPlacesProvider);
    places.keep(u"tag-a"_s, {.row = u"20/9-0"_s, .within = 36, .offset = 1840});
    // Both negative numbers are raised to zero: -12 and -80 come back as 0 and 0.
    places.keep(u"tag-b"_s, {.row = QString(), .within = -12, .offset = -80});
    places.keep(QString(), {.row = u"20/1-0"_s, .within = 4, .offset = 400});
    QCOMPARE(places.place(u"tag-a"_s)->row, u"20/9-0"_s);
    QCOMPARE(places.place(u"tag-a"_s)->within, 36.0);
    QCOMPARE(places.place(u"tag-a"_s)->offset, 1840.0);
    QCOMPARE(places.place(u"tag-b"_s)->within, 0.0);
    QCOMPARE(places.place(u"tag-b"_s)->offset, 0.0);
    // A key with nothing kept gives no place at all, which differs from a place at the top such as
    // that of tag-b.
    QVERIFY(!places.place(QString()));
    QVERIFY(!places.place(u"tag-c"_s));
    Profile other = w.scope.read(sessionProvider).session()->profile;
    other.id = 77;
    w.scope.read(sessionProvider).updateProfile(other);
    QTRY_COMPARE(w.scope.read(repositoryProvider).get()->myId(), 77);
    QVERIFY(!w.scope.read(listPlacesProvider).place(u"tag-a"_s));
  }

  void theWindowsApiStoresIntoItsRepository()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    feed.addRoom({{"id", 30}, {"type", "community"}, {"name", "photo"}, {"username", "photo"}});
    ExploreApi& api = w.scope.read(exploreApiProvider);
    QSignalSpy changed(&w.scope.read(exploreChangesProvider), &ExploreChanges::exploreChanged);
    await(api.follow(30));
    QCOMPARE(changed.size(), 1);
    // Nothing but follow() could have brought the room here, so finding it in the window's own
    // database shows that the api stores what it receives as well as announcing the change.
    QVERIFY(await(w.repo()->db().room(30)));
  }

  void theClassicLayout_data()
  {
    QTest::addColumn<QJsonValue>("flag");
    QTest::addColumn<bool>("classic");
    QTest::newRow("true") << QJsonValue(true) << true;
    QTest::newRow("false") << QJsonValue(false) << false;
    // Stands for a missing key: the test turns an undefined value into an empty features object.
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
    // Only the JSON value true switches the layout on. Text and numbers are not converted.
    QTest::newRow("the text true") << QJsonValue(u"true"_s) << false;
    QTest::newRow("one") << QJsonValue(1) << false;
  }

  void theClassicLayout()
  {
    QFETCH(QJsonValue, flag);
    QFETCH(bool, classic);
    SignedInWindow w;
    SessionNotifier& session = w.scope.read(sessionProvider);
    ExploreClassic& layout = w.scope.read(exploreClassicProvider);
    QVERIFY(!layout.value());
    QSignalSpy changed(&layout, &ExploreClassic::changed);
    ServerInfo info = session.session()->info;
    info.features = flag.isUndefined() ? QJsonObject() : QJsonObject{{"explore_classic", flag}};
    session.updateInfo(info);
    QCOMPARE(layout.value(), classic);
    // The signal follows changes of the value, not updates of the server info. A true flag gives
    // one signal here and a second at logout, when the value falls back to false; the other flags
    // give none.
    QCOMPARE(changed.size(), classic ? 1 : 0);
    await(session.logout());
    QVERIFY(!layout.value());
    QCOMPARE(changed.size(), classic ? 2 : 0);
  }

  // ---- the timeline's rows and paging, over fake loaders ----

  void aCursorPageAddsOnlyRowsNotShown_data()
  {
    QTest::addColumn<QList<PostItem>>("first");
    QTest::addColumn<QList<PostItem>>("second");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("a shown row repeated")
        << QList{row(1, 1)} << QList{row(1, 1), row(1, 2)} << QStringList{u"1/1-0"_s, u"1/2-0"_s};
    QTest::newRow("the same post reposted by someone else")
        << QList{row(1, 1)} << QList{row(1, 1, 7)} << QStringList{u"1/1-0"_s, u"1/1-7"_s};
    // The first page shrinks to 1/1 and 2/1. The second then adds only 3/1, since 2/1 is already
    // shown and the second 3/1 repeats a row of its own page.
    QTest::newRow("a repeat inside one page")
        << QList{row(1, 1), row(1, 1), row(2, 1)} << QList{row(2, 1), row(3, 1), row(3, 1)}
        << QStringList{u"1/1-0"_s, u"2/1-0"_s, u"3/1-0"_s};
  }

  void aCursorPageAddsOnlyRowsNotShown()
  {
    QFETCH(QList<PostItem>, first);
    QFETCH(QList<PostItem>, second);
    FakePages fake;
    fake.pages.insert({}, pageOf(first, u"c1"_s));
    fake.pages.insert(u"c1"_s, pageOf(second, u"c2"_s));
    PostListModel list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.setPageLoader(fake.loader());
    list.startReload();
    // On a list that has not failed, retry() loads the next page, here with the cursor c1. Several
    // tests below use it to page without scrolling.
    list.retry();
    QTEST(keys(list), "shown");
    QCOMPARE(fake.asked, (QStringList{QString(), u"c1"_s}));
    QCOMPARE(list.rowCount(), keys(list).size());
  }

  void anExclusionPageRepeatingAShownRowAddsNoSecondCard()
  {
    // One answer per expected load, taken from the front: the first rows, a page with a repeat,
    // the empty page that ends paging, and the rows of the reload. A load too many would find the
    // list empty.
    QList<QList<PostItem>> answers{{row(1, 1), row(1, 2)}, {row(1, 2), row(2, 1)}, {}, {row(3, 1)}};
    QList<QStringList> shownAsked;
    PostListModel list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // This loader gets no cursor. It is handed the posts shown so far and returns rows beyond
    // them, so an empty answer is the only sign that the end was reached.
    list.setExcludeLoader(
        [&](const QList<QSharedPointer<Post>>& shown, QObject*) -> QCoro::Task<QList<PostItem>> {
          QStringList asked;
          for (const QSharedPointer<Post>& p : shown)
            asked << p->key();
          shownAsked << asked;
          co_return answers.takeFirst();
        });
    list.startReload();
    list.retry();
    QCOMPARE(keys(list), (QStringList{u"1/1-0"_s, u"1/2-0"_s, u"2/1-0"_s}));
    // Every pair shown goes out, the repeated one once.
    QCOMPARE(shownAsked.last(), (QStringList{u"1/1"_s, u"1/2"_s}));
    QVERIFY(!list.done());
    // No rows: paging ends.
    list.retry();
    QVERIFY(list.done());
    // A finished list does not call the loader, so the count of calls stays at three.
    list.retry();
    QCOMPARE(shownAsked.size(), 3);
    // A Reload starts again with nothing excluded and the new rows only.
    list.startReload();
    QCOMPARE(shownAsked.size(), 4);
    QCOMPARE(shownAsked.last(), QStringList{});
    QCOMPARE(keys(list), QStringList{u"3/1-0"_s});
    QVERIFY(!list.done());
  }

  void anEmptyNextEndsPagingUntilAReload()
  {
    FakePages fake;
    fake.pages.insert({}, pageOf({row(1, 1)}));
    PostListModel list;
    list.setPageLoader(fake.loader());
    list.startReload();
    QVERIFY(list.done());
    // Far past the end of a list 100 pixels long, which would start a load if there were a next
    // page.
    list.scrolled(10'000, 100);
    list.retry();
    QCOMPARE(fake.asked.size(), 1);
    list.startReload();
    // The reload clears the finished state and asks with the empty cursor again.
    QCOMPARE(fake.asked, (QStringList{QString(), QString()}));
    QCOMPARE(keys(list), QStringList{u"1/1-0"_s});
  }

  void aFailureKeepsTheRowsAndRetryContinuesFromTheCursor()
  {
    FakePages fake;
    fake.pages.insert({}, pageOf({row(1, 1)}, u"c1"_s));
    fake.pages.insert(u"c1"_s, pageOf({row(1, 2)}));
    fake.failing.insert(u"c1"_s);
    PostListModel list;
    list.setPageLoader(fake.loader());
    list.startReload();
    // This call loads the second page, which fails; the call after the failure is cleared is the
    // actual retry.
    list.retry();
    QVERIFY(list.failed());
    QCOMPARE(list.footer(), u"retry"_s);
    QCOMPARE(keys(list), QStringList{u"1/1-0"_s});
    fake.failing.clear();
    list.retry();
    // The failed load left the cursor at c1, so the retry asks for the same page and not for the
    // first one.
    QCOMPARE(fake.asked, (QStringList{QString(), u"c1"_s, u"c1"_s}));
    QCOMPARE(keys(list), (QStringList{u"1/1-0"_s, u"1/2-0"_s}));
    // The second page has no next cursor, so with rows shown and nothing left to load the footer
    // is plain space.
    QCOMPARE(list.footer(), u"space"_s);
  }

  void theFooterFollowsTheFirstLoad_data()
  {
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("footer");
    QTest::newRow("failed first load: Retry, not the empty view") << true << u"retry"_s;
    QTest::newRow("nothing to show: the empty view") << false << u"empty"_s;
  }

  void theFooterFollowsTheFirstLoad()
  {
    QFETCH(bool, fails);
    Gate gate;
    FakePages fake;
    // Holding the load lets the test look at the footer while it runs; without the gate the load
    // would be over when startReload() returns.
    fake.gate = &gate;
    if (fails)
      fake.failing.insert({});
    PostListModel list;
    QCOMPARE(list.footer(), u"spinner"_s);
    list.setPageLoader(fake.loader());
    list.startReload();
    QCOMPARE(list.footer(), u"spinner"_s);
    gate.open();
    QTRY_VERIFY(!list.loading());
    QTEST(list.footer(), "footer");
    // True after a failure too: it says that the first load has ended, not that it brought rows.
    QVERIFY(list.loaded());
  }

  void aLoaderThatThrowsAtOnceFailsTheLoad()
  {
    PostListModel list;
    // With no co_await or co_return in its body this is a plain function, so it throws before any
    // task exists. The list has to catch errors from the call itself as well as from awaiting the
    // task.
    list.setPageLoader([](const QString&, QObject*) -> QCoro::Task<PostsPage> {
      throw std::runtime_error("no page");
    });
    list.startReload();
    QVERIFY(list.failed());
    QCOMPARE(list.footer(), u"retry"_s);
    QVERIFY(!list.loading());
  }

  void aReloadDuringALoadOnlyEmptiesThePill()
  {
    Gate gate;
    FakePages fake;
    fake.gate = &gate;
    fake.pages.insert({}, pageOf({row(1, 1)}, u"c1"_s));
    PostListModel list;
    list.setPageLoader(fake.loader());
    list.setAcceptNew([](const FeedPost&) { return true; });
    list.startReload();
    // Offered while the first load is held, so the pill fills before there are any rows.
    list.offerNew(fed(5, 1));
    QCOMPARE(list.freshCount(), 1);
    list.startReload();
    QCOMPARE(list.freshCount(), 0);
    // The second startReload() emptied the pill but did not call the loader again.
    QCOMPARE(fake.asked.size(), 1);
    gate.open();
    QTRY_VERIFY(!list.loading());
    // The running load sets the cursor from its own page.
    QCOMPARE(list.cursor(), u"c1"_s);
    QVERIFY(!list.done());
    QCOMPARE(keys(list), QStringList{u"1/1-0"_s});
  }

  void aReloadDiffsByKey()
  {
    QList<QList<PostItem>> answers{{row(1, 1), row(1, 2), row(1, 3)},
                                   {row(1, 4), row(1, 2), row(1, 1)}};
    PostListModel list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.setPageLoader([&](const QString&, QObject*) -> QCoro::Task<PostsPage> {
      co_return pageOf(answers.takeFirst());
    });
    list.startReload();
    // Points at 1/2. It stays valid only if the reload keeps that row, moving the others around
    // it; a model reset would make it invalid.
    const QPersistentModelIndex staying = list.index(1);
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    list.startReload();
    QCOMPARE(keys(list), (QStringList{u"1/4-0"_s, u"1/2-0"_s, u"1/1-0"_s}));
    QVERIFY(staying.isValid());
    QCOMPARE(staying.data(PostListModel::RowKeyRole).toString(), u"1/2-0"_s);
    QCOMPARE(resets.size(), 0);
    // The shown keys follow the new rows: 1/3 may come again, 1/4 not.
    answers << QList{row(1, 3), row(1, 4)};
    list.startReload();
    QCOMPARE(keys(list), (QStringList{u"1/3-0"_s, u"1/4-0"_s}));
  }

  void aLoadEndingAfterTheListWentTouchesNothing()
  {
    Gate gate;
    FakePages fake;
    fake.gate = &gate;
    fake.pages.insert({}, pageOf({row(1, 1)}, u"c1"_s));
    // On the heap, so that the test can destroy the list in the middle of a load while the gate
    // and the pages live on.
    auto list = std::make_unique<PostListModel>();
    list->setPageLoader(fake.loader());
    list->startReload();
    list.reset();
    gate.open();
    // The load resumes on the next turn of the event loop and finds the list gone.
    QTest::qWait(20);
    QCOMPARE(fake.asked.size(), 1);
  }

  void thePill_data()
  {
    QTest::addColumn<QList<FeedPost>>("posts");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QList<qint64>>("rooms");
    QTest::addColumn<int>("count");
    // The pill names rooms from the newest post back, each room once and three at most, while the
    // count covers all waiting posts. Rooms 1, 2, 1, 2 give 2, 1 with a count of 4, and in the
    // next row five rooms give 5, 4, 3 with a count of 5.
    QTest::newRow("4 posts of 2 rooms")
        << QList{fed(1, 1), fed(2, 1), fed(1, 2), fed(2, 2)} << true << QList<qint64>{2, 1} << 4;
    QTest::newRow("5 posts of 5 rooms")
        << QList{fed(1, 1), fed(2, 1), fed(3, 1), fed(4, 1), fed(5, 1)} << true
        << QList<qint64>{5, 4, 3} << 5;
    // 9/1 is the row the test's own page shows and the second 2/1 is already waiting, so one post
    // of the three is left.
    QTest::newRow("already shown, already waiting")
        << QList{fed(9, 1), fed(2, 1), fed(2, 1)} << true << QList<qint64>{2} << 1;
    QTest::newRow("refused") << QList{fed(1, 1), fed(2, 1)} << false << QList<qint64>{} << 0;
    QTest::newRow("no name, no avatar")
        << QList{FeedPost{3, 1, {}, {}}} << true << QList<qint64>{3} << 1;
  }

  void thePill()
  {
    QFETCH(QList<FeedPost>, posts);
    QFETCH(bool, accept);
    FakePages fake;
    fake.pages.insert({}, pageOf({row(9, 1)}));
    PostListModel list;
    list.setPageLoader(fake.loader());
    list.setAcceptNew([accept](const FeedPost&) { return accept; });
    list.startReload();
    for (const FeedPost& p : posts)
      list.offerNew(p);
    const NewPostsPill pill = newPostsPill(list.fresh());
    QList<qint64> rooms;
    for (const FeedPost& p : pill.rooms)
      rooms << p.room;
    QTEST(rooms, "rooms");
    QTEST(int(pill.count), "count");
    QCOMPARE(list.freshCount(), int(pill.count));
    // A Reload empties it.
    list.startReload();
    QCOMPARE(list.freshCount(), 0);
  }

  void aListWithoutAcceptNewHasNoPill()
  {
    PostListModel list;
    // Without a predicate each offered post is refused, so a list has to opt in to the pill.
    list.offerNew(fed(1, 1));
    QCOMPARE(list.freshCount(), 0);
  }

  void thePillLabel_data()
  {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("label");
    QTest::newRow("en") << 4 << false << u"4 new posts"_s;
    // In Persian the digits change along with the words.
    QTest::newRow("fa") << 12 << true << u"۱۲ پست تازه"_s;
  }

  void thePillLabel()
  {
    QFETCH(int, count);
    QFETCH(bool, fa);
    QTEST(newPostsLabel(count, fa), "label");
  }

  void theHashtagCountLine_data()
  {
    QTest::addColumn<std::optional<qint64>>("count");
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("line");
    QTest::newRow("none") << std::optional<qint64>() << false << QString();
    // A known count of zero gives an empty line, just as an unknown count does, so "0 posts" never
    // appears.
    QTest::newRow("0") << std::optional<qint64>(0) << true << QString();
    QTest::newRow("12 en") << std::optional<qint64>(12) << false << u"12 posts"_s;
    QTest::newRow("12 fa") << std::optional<qint64>(12) << true << u"۱۲ پست"_s;
  }

  void theHashtagCountLine()
  {
    QFETCH(std::optional<qint64>, count);
    QFETCH(bool, fa);
    QTEST(hashtagCountLine(count, fa), "line");
  }

  void loadMoreStarts800PixelsBeforeTheEnd_data()
  {
    QTest::addColumn<qreal>("offset");
    QTest::addColumn<bool>("loads");
    QTest::newRow("far") << 1000.0 << false;
    // The limit itself does not load: 2000 - 1200 leaves exactly 800 pixels, and only at 1201,
    // with 799 left, is the next page asked for.
    QTest::newRow("at 800 before") << 1200.0 << false;
    QTest::newRow("past it") << 1201.0 << true;
    QTest::newRow("at the end") << 2000.0 << true;
  }

  void loadMoreStarts800PixelsBeforeTheEnd()
  {
    QFETCH(qreal, offset);
    FakePages fake;
    fake.pages.insert({}, pageOf({row(1, 1)}, u"c1"_s));
    PostListModel list;
    list.setPageLoader(fake.loader());
    list.startReload();
    list.scrolled(offset, 2000);
    // Two calls mean the first page and then c1; one call means that scrolling started nothing.
    QTEST(fake.asked.size() == 2, "loads");
  }

  // ---- timelines of the window against the feed server ----

  void theFollowingTimelinePagesAndHearsNewPosts()
  {
    SignedInWindow w;
    // With three posts to a page, the five posts below come as three rows and then two, so the
    // second page is the last.
    ExploreWorld feed(w.world, {.pageSize = 3});
    feed.addRoom({{"id", 12}, {"type", "channel"}, {"name", "Leila"}, {"personal_of", 46}}, true);
    for (int i = 0; i < 5; ++i)
      feed.addPost(12, {{"author_id", 46}, {"body", u"post %1"_s.arg(i)}});
    w.repo();
    PostTimeline timeline;
    // The timeline is set up before attach(), which starts the first load by itself.
    timeline.setFeed(u"following"_s);
    timeline.setAcceptsNew(true);
    timeline.setReloadOnChanges(true);
    timeline.attach(w.scope);
    PostListModel& list = *timeline.rows();
    QVERIFY(w.waitUntil([&] { return list.loaded(); }));
    QCOMPARE(list.rowCount(), 3);
    list.retry();
    QVERIFY(w.waitUntil([&] { return !list.loading() && list.rowCount() == 5; }));
    QVERIFY(list.done());

    // A post of a followed room over /rt: the pill, in English digits.
    feed.addPost(12, {{"author_id", 46}, {"body", "new"}}, {}, true);
    QVERIFY(w.waitUntil([&] { return list.freshCount() == 1; }));
    // The English label has no singular form.
    QCOMPARE(timeline.pillLabel(), u"1 new posts"_s);
    QCOMPARE(timeline.pillRooms().size(), 1);
    QCOMPARE(timeline.pillRooms().first().toMap().value(u"name"_s).toString(), u"Leila"_s);

    // The feeds changed: the first page again, the pill emptied.
    w.scope.read(exploreChangesProvider).fire();
    QVERIFY(w.waitUntil([&] { return list.freshCount() == 0 && !list.loading(); }));
    // The loop made seqs 1 to 5, so the new post is 12/6, and it now heads the list as a row where
    // before it only waited in the pill.
    QCOMPARE(keys(list).first(), u"12/6-0"_s);
  }

  void aHashtagTimelineCountsItsPosts()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world, {.pageSize = 2});
    feed.addRoom({{"id", 12}, {"type", "channel"}, {"name", "Leila"}});
    for (int i = 0; i < 3; ++i)
      feed.addPost(12, {{"author_id", 46}, {"body", u"river #Sketch %1"_s.arg(i)}});
    feed.addPost(12, {{"author_id", 46}, {"body", "no tag"}});
    w.repo();
    PostTimeline timeline;
    timeline.setFeed(u"tag"_s);
    timeline.setTag(u"sketch"_s);
    QCOMPARE(timeline.countLine(), QString());
    timeline.attach(w.scope);
    PostListModel& list = *timeline.rows();
    QVERIFY(w.waitUntil([&] { return list.loaded(); }));
    // The line shows the server's total for the tag, not the two rows loaded so far, and leaves
    // out the post without the tag.
    QCOMPARE(timeline.countLine(), u"3 posts"_s);
    QCOMPARE(list.rowCount(), 2);
    list.retry();
    QVERIFY(w.waitUntil([&] { return !list.loading() && list.rowCount() == 3; }));
    QVERIFY(list.done());
    QCOMPARE(list.freshCount(), 0);
  }

  void aFailingPageShowsRetryAgainstTheServer()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    w.repo();
    PostTimeline timeline;
    timeline.setFeed(u"tag"_s);
    timeline.setTag(u"gone"_s);
    // Set before attach(), so that it meets the first load. It fails one page only: the retry gets
    // through, finds no posts under the tag, and the footer goes from "retry" to "empty".
    feed.failPage();
    timeline.attach(w.scope);
    PostListModel& list = *timeline.rows();
    QVERIFY(w.waitUntil([&] { return list.loaded(); }));
    QCOMPARE(list.footer(), u"retry"_s);
    list.retry();
    QVERIFY(w.waitUntil([&] { return !list.loading(); }));
    QCOMPARE(list.footer(), u"empty"_s);
  }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc file is included below
// because the classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFeed)
#include "tst_feed.moc"
