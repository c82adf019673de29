// The story feed of a signed-in window against the loopback server: the first load, its
// failure, reloads every 180 s that keep the feed when they fail, signing out, marking stories
// seen and overlapping loads; the demo's stories' styles read whole.

#include "await.h"
#include "demo_workspace.h"
#include "features/stories/highlights.h"
#include "features/stories/stories.h"
#include "features/stories/story_style.h"
#include "support/signed_in_window.h"
#include "support/worlds/social_world.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

// Runs the story feed and highlights notifiers against a loopback server that each test fills for
// itself. A test builds a SignedInWindow, sets up what the server answers, reads a provider from
// the window's scope and checks value, error and loading state. Two kinds of time are in play:
// reloads and expiry follow the window's clock, which moves only when a test advances it, while
// replies arrive in real time through the event loop, hence QTRY_ checks and short waits. Answers
// have to be in place before the request that should receive them.
Q_DECLARE_METATYPE(quorel::test::TestResponse)

namespace {

// The author is 46 even when the story is put in another user's group; feedLine takes the user
// from the group, so story(3) under group 47 prints as "47:3".
QJsonObject story(qint64 id, bool seen = false)
{
  return {{"id", id}, {"user_id", 46}, {"seen", seen}, {"url", "/media/s.jpg"}};
}

/// The feed in a few words: "author:story,story" per group, seen stories with a "*".
QString feedLine(const QList<StoryGroup>& feed)
{
  // Groups and stories keep the feed's order, so a comparison also checks the order. Group 46 with
  // story 1 unseen and story 2 seen gives "46:1,2*"; an empty feed gives an empty string.
  QStringList groups;
  for (const StoryGroup& g : feed) {
    QStringList ids;
    for (const StoryItem& s : g.stories)
      ids << QString::number(s.id) + (s.seen ? u"*"_s : QString());
    groups << QString::number(g.userId) + u':' + ids.join(u',');
  }
  return groups.join(u' ');
}

} // namespace

// QtTest runs the private slots as tests and calls a slot ending in _data first, to fill the rows
// its namesake fetches. The functions above the slots are plain helpers.
class TestStories : public QObject
{
  Q_OBJECT

  static int highlightRequests(SignedInWindow& w, qint64 userId)
  {
    // Counts requests that reached the server for this one user's path, so it also shows when a
    // request for somebody else was made or left out.
    return int(w.server.requestsTo("GET", u"/api/v1/users/%1/highlights"_s.arg(userId)).size());
  }

  /// Highlights in a few words: "id:title:story,story" each.
  static QString highlightLine(const QList<StoryHighlight>& list)
  {
    QStringList out;
    for (const StoryHighlight& h : list) {
      QStringList stories;
      for (const StoryItem& s : h.stories)
        stories << QString::number(s.id);
      // A highlight without stories still prints its last colon, as in "3:Trips:".
      out << QString::number(h.id) + u':' + h.title + u':' + stories.join(u',');
    }
    return out.join(u' ');
  }

  int feedRequests(SignedInWindow& w) const
  {
    return int(w.server.requestsTo("GET", u"/api/v1/stories"_s).size());
  }

private slots:
  void firstLoadAndReloads()
  {
    SignedInWindow w;
    SocialWorld social(w.server);
    social.addGroup({{"user_id", 46}, {"name", "Leila"}}, {story(1), story(2, true)});
    StoriesNotifier& stories = w.scope.read(storiesProvider);
    // Reading the provider starts the load, but no reply can be handled until the event loop runs,
    // so loading is certain here.
    QVERIFY(stories.isLoading());
    QTRY_VERIFY(stories.value());
    QCOMPARE(feedLine(*stories.value()), u"46:1,2*"_s);
    // The server sent "/media/s.jpg"; the feed holds it completed with the server's base address.
    QCOMPARE(stories.value()->first().stories.first().url, w.base() + u"/media/s.jpg"_s);
    QVERIFY(!stories.error());

    // Added after the first load, so group 47 can only show up through a reload.
    social.addGroup({{"user_id", 47}}, {story(3)});
    // One millisecond short of the period must not reload; the single millisecond added below
    // reaches reloadMs exactly and must.
    w.clock->advance(StoriesNotifier::reloadMs - 1);
    // Real time for a wrongly sent request to arrive; counting at once would miss it.
    QTest::qWait(50);
    QCOMPARE(feedRequests(w), 1);
    w.clock->advance(1);
    QTRY_COMPARE(feedLine(*stories.value()), u"46:1,2* 47:3"_s);
  }

