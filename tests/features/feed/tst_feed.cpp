// The feed slice of a signed-in window against the loopback server: seen posts reported in
// batches on the window's FakeClock (each post once, posts of 3 s in one request, a post seen
// while a batch is on its way in the next, a failed batch not sent again, nothing after the
// account went), and whether the server asks for the classic explore layout.

#include "await.h"
#include "chat/api/explore_api.h"
#include "chat/api/post_records.h"
#include "features/feed/explore_classic.h"
#include "features/feed/post_seen_reports.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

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

int seenRequests(SignedInWindow& w)
{
  return int(w.server.requestsTo("POST", u"/api/v1/explore/seen"_s).size());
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
    QTest::qWait(20);
    QCOMPARE(seenRequests(w), 0);
    w.clock->advance(1);
    QTRY_COMPARE(batches(feed), QStringList{u"12/3"_s});
    // Seen again later, by another copy of the post: still reported once.
    seen.seen(*post(12, 3));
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
    w.clock->advance(1000);
    seen.seen(*post(30, 1));
    w.clock->advance(1999);
    seen.seen(*post(12, 4));
    QCOMPARE(seen.queued(), 3);
    w.clock->advance(1);
    QTRY_COMPARE(batches(feed), QStringList{u"12/3,30/1,12/4"_s});
    QCOMPARE(w.server.requestsTo("POST", u"/api/v1/explore/seen"_s).first().body,
             QByteArray("{\"posts\":[[12,3],[30,1],[12,4]]}"));
    QCOMPARE(seen.queued(), 0);
  }

  void aPostSeenWhileABatchGoesIsInTheNext()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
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
    QTRY_COMPARE(batches(feed), QStringList{u"12/4"_s});
    release = true;
    QTRY_VERIFY(seenRequests(w) == 2);
    QCOMPARE(w.server.requestsTo("POST", u"/api/v1/explore/seen"_s).first().body,
             QByteArray("{\"posts\":[[12,3]]}"));
  }

  void aFailedBatchIsNotSentAgain()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    w.server.once("POST", u"/api/v1/explore/seen"_s,
                  TestResponse::error(500, u"oops"_s, u"Broken"_s));
    PostSeenReports& seen = w.scope.read(postSeenReportsProvider);
    seen.seen(*post(12, 3));
    w.clock->advance(PostSeenReports::batchMs);
    QTRY_COMPARE(seenRequests(w), 1);
    seen.seen(*post(12, 3));
    seen.seen(*post(12, 4));
    w.clock->advance(PostSeenReports::batchMs);
    QTRY_COMPARE(batches(feed), QStringList{u"12/4"_s});
    w.clock->advance(10 * PostSeenReports::batchMs);
    QTest::qWait(20);
    QCOMPARE(seenRequests(w), 2);
  }

  void signingOutDropsTheWaitingBatch()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    PostSeenReports* seen = &w.scope.read(postSeenReportsProvider);
    QSignalSpy gone(seen, &QObject::destroyed);
    seen->seen(*post(12, 3));
    await(w.scope.read(sessionProvider).logout());
    QTRY_COMPARE(gone.size(), 1);
    w.clock->advance(PostSeenReports::batchMs);
    QTest::qWait(50);
    QCOMPARE(seenRequests(w), 0);
    // Signed out, posts shown are not reported.
    PostSeenReports& signedOut = w.scope.read(postSeenReportsProvider);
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
    other.id = 77;
    w.scope.read(sessionProvider).updateProfile(other);
    QTRY_COMPARE(w.scope.read(repositoryProvider).get()->myId(), 77);
    // The new account has seen nothing yet.
    w.scope.read(postSeenReportsProvider).seen(*post(12, 3));
    w.clock->advance(PostSeenReports::batchMs);
    QTRY_COMPARE(seenRequests(w), 2);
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
    QVERIFY(await(w.repo()->db().room(30)));
  }

  void theClassicLayout_data()
  {
    QTest::addColumn<QJsonValue>("flag");
    QTest::addColumn<bool>("classic");
    QTest::newRow("true") << QJsonValue(true) << true;
    QTest::newRow("false") << QJsonValue(false) << false;
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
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
    QCOMPARE(changed.size(), classic ? 1 : 0);
    await(session.logout());
    QVERIFY(!layout.value());
    QCOMPARE(changed.size(), classic ? 2 : 0);
  }
};

QTEST_GUILESS_MAIN(TestFeed)
#include "tst_feed.moc"