  void aFailedFirstLoadIsTheError_data()
  {
    QTest::addColumn<TestResponse>("reply");
    QTest::addColumn<int>("kind");
    QTest::newRow("a server error")
        << TestResponse::error(500, u"oops"_s, u"Broken"_s) << int(ApiError::Kind::BadResponse);
    // Valid JSON with status 200, but an object where the feed expects an array, so the failure is
    // one of format and not of the response.
    QTest::newRow("a feed that is no list")
        << TestResponse::json(200, QJsonObject{{"groups", QJsonArray{}}})
        << int(ApiError::Kind::Format);
    // The first story is good and the second has no id. The whole load fails; the good story is
    // not shown alone.
    QTest::newRow("one story of the wrong shape")
        << TestResponse::json(200,
                              QJsonArray{QJsonObject{
                                  {"user_id", 46},
                                  {"stories", QJsonArray{QJsonObject{{"id", 1}, {"user_id", 46}},
                                                         QJsonObject{{"user_id", 46}}}}}})
        << int(ApiError::Kind::Format);
  }

  void aFailedFirstLoadIsTheError()
  {
    QFETCH(TestResponse, reply);
    QFETCH(int, kind);
    SignedInWindow w;
    w.server.reply("GET", u"/api/v1/stories"_s, reply);
    StoriesNotifier& stories = w.scope.read(storiesProvider);
    QTRY_VERIFY(stories.error());
    QCOMPARE(int(stories.error()->kind()), kind);
    QVERIFY(!stories.value());
    QVERIFY(!stories.isLoading());

    // A reload that works replaces the error.
    SocialWorld social(w.server);
    // The world is set up after the failing reply, so its answer for the route is the one the
    // refresh gets.
    social.addGroup({{"user_id", 46}}, {story(1)});
    await(stories.refresh());
    QCOMPARE(feedLine(*stories.value()), u"46:1"_s);
    QVERIFY(!stories.error());
  }

  void aFailedReloadKeepsTheFeed_data()
  {
    QTest::addColumn<TestResponse>("reply");
    QTest::newRow("a server error") << TestResponse::error(503, u"busy"_s, u"Busy"_s);
    QTest::newRow("no connection") << TestResponse::dropped();
    // The first group is valid and the second element is the number 3, so a reload must not take
    // over the part that could be read.
    QTest::newRow("a group that is no record")
        << TestResponse::json(200, QJsonArray{QJsonObject{{"user_id", 46}}, 3});
    QTest::newRow("a text key holding a number")
        << TestResponse::json(200, QJsonArray{QJsonObject{{"user_id", 46}, {"name", 9}}});
  }

  void aFailedReloadKeepsTheFeed()
  {
    QFETCH(TestResponse, reply);
    SignedInWindow w;
    SocialWorld social(w.server);
    social.addGroup({{"user_id", 46}}, {story(1)});
    StoriesNotifier& stories = w.scope.read(storiesProvider);
    QTRY_VERIFY(stories.value());
    // Made after the first load, so it records only what the failed reload does.
    QSignalSpy changed(&stories, &StoriesNotifier::changed);
    // Replaces the answer only once a feed is held; set earlier, it would fail the first load
    // instead.
    w.server.reply("GET", u"/api/v1/stories"_s, reply);
    w.clock->advance(StoriesNotifier::reloadMs);
    // The first load is request 1. "At least 2" leaves room for a request that is sent again after
    // a dropped connection.
    QTRY_VERIFY(feedRequests(w) >= 2);
    // The server counts a request before the client has handled its answer, so the checks below
    // wait for the failure to be processed.
    QTest::qWait(100);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(feedLine(*stories.value()), u"46:1"_s);
    QVERIFY(!stories.error());
  }

  void signingOutEmptiesTheFeedAndStopsReloading()
  {
    SignedInWindow w;
    SocialWorld social(w.server);
    social.addGroup({{"user_id", 46}}, {story(1)});
    StoriesNotifier& stories = w.scope.read(storiesProvider);
    // Waits for a feed with content, so that the empty one after signing out is a real change.
    QTRY_VERIFY(stories.value() && !stories.value()->isEmpty());
    await(w.scope.read(sessionProvider).logout());
    // Signed out means an empty list, not a missing value.
    QTRY_VERIFY(stories.value() && stories.value()->isEmpty());
    QVERIFY(!stories.error());
    const int asked = feedRequests(w);
    w.clock->advance(3 * StoriesNotifier::reloadMs);
    // Neither three elapsed periods nor an explicit refresh may send a request while signed out.
    await(stories.refresh());
    QTest::qWait(50);
    QCOMPARE(feedRequests(w), asked);
    QVERIFY(stories.value()->isEmpty());
  }

  void signedOutTheFeedIsEmptyAtOnce()
  {
    SignedInWindow w({.signedIn = false});
    StoriesNotifier& stories = w.scope.read(storiesProvider);
    // Checked without waiting: the empty feed has to be there as soon as the provider is read.
    QVERIFY(stories.value());
    QVERIFY(stories.value()->isEmpty());
    w.clock->advance(StoriesNotifier::reloadMs);
    QTest::qWait(50);
    QCOMPARE(feedRequests(w), 0);
  }

  void markSeenMarksEveryCopy()
  {
    SignedInWindow w;
    SocialWorld social(w.server);
    // The same story in two groups (a repost in a highlight, say).
    social.addGroup({{"user_id", 46}}, {story(1), story(2)});
    // Story 2 again, written out because this copy has no "seen" key; it reads as unseen.
    social.addGroup({{"user_id", 47}}, {story(3), {{"id", 2}, {"user_id", 46}}});
    StoriesNotifier& stories = w.scope.read(storiesProvider);
    QTRY_VERIFY(stories.value());
    QSignalSpy changed(&stories, &StoriesNotifier::changed);
    stories.markSeen(2);
    // One change signal for the call, although two copies of story 2 were marked.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(feedLine(*stories.value()), u"46:1,2* 47:3,2*"_s);
    // Group 46 still has story 1 unseen; marking it below completes the group.
    QVERIFY(!stories.value()->at(0).allSeen());
    stories.markSeen(1);
    QVERIFY(stories.value()->at(0).allSeen());
    // Only the viewer reports a view.
    QTest::qWait(50);
    QVERIFY(social.views().isEmpty());
  }

  void markSeenWithoutAFeedDoesNothing()
  {
    SignedInWindow w;
    w.server.reply("GET", u"/api/v1/stories"_s, TestResponse::error(500, u"x"_s, u"x"_s));
    StoriesNotifier& stories = w.scope.read(storiesProvider);
    QSignalSpy changed(&stories, &StoriesNotifier::changed);
    stories.markSeen(1); // still loading
    QCOMPARE(changed.size(), 0);
    QTRY_VERIFY(stories.error());
    // Drops whatever the failing load itself signalled, so the next count belongs to markSeen
    // alone.
    changed.clear();
    stories.markSeen(1);
    QCOMPARE(changed.size(), 0);
    QVERIFY(!stories.value());
  }

  void anOlderReloadFinishingLastDoesNotWin()
  {
    SignedInWindow w;
    SocialWorld social(w.server);
    social.addGroup({{"user_id", 46}}, {story(1)});
    StoriesNotifier& stories = w.scope.read(storiesProvider);
    QTRY_VERIFY(stories.value());
    // The first reload is answered late with the feed as it was; the second at once with the
    // feed as it is now.
    bool release = false;
    // Of two once answers for a route, the one added last is used first. The held story 2 below
    // therefore goes to the older reload and story 3 to the newer one; swapping the two calls
    // would leave the newer reload waiting for release.
    w.server.once(
        "GET", u"/api/v1/stories"_s,
        TestResponse::json(
            200, QJsonArray{QJsonObject{{"user_id", 46}, {"stories", QJsonArray{story(3)}}}}));
    w.server.once("GET", u"/api/v1/stories"_s,
                  TestResponse::json(200, QJsonArray{QJsonObject{
                                              {"user_id", 46}, {"stories", QJsonArray{story(2)}}}})
                      .heldUntil([&release] { return release; }));
    // The task starts running when called and is kept, not awaited, since its answer is held back
    // until release is set.
    QCoro::Task<> older = stories.refresh();
    // The older request must have reached the server before the next refresh starts, or the two
    // could take each other's answers.
    QTRY_COMPARE(feedRequests(w), 2);
    await(stories.refresh());
    QCOMPARE(feedLine(*stories.value()), u"46:3"_s);
    release = true;
    // Waits until the older reload has really finished; story 2 would appear now if it could
    // overwrite the newer feed.
    await(std::move(older));
    QCOMPARE(feedLine(*stories.value()), u"46:3"_s);
  }

  void anOlderFirstLoadFinishingLastDoesNotWin()
  {
    SignedInWindow w;
    bool release = false;
    w.server.once(
        "GET", u"/api/v1/stories"_s,
        TestResponse::error(500, u"x"_s, u"x"_s).heldUntil([&release] { return release; }));
    StoriesNotifier& stories = w.scope.read(storiesProvider);
    // The first load must have taken the held error before the world sets up its own answer for
    // the same route.
    QTRY_COMPARE(feedRequests(w), 1);
    SocialWorld social(w.server);
    social.addGroup({{"user_id", 46}}, {story(1)});
    await(stories.refresh());
    QCOMPARE(feedLine(*stories.value()), u"46:1"_s);
    // The first load fails after the reload came in: the feed stays.
    release = true;
    // The first load was started by the provider, so there is no task to await; a real wait lets
    // its failure come in.
    QTest::qWait(200);
    QVERIFY(!stories.error());
    QCOMPARE(feedLine(*stories.value()), u"46:1"_s);
  }

  // ---- a person's highlights ----

  void signedOutHighlightsAreEmptyWithoutARequest()
  {
    SignedInWindow w({.signedIn = false});
    SocialWorld social(w.server);
    const std::shared_ptr<HighlightsEntry> row = w.scope.read(highlightsProvider, qint64(46));
    QVERIFY(row->value());
    QVERIFY(row->value()->isEmpty());
    // Invalidating while signed out must not cause a request either.
    invalidateHighlights(w.scope, 46);
    QTest::qWait(50);
    QCOMPARE(highlightRequests(w, 46), 0);
    QVERIFY(row->value()->isEmpty());
  }

  void highlightsAreHeldForAMinuteFromTheirLoad_data()
  {
    QTest::addColumn<int>("laterMs"); // when the profile opens again
    QTest::addColumn<int>("requests");
    // The limit itself counts as expired: holdMs - 1 is served from the held entry with 1 request,
    // holdMs loads again and makes 2.
    QTest::newRow("within the minute") << HighlightsEntry::holdMs - 1 << 1;
    QTest::newRow("after the minute") << HighlightsEntry::holdMs << 2;
  }

  void highlightsAreHeldForAMinuteFromTheirLoad()
  {
    QFETCH(int, laterMs);
    QFETCH(int, requests);
    SignedInWindow w;
    SocialWorld social(w.server);
    social.addArchived({{"id", 5}, {"user_id", 46}});
    social.addHighlight({{"id", 3}, {"user_id", 46}, {"title", "Trips"}}, {5});
    {
      // The profile opens, shows the row and closes.
      const std::shared_ptr<HighlightsEntry> row = w.scope.read(highlightsProvider, qint64(46));
      // The row is the test's only hold on the entry and ends with this block, as when a profile
      // closes.
      QVERIFY(!row->value());
      QTRY_VERIFY(row->value());
      QCOMPARE(highlightLine(*row->value()), u"3:Trips:5"_s);
      QCOMPARE(row->value()->first().userId, 46);
    }
    // The clock has not moved since the load, so laterMs is exactly the entry's age.
    w.clock->advance(laterMs);
    QTest::qWait(20);
    const std::shared_ptr<HighlightsEntry> again = w.scope.read(highlightsProvider, qint64(46));
    // A value alone may be the earlier list with a reload still running, so loading must have
    // ended too.
    QTRY_VERIFY(again->value() && !again->isLoading());
    QCOMPARE(highlightLine(*again->value()), u"3:Trips:5"_s);
    QTest::qWait(50);
    QCOMPARE(highlightRequests(w, 46), requests);
  }

  void invalidatingReloadsForTheViews()
  {
    SignedInWindow w;
    SocialWorld social(w.server);
    social.addArchived({{"id", 5}, {"user_id", 46}});
    social.addArchived({{"id", 6}, {"user_id", 46}});
    social.addHighlight({{"id", 3}, {"user_id", 46}, {"title", "Trips"}}, {5});
    // Keeping this pointer stands for a view showing the row, which is what makes the invalidation
    // below reload it.
    const std::shared_ptr<HighlightsEntry> row = w.scope.read(highlightsProvider, qint64(46));
    QTRY_VERIFY(row->value());
    social.addHighlight({{"id", 4}, {"user_id", 46}, {"title", "Food"}}, {6});
    // Another user's entry is left alone; one nobody shows is not loaded.
    invalidateHighlights(w.scope, 47);
    invalidateHighlights(w.scope, 46);
    QTRY_COMPARE(highlightLine(*row->value()), u"3:Trips:5 4:Food:6"_s);
    // The first load and one reload.
    QCOMPARE(highlightRequests(w, 46), 2);
    QCOMPARE(highlightRequests(w, 47), 0);
  }

  void aFailedLoadKeepsTheLastList_data()
  {
    // The null value marks the row that answers with status 500; the other rows give the body of
    // an answer that arrives but cannot be read.
    QTest::addColumn<QJsonValue>("reply"); // what the highlight routes answer; none for 500
    QTest::addColumn<int>("kind");
    QTest::newRow("a server error") << QJsonValue() << int(ApiError::Kind::BadResponse);
    QTest::newRow("a list of no records")
        << QJsonValue(QJsonArray{1}) << int(ApiError::Kind::Format);
    QTest::newRow("a title that is a number")
        << QJsonValue(QJsonArray{QJsonObject{{"id", 3}, {"title", 3}}})
        << int(ApiError::Kind::Format);
  }

  void aFailedLoadKeepsTheLastList()
  {
    QFETCH(QJsonValue, reply);
    QFETCH(int, kind);
    SignedInWindow w;
    SocialWorld social(w.server);
    social.addHighlight({{"id", 3}, {"user_id", 46}, {"title", "Trips"}}, {});
    const std::shared_ptr<HighlightsEntry> row = w.scope.read(highlightsProvider, qint64(46));
    QTRY_VERIFY(row->value());
    if (reply.isNull())
      w.server.reply("GET", u"/api/v1/users/<id>/highlights"_s,
                     TestResponse::error(500, u"oops"_s, u"Broken"_s));
    else
      social.setHighlightsReply(reply);
    invalidateHighlights(w.scope, 46);
    // Unlike a failed reload of the feed, which stays silent, this one sets the error and keeps
    // the last list beside it.
    QTRY_VERIFY(row->error());
    QCOMPARE(int(row->error()->kind()), kind);
    QCOMPARE(highlightLine(*row->value()), u"3:Trips:"_s);
    QVERIFY(!row->isLoading());
  }

  void anotherAccountLoadsTheHighlightsAgain()
  {
    SignedInWindow w;
    SocialWorld social(w.server);
    social.addHighlight({{"id", 3}, {"user_id", 46}, {"title", "Trips"}}, {});
    const std::shared_ptr<HighlightsEntry> row = w.scope.read(highlightsProvider, qint64(46));
    QTRY_VERIFY(row->value() && !row->value()->isEmpty());
    await(w.scope.read(sessionProvider).logout());
    // The row stays held across the sign-out and empties by itself; the count below shows that no
    // further request was needed.
    QTRY_VERIFY(row->value() && row->value()->isEmpty());
    QCOMPARE(highlightRequests(w, 46), 1);
  }

  void theDemosStylesReadWhole()
  {
    // The demo's stories reach the feed with styles that read without a fault and between
    // them hold every font, alignment, box mode and fit, framed or not, a sticker and strokes.
    SignedInWindow w;
    SocialWorld social(w.server);
    social.addGroup({{"user_id", 46}}, demoStoriesOf(46));
    social.addGroup({{"user_id", 47}}, demoStoriesOf(47));
    StoriesNotifier& stories = w.scope.read(storiesProvider);
    QTRY_VERIFY(stories.value());
    // Filled over both users' stories together; no single story has to cover every case.
    QSet<int> fonts, aligns, boxes;
    QSet<bool> covers, framed;
    bool sticker = false, strokes = false;
    for (const StoryGroup& group : *stories.value()) {
      for (const StoryItem& item : group.stories) {
        const std::optional<StoryStyle> style = StoryStyle::read(item.style);
        // The story's id becomes the failure message, so a style that does not read can be found.
        QVERIFY2(style, qPrintable(QString::number(item.id)));
        covers << style->cover;
        framed << style->framed;
        strokes = strokes || !style->strokes.isEmpty();
        for (const StoryText& text : style->texts) {
          fonts << text.font;
          aligns << text.align;
          boxes << text.bg;
          sticker = sticker || text.sticker;
        }
      }
    }
    // Exact sets: a value that no demo story uses fails the test, and so does one outside the
    // list. A new font, alignment or box mode in the demo has to be added here.
    QCOMPARE(fonts, (QSet<int>{0, 1, 2, 3}));
    QCOMPARE(aligns, (QSet<int>{0, 1, 2}));
    QCOMPARE(boxes, (QSet<int>{0, 1, 2}));
    QCOMPARE(covers, (QSet<bool>{true, false}));
    QCOMPARE(framed, (QSet<bool>{true, false}));
    QVERIFY(sticker);
    QVERIFY(strokes);
  }
};

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestStories)
#include "tst_stories.moc"
