// Explore addresses and the news of followed rooms: every address shape read with the public ids,
// names and post codes a window has learned, the builders' addresses read back, Back, the seen
// marks in the real preferences file (per account, two windows of one account, broken stored
// forms) and the news rule over the account's cache fed by the loopback server.

#include "account/session_notifier.h"
#include "base/prefs_store.h"
#include "chat/api/post_records.h"
#include "chat/chat_providers.h"
#include "features/explore/explore_location.h"
#include "features/explore/explore_news.h"
#include "features/explore/explore_paths.h"
#include "features/explore/explore_posts.h"
#include "features/explore/explore_seen.h"
#include "features/home/home_state.h"
#include "kit/router.h"
#include "net/pids/pids.h"
#include "shell/route_facts.h"
#include "store/records.h"
#include "support/signed_in_window.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

/// A location in a few words: the view, then each field that is set ("user id=3 tab=media
/// review").
QString describe(const ExploreLocation& at)
{
  // The pieces come out in one fixed order: view, topic, id, seq, tag, tab, review, apply, code.
  // The expected strings in the tables below must keep that order. Values are not quoted, so the
  // tag "a b" of the tag view reads "tag tag=a b".
  QStringList out{exploreViewName(at.view)};
  if (!at.topic.isEmpty())
    out << u"topic="_s + at.topic;
  // Id and seq are tested for presence, not for value, so an id of 0 would show as "id=0" and
  // could not pass for an unset one.
  if (at.id)
    out << u"id="_s + QString::number(*at.id);
  if (at.seq)
    out << u"seq="_s + QString::number(*at.seq);
  if (!at.tag.isEmpty())
    out << u"tag="_s + at.tag;
  if (!at.tab.isEmpty())
    out << u"tab="_s + at.tab;
  if (at.review)
    out << u"review"_s;
  if (at.apply)
    out << u"apply"_s;
  if (!at.code.isEmpty())
    out << u"code="_s + at.code;
  return out.join(u' ');
}

/// The public ids a window has learned from the server's replies: the person alice (user 3), the
/// community club (room 50), alice's personal channel (room 60), and three posts of club, one
/// of them under its page, one whose code holds "/", "?" and "#".
void learnWorld(Pids& pids)
{
  pids.learn(QJsonObject{{"id", 3}, {"user_pid", "Us3rPid1"}, {"username", "alice"}});
  pids.learn(QJsonObject{
      {"id", 50}, {"room_pid", "RoomPid1"}, {"username", "club"}, {"type", "community"}});
  // personal_of ties this channel to user 3, which is why the rows for /ChanPid1 and /alicetv
  // expect the person and not room 60.
  pids.learn(QJsonObject{{"id", 60},
                         {"room_pid", "ChanPid1"},
                         {"username", "alicetv"},
                         {"type", "channel"},
                         {"personal_of", 3}});
  pids.learn(QJsonObject{{"room_id", 50}, {"seq", 9}, {"code", "Pc1"}});
  pids.learn(QJsonObject{
      {"room_id", 50}, {"seq", 10}, {"code", "Pc2"}, {"home_id", 50}, {"page", "club"}});
  // Each of the three special characters would cut an address short if left bare: "/" ends a
  // segment, "?" starts the query, "#" starts the fragment. Seq 11 therefore shows whether both
  // builders and parser percent-encode codes.
  pids.learn(QJsonObject{{"room_id", 50}, {"seq", 11}, {"code", "a/b?c#d"}});
}

// The arguments are positional and easy to swap: room(1, channel, 9, true, 11, 1) is room 1, a
// channel belonging to person 9, feed only, last seq 11, one unread. Leaving out `at` gives a room
// without a last message time.
db::Room room(qint64 id, const QString& type, std::optional<qint64> personalOf, bool feedOnly,
              qint64 lastSeq, qint64 unread, std::optional<QDateTime> at = std::nullopt)
{
  db::Room r;
  r.id = id;
  r.type = type;
  r.personalOf = personalOf;
  r.feedOnly = feedOnly;
  r.lastSeq = lastSeq;
  r.unread = unread;
  r.lastMessageAt = at;
  return r;
}

// Keeps the order of the list, so comparing the result checks sorting as well as membership.
QList<qint64> ids(const QList<db::Room>& rooms)
{
  QList<qint64> out;
  for (const db::Room& r : rooms)
    out << r.id;
  return out;
}

/// A second window of `w`'s account: its own scope on the same preferences file and server.
struct SecondWindow
{
  Scope scope;
  explicit SecondWindow(SignedInWindow& w)
  {
    // Built from `w.prefs()`, so both scopes read and write the same stored text. With preferences
    // of its own, this window could not show that marks written by the other one survive.
    scope.override(sharedPrefsProvider, std::make_unique<SharedPrefs>(w.prefs()));
    SignedInWindow::prepare(scope, QString(), w.base());
  }
};

// Rooms whose personalOf equals this id count as the user's own in the news tests.
constexpr qint64 kMe = SignedInWindow::kMe;

/// The router's facts as a signed-in window has them: the public ids, names and post codes its
/// `Pids` learned.
class LearnedIds : public RouteFacts
{
public:
  // Keeps a reference, so the `Pids` must outlive this object, and anything it learns later is
  // visible here at once.
  explicit LearnedIds(const Pids& pids)
      : pids_(pids)
  {}
  qint64 roomOf(const QString& id) const override { return pids_.roomOf(id); }
  qint64 userOf(const QString& id) const override { return pids_.userOf(id); }
  std::optional<PostRef> postOf(const QString& code) const override
  {
    // The two PostRef types are distinct, so the fields are copied across. An unknown code stays
    // nullopt, which the parse rows expect to end in forYou rather than in a post with zero ids.
    if (const std::optional<Pids::PostRef> post = pids_.postOf(code))
      return PostRef{post->roomId, post->seq};
    return std::nullopt;
  }
  std::optional<QString> postCode(qint64 room, qint64 seq) const override
  {
    return pids_.postCode(room, seq);
  }
  // Persons and rooms are numbered separately, so the id alone would not say what was found;
  // isUser has to travel with it.
  std::optional<PublicPage> pageOf(const QString& segment) const override
  {
    if (const std::optional<Pids::Page> page = pids_.pageOf(segment))
      return PublicPage{page->id, page->isUser};
    return std::nullopt;
  }

private:
  const Pids& pids_;
};

} // namespace

// Qt Test runs the private slots in order and feeds each `_data` table to the slot of the same
// name. The address tests share one set of learned ids, which they only read. Tests that need
// preferences, a router or a server create their own SignedInWindow, so marks and history do not
// pass from one test to the next.
class TestExplore : public QObject
{
  Q_OBJECT

  Pids pids_;
  // Declared after `pids_` so that it is destroyed first, since it refers to it.
  std::unique_ptr<LearnedIds> facts_;

private slots:
  void initTestCase()
  {
    learnWorld(pids_);
    facts_ = std::make_unique<LearnedIds>(pids_);
  }

  // The number that opens a row's name groups the rows of one address rule; it has no effect on
  // the run. The expected place lists what must be set and, by leaving a field out, what must be
  // dropped: /b?topic=art expects just "businesses".
  void parse_data()
  {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("place");
    const auto row = [](const char* name, const QString& location, const QString& place) {
      QTest::newRow(name) << location << place;
    };
    row("1 following, topic dropped", u"/explore/following?topic=art"_s, u"following"_s);
    row("2 browse with topic", u"/communities/explore?topic=art"_s, u"browse topic=art"_s);
    row("3 communities with topic", u"/communities?topic=art"_s, u"communities topic=art"_s);
    row("3 communities", u"/communities"_s, u"communities"_s);
    row("4 businesses, topic dropped", u"/b?topic=art"_s, u"businesses"_s);
    row("5 ads of /p", u"/p"_s, u"ads"_s);
    row("6 ads of /p/x", u"/p/anything"_s, u"ads"_s);
    row("6 /p/x/y is no rule", u"/p/x/y"_s, u"forYou"_s);
    row("7 ads", u"/a"_s, u"ads"_s);
    row("9 ads, trailing slash", u"/a/"_s, u"ads"_s);
    row("8 one ad with words", u"/a/ABCD2345/some-words"_s, u"ad code=ABCD2345"_s);
    row("8 one ad", u"/a/ABCD2345"_s, u"ad code=ABCD2345"_s);
    // Eight matching characters make an ad, as in ABCD2345. In lower case, or one character short,
    // the same single segment is taken as a category of the ads view, still carried in `code`.
    // With a further segment that second reading is gone, so ABCD2341/x, spoiled by its 1, falls
    // to forYou.
    row("9 lower case is a category", u"/a/abcd2345"_s, u"ads code=abcd2345"_s);
    row("8 seven characters", u"/a/ABCD234"_s, u"ads code=ABCD234"_s);
    row("8 a 1 is no ad code", u"/a/ABCD2341/x"_s, u"forYou"_s);
    row("10 reels", u"/reels"_s, u"reels"_s);
    row("10 reels with more", u"/reels/a/b/c"_s, u"reels"_s);
    row("11 tag", u"/tag/a%20b"_s, u"tag tag=a b"_s);
    // The path has to be split before it is decoded. Decoding first would turn a%2Fb into two
    // segments, and the tag rule would no longer see "a/b" as one tag.
    row("11 tag holding /", u"/tag/a%2Fb"_s, u"tag tag=a/b"_s);
    row("11 empty tag", u"/tag/"_s, u"forYou"_s);
    row("11 Persian tag", u"/tag/%DA%A9%D8%AA%D8%A7%D8%A8"_s, u"tag tag=کتاب"_s);
    row("12 known post", u"/post/Pc1"_s, u"post id=50 seq=9"_s);
    // Falling back to forYou does not discard the query: the topic is still read.
    row("12 unknown post", u"/post/Zz9?topic=art"_s, u"forYou topic=art"_s);
    row("12 code holding /", u"/post/a%2Fb%3Fc%23d"_s, u"post id=50 seq=11"_s);
    row("13 post under a page", u"/club/post/Pc2"_s, u"post id=50 seq=10"_s);
    // Pc1 was learned without a page, and "anyone" was not learned at all. The code alone decides
    // which post opens.
    row("13 page not compared", u"/anyone/post/Pc1"_s, u"post id=50 seq=9"_s);
    row("13 unknown code under a page", u"/club/post/Zz9"_s, u"forYou"_s);
    row("13 before 14: /post/post/x", u"/post/post/Zz9"_s, u"forYou"_s);
    // Room 12 is not among the learned rooms; a plain number is accepted as it stands, while a
    // public id such as RoomPid1 has to be looked up.
    row("14 room and seq", u"/post/12/7"_s, u"post id=12 seq=7"_s);
    row("14 room by public id", u"/post/RoomPid1/7"_s, u"post id=50 seq=7"_s);
    row("14 seq no number", u"/post/12/x"_s, u"forYou"_s);
    row("14 negative room", u"/post/-12/7"_s, u"forYou"_s);
    row("14 Persian digits", u"/post/۱۲/۷"_s, u"forYou"_s);
    // The seq segment decodes to "7/8", which is not a number, so the whole address is refused
    // instead of being cut to seq 7.
    row("14 encoded / as the seq", u"/post/12/7%2F8"_s, u"forYou"_s);
    // Far above the largest qint64, about 9.2e18. The conversion has to fail here rather than wrap
    // round to some other room.
    row("14 huge room", u"/post/99999999999999999999999/7"_s, u"forYou"_s);
    row("15 person", u"/profile/42?tab=media&review=1"_s, u"user id=42 tab=media review"_s);
    row("15 apply", u"/profile/42?apply=1&topic=art"_s, u"user id=42 apply"_s);
    // Just the value "1" sets a flag; other words that look true leave it unset.
    row("15 review=true is no flag", u"/profile/42?review=true"_s, u"user id=42"_s);
    row("15 public id of a person", u"/profile/Us3rPid1"_s, u"user id=3"_s);
    // Rooms and persons are looked up apart. Otherwise room 50's public id would open the profile
    // of user 50.
    row("15 a room's public id is no person", u"/profile/RoomPid1"_s, u"forYou"_s);
    row("15 no person 0", u"/profile/0"_s, u"forYou"_s);
    row("15 unknown name", u"/profile/nobody"_s, u"forYou"_s);
    row("15 encoded / in the id", u"/profile/4%2F2"_s, u"forYou"_s);
    row("16 explore user", u"/explore/user/42?tab=posts"_s, u"user id=42 tab=posts"_s);
    row("17 explore room", u"/explore/room/5"_s, u"room id=5"_s);
    row("17 explore room by public id", u"/explore/room/RoomPid1"_s, u"room id=50"_s);
    row("17 no room", u"/explore/room/0"_s, u"forYou"_s);
    row("18 person by name", u"/alice?tab=media"_s, u"user id=3 tab=media"_s);
    row("18 name in any case", u"/Alice"_s, u"user id=3"_s);
    row("18 person by public id", u"/Us3rPid1"_s, u"user id=3"_s);
    // The tab is dropped for a room, though the same query on /alice is kept.
    row("18 room by name", u"/club?tab=media"_s, u"room id=50"_s);
    row("18 personal channel's id is its owner", u"/ChanPid1"_s, u"user id=3"_s);
    row("18 personal channel's name is its owner", u"/alicetv"_s, u"user id=3"_s);
    row("18 reserved word in any case", u"/Settings"_s, u"forYou"_s);
    row("18 unknown name", u"/nobody?topic=art"_s, u"forYou topic=art"_s);
    row("19 root", u"/"_s, u"forYou"_s);
    row("19 explore with topic", u"/explore?topic=art"_s, u"forYou topic=art"_s);
    row("19 topic encoded", u"/explore?topic=a%26b"_s, u"forYou topic=a&b"_s);
    row("19 empty", QString(), u"forYou"_s);
    // Empty segments are not squeezed out: were they, this would read as /a and show the ads. The
    // single trailing slash of /a/ above is the form that is tolerated.
    row("19 empty segments", u"//a//"_s, u"forYou"_s);
    // This row and the next strain the parser with one segment of 5000 characters and a path of
    // 3000 segments; both must end in forYou like any unknown address.
    row("19 long segment", u"/"_s + QString(5000, u'x'), u"forYou"_s);
    row("19 long path", u"/x"_s.repeated(3000), u"forYou"_s);
  }
  void parse()
  {
    QFETCH(QString, location);
    // QTEST compares with the current row's "place" column. Comparing the whole description also
    // catches a field that was set but should not have been.
    QTEST(describe(ExploreLocation::parse(location, *facts_)), "place");
  }

  void builtAddressesReadBack_data()
  {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("place");
    QTest::newRow("tag a b#c") << tagPath(u"a b#c"_s) << u"tag tag=a b#c"_s;
    QTest::newRow("tag holding /") << tagPath(u"x/y"_s) << u"tag tag=x/y"_s;
    // Unescaped, the text after "?" would become the query and the tag would shrink to "x".
    QTest::newRow("tag holding ?") << tagPath(u"x?y=1"_s) << u"tag tag=x?y=1"_s;
    QTest::newRow("for you") << forYouPath() << u"forYou"_s;
    QTest::newRow("for you with topic") << forYouPath(u"art"_s) << u"forYou topic=art"_s;
    // Unescaped, the "&" would end the value and the topic would read back as "a".
    QTest::newRow("topic holding &") << forYouPath(u"a&b=c"_s) << u"forYou topic=a&b=c"_s;
    QTest::newRow("communities") << communitiesPath() << u"communities"_s;
    QTest::newRow("communities topic") << communitiesPath(u"art"_s) << u"communities topic=art"_s;
    QTest::newRow("browse") << browsePath() << u"browse"_s;
    QTest::newRow("browse topic #") << browsePath(u"a#b"_s) << u"browse topic=a#b"_s;
  }
  void builtAddressesReadBack()
  {
    QFETCH(QString, path);
    QTEST(describe(ExploreLocation::parse(path, *facts_)), "place");
  }

  void builders()
  {
    const RouteFacts& f = *facts_;
    // Reading back proves only that builder and parser agree with each other. These comparisons
    // fix the exact text of the addresses, so a change made to both sides at once still shows.
    QCOMPARE(tagPath(u"a b#c"_s), u"/tag/a%20b%23c"_s);
    QCOMPARE(forYouPath(), u"/explore"_s);
    QCOMPARE(forYouPath(u"art"_s), u"/explore?topic=art"_s);
    QCOMPARE(communitiesPath(u"art"_s), u"/communities?topic=art"_s);
    QCOMPARE(browsePath(u"art"_s), u"/communities/explore?topic=art"_s);
    // A reel by its learned code (encoded), else by room and seq.
    QCOMPARE(reelPath(f, 50, 9), u"/reels/Pc1"_s);
    QCOMPARE(reelPath(f, 50, 11), u"/reels/a%2Fb%3Fc%23d"_s);
    QCOMPARE(reelPath(f, 12, 7), u"/reels/12/7"_s);
    // Without learned names the router's own pages; each reads back.
    const RouteFacts none;
    QCOMPARE(none.postPath(12, 7), u"/post/12/7"_s);
    QCOMPARE(describe(ExploreLocation::parse(none.postPath(12, 7), none)), u"post id=12 seq=7"_s);
    QCOMPARE(describe(ExploreLocation::parse(none.userPath(77), none)), u"user id=77"_s);
    QCOMPARE(describe(ExploreLocation::parse(none.roomPath(5), none)), u"room id=5"_s);
  }

  void backFallsBackToTheLastFeedSection()
  {
    SignedInWindow w;
    Router& router = w.router();
    // Set before any navigation, because this is the address Back must use when there is no
    // earlier page.
    w.scope.read(homeMemoryProvider).exploreAddress = u"/communities"_s;
    appGo(w.scope, u"/tag/art"_s);
    exploreBack(w.scope); // nothing before the tag
    QCOMPARE(router.location(), u"/communities"_s);
    // Now a page does come before the post, so Back must return there and not to /communities.
    appGo(w.scope, u"/explore/following"_s);
    appGo(w.scope, u"/post/12/7"_s);
    exploreBack(w.scope);
    QCOMPARE(router.location(), u"/explore/following"_s);
  }

  void equalityAndHash()
  {
    const ExploreLocation a = ExploreLocation::parse(u"/profile/42?tab=media"_s, *facts_);
    ExploreLocation b = a;
    QCOMPARE(a, b);
    QCOMPARE(qHash(a), qHash(b));
    // One field differs, so the two checks below show that `review` takes part in both equality
    // and the hash.
    b.review = true;
    QVERIFY(a != b);
    // Unequal values may in general share a hash. If a new hash function makes this line fail
    // while the inequality above holds, it may be a mere collision, not broken equality.
    QVERIFY(qHash(a) != qHash(b));
    // A null id is not the id 0.
    ExploreLocation none;
    ExploreLocation zero;
    zero.id = 0;
    QVERIFY(none != zero);
    QVERIFY(qHash(none) != qHash(zero));
    QVERIFY(isFeedSection(ExploreView::communities));
    QVERIFY(!isFeedSection(ExploreView::browse));
  }

  void postsHandedToTheirPage()
  {
    // The room id sits beside the message while the seq sits inside it; together they form the
    // "room/seq" key, such as "50/9", used for the lookups below.
    const auto post = [](qint64 room, qint64 seq, const QString& body) {
      return Post::fromJson(
          QJsonObject{{"room_id", room}, {"message", QJsonObject{{"seq", seq}, {"body", body}}}},
          QDateTime::currentDateTimeUtc());
    };
    SignedInWindow w;
    ExplorePosts& posts = w.scope.read(explorePostsProvider);
    QVERIFY(!posts.find(u"50/9"_s));
    const QSharedPointer<Post> first = post(50, 9, u"first"_s);
    QVERIFY(first);
    posts.put(first);
    QCOMPARE(posts.find(u"50/9"_s), first); // the same object, not a copy
    posts.put(post(50, 9, u"again"_s));
    QCOMPARE(posts.find(u"50/9"_s)->body(), u"again"_s);
    posts.put(post(12, 7, u"other"_s));
    posts.put({});
    // Four puts leave two entries: the second 50/9 replaced the first, 12/7 was added, and the
    // null pointer was ignored.
    QCOMPARE(posts.size(), 2);
  }

  // ---- seen marks ----

  void seeWritesOnlyForward()
  {
    SignedInWindow w;
    ExploreSeen& seen = w.scope.read(exploreSeenProvider);
    const QString key = seen.storeKey();
    QVERIFY(key.startsWith(u"explore_seen."_s));
    QSignalSpy changed(&seen, &ExploreSeen::changed);
    // The first mark for a room is saved at once and signalled once. The stored text is compared
    // character for character, so the compact JSON form matters here.
    seen.see(7, 5);
    QCOMPARE(seen.seenOf(7), 5);
    QCOMPARE(w.prefs()->getString(key), u"{\"7\":5}"_s);
    QCOMPARE(changed.size(), 1);
    // Lower or equal: nothing changes, nothing is written (a value written behind the marks'
    // back stays).
    w.prefs()->set(key, u"{\"7\":5,\"8\":1}"_s);
    seen.see(7, 3);
    seen.see(7, 5);
    QCOMPARE(seen.seenOf(7), 5);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(w.prefs()->getString(key), u"{\"7\":5,\"8\":1}"_s);
    // seeAll over rooms all recorded writes nothing; one that moved writes once.
    seen.seeAll({room(7, u"channel"_s, 9, true, 5, 0)});
    QCOMPARE(changed.size(), 1);
    // Room 7 is already at its last seq 5, so just room 12 moves, up to 340. The signal count
    // going from 1 to 2 shows one notification for the call.
    seen.seeAll({room(7, u"channel"_s, 9, true, 5, 0), room(12, u"community"_s, {}, true, 340, 0)});
    QCOMPARE(changed.size(), 2);
    QCOMPARE(seen.seenOf(12), 340);
    // A room without a mark gives -1, which keeps it apart from a room marked at 0.
    QCOMPARE(seen.seenOf(99), -1);
  }

  void storedForms_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("marks");
    QTest::newRow("two rooms") << u"{\"7\":10,\"12\":340}"_s << u"7:10 12:340"_s;
    QTest::newRow("empty object") << u"{}"_s << QString();
    QTest::newRow("not JSON") << u"seen"_s << QString();
    QTest::newRow("an array") << u"[7,10]"_s << QString();
    QTest::newRow("a name that is no number") << u"{\"x\":5}"_s << QString();
    // Reading is all or nothing: the good mark 7:10 is lost along with the bad member, so a partly
    // readable text never yields half a map.
    QTest::newRow("one bad member spoils all") << u"{\"7\":10,\"x\":5}"_s << QString();
    QTest::newRow("a fraction") << u"{\"7\":1.5}"_s << QString();
    QTest::newRow("a text value") << u"{\"7\":\"10\"}"_s << QString();
    QTest::newRow("null value") << u"{\"7\":null}"_s << QString();
    QTest::newRow("Persian digits") << u"{\"۷\":10}"_s << QString();
  }
  void storedForms()
  {
    QFETCH(QString, text);
    const ExploreSeen::Map map = ExploreSeen::read(text);
    QList<qint64> rooms = map.keys();
    // Sorted as numbers so that the result does not depend on the map's own order: 7 comes before
    // 12.
    std::sort(rooms.begin(), rooms.end());
    QStringList marks;
    for (qint64 r : rooms)
      marks << u"%1:%2"_s.arg(r).arg(map.value(r));
    QTEST(marks.join(u' '), "marks");
  }

  void storedJsonReadsBack()
  {
    const ExploreSeen::Map map{{7, 10}, {12, 340}};
    const QString text = ExploreSeen::write(map);
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    // QJsonObject sorts its keys as text, so "12" comes before "7" here, unlike the numeric order
    // used in storedForms.
    QCOMPARE(object.keys(), (QStringList{u"12"_s, u"7"_s}));
    QVERIFY(!text.contains(u' '));
    QCOMPARE(ExploreSeen::read(text), map);
    QVERIFY(ExploreSeen::read(std::nullopt).isEmpty());

    // A window reads the marks of its account from the file.
    SignedInWindow w;
    // The text must be in place before `exploreSeenProvider` is first read in this window; the
    // marks can then have come from nowhere but the file.
    w.prefs()->set(ExploreSeen::storeKeyOf(w.scope.read(sessionProvider)), text);
    QCOMPARE(w.scope.read(exploreSeenProvider).state(), map);
  }

  void accountsKeepTheirOwnMarks()
  {
    SignedInWindow w;
    SessionNotifier& session = w.scope.read(sessionProvider);
    ExploreSeen& seen = w.scope.read(exploreSeenProvider);
    seen.see(7, 5);
    const QString first = seen.storeKey();
    // Another account with the same room ids: its marks start empty, and its saves leave the
    // first account's alone.
    Profile other = session.session()->profile;
    other.id = 77;
    // Changing just the profile's id stages an account switch in the same window. The `seen`
    // reference taken earlier stays in use, so the object itself has to change key and reload its
    // marks.
    session.updateProfile(other);
    QVERIFY(seen.storeKey() != first);
    QVERIFY(seen.state().isEmpty());
    // 2 is below the first account's 5 for the same room. It would be refused as a step back if
    // the old marks were still in force.
    seen.see(7, 2);
    QCOMPARE(w.prefs()->getString(first), u"{\"7\":5}"_s);
    QCOMPARE(w.prefs()->getString(seen.storeKey()), u"{\"7\":2}"_s);
    // Back to the first account: its marks come back from the file.
    other.id = kMe;
    session.updateProfile(other);
    QCOMPARE(seen.storeKey(), first);
    QCOMPARE(seen.seenOf(7), 5);
  }

  void twoWindowsMergeTheirMarks()
  {
    SignedInWindow w;
    SecondWindow two(w);
    ExploreSeen& a = w.scope.read(exploreSeenProvider);
    ExploreSeen& b = two.scope.read(exploreSeenProvider);
    // With different keys the two windows would never touch the same text and the merge below
    // would prove nothing.
    QCOMPARE(a.storeKey(), b.storeKey());
    a.see(7, 5);
    b.see(8, 3); // b read the file before a's mark: it keeps a's
    a.see(9, 1);
    // The file already holds 7:5. Merging has to keep the higher mark per room, so this 4 must not
    // lower it, while 8:3 and 9:1 survive from the writes in between.
    b.see(7, 4);
    const ExploreSeen::Map stored = ExploreSeen::read(w.prefs()->getString(a.storeKey()));
    QCOMPARE(stored, (ExploreSeen::Map{{7, 5}, {8, 3}, {9, 1}}));
  }

  // ---- news ----

  void newsRule_data()
  {
    QTest::addColumn<QList<db::Room>>("rooms");
    QTest::addColumn<ExploreSeen::Map>("seen");
    QTest::addColumn<QList<qint64>>("news");
    QTest::addColumn<QList<qint64>>("unmarked");
    const auto at = [](int minute) {
      return std::optional(QDateTime(QDate(2026, 1, 1), QTime(10, minute), Qt::UTC));
    };
    const QString channel = u"channel"_s;
    QTest::newRow("followed now: marked, not news")
        << QList{room(1, channel, 9, true, 10, 3)} << ExploreSeen::Map{} << QList<qint64>{}
        << QList<qint64>{1};
    // Last seq 11 is above mark 10 and one post is unread, so both conditions hold. The next two
    // rows each take one away: mark 11 leaves nothing newer, and unread 0 keeps the room out
    // although 11 is above 10.
    QTest::newRow("post 11, unread 1")
        << QList{room(1, channel, 9, true, 11, 1)} << ExploreSeen::Map{{1, 10}} << QList<qint64>{1}
        << QList<qint64>{};
    QTest::newRow("seen up to last_seq")
        << QList{room(1, channel, 9, true, 11, 1)} << ExploreSeen::Map{{1, 11}} << QList<qint64>{}
        << QList<qint64>{};
    QTest::newRow("unread 0") << QList{room(1, channel, 9, true, 11, 0)}
                              << ExploreSeen::Map{{1, 10}} << QList<qint64>{} << QList<qint64>{};
    QTest::newRow("a community") << QList{room(2, u"community"_s, {}, true, 4, 2)}
                                 << ExploreSeen::Map{{2, 1}} << QList<qint64>{2} << QList<qint64>{};
    // This row and the three after it have last seq 11, mark 1 and one unread, so the numbers
    // alone would make news. Each is kept out by a single property: the owner, the type, the
    // missing owner or the feedOnly flag.
    QTest::newRow("own channel never")
        << QList{room(1, channel, kMe, true, 11, 1)} << ExploreSeen::Map{{1, 1}} << QList<qint64>{}
        << QList<qint64>{};
    QTest::newRow("a group never")
        << QList{room(1, u"group"_s, {}, true, 11, 1)} << ExploreSeen::Map{{1, 1}}
        << QList<qint64>{} << QList<qint64>{};
    QTest::newRow("a channel of no one never")
        << QList{room(1, channel, {}, true, 11, 1)} << ExploreSeen::Map{{1, 1}} << QList<qint64>{}
        << QList<qint64>{};
    QTest::newRow("in the chats list never")
        << QList{room(1, channel, 9, false, 11, 1)} << ExploreSeen::Map{{1, 1}} << QList<qint64>{}
        << QList<qint64>{};
    // The times are 10:01 for room 1, none for room 2, 10:30 for room 3 and 10:10 for room 4.
    // Newest first gives 3, 4, 1, and room 2, counted as the epoch, comes last.
    QTest::newRow("newest first, none as the epoch")
        << QList{room(1, channel, 9, true, 5, 1, at(1)), room(2, channel, 8, true, 5, 1),
                 room(3, u"community"_s, {}, true, 5, 1, at(30)),
                 room(4, channel, 7, true, 5, 1, at(10))}
        << ExploreSeen::Map{{1, 1}, {2, 1}, {3, 1}, {4, 1}} << QList<qint64>{3, 4, 1, 2}
        << QList<qint64>{};
  }
  void newsRule()
  {
    QFETCH(QList<db::Room>, rooms);
    QFETCH(ExploreSeen::Map, seen);
    // The rule is called with plain values, so the rows need no window, cache or server.
    const ExploreNews::Split split = ExploreNews::split(rooms, kMe, seen);
    QTEST(ids(split.news), "news");
    QTEST(ids(split.unmarked), "unmarked");
  }

  void newsFollowTheCache()
  {
    // Followed rooms of the account: another person's channel, a community, the user's own
    // channel and a group, kept out of the chats list; their posts arrive over /rt.
    SignedInWindow w;
    w.world.addRoom({{"id", 100},
                     {"type", "channel"},
                     {"personal_of", 9},
                     {"feed_only", true},
                     {"role", "subscriber"}});
    w.world.addRoom({{"id", 101}, {"type", "community"}, {"feed_only", true}});
    w.world.addRoom({{"id", 102}, {"type", "channel"}, {"personal_of", kMe}, {"feed_only", true}});
    w.world.addRoom({{"id", 103}, {"type", "group"}, {"feed_only", true}});
    // Ten messages in each room put its last seq at 10, the mark that seeding is expected to
    // store.
    for (qint64 r : {100, 101, 102, 103})
      w.world.addSilentMessages(r, 10);
    w.repo();
    ExploreNews& news = w.scope.read(exploreNewsProvider);
    ExploreSeen& seen = w.scope.read(exploreSeenProvider);
    // Seeded: the followed rooms are marked up to their last posts, none is news.
    QVERIFY(w.waitUntil([&] { return seen.seenOf(100) == 10 && seen.seenOf(101) == 10; }));
    // Checked after the wait on purpose: once rooms 100 and 101 have marks, -1 here means that the
    // user's own channel and the group were passed over, not that seeding had yet to run.
    QCOMPARE(seen.seenOf(102), -1);
    QCOMPARE(seen.seenOf(103), -1);
    QCOMPARE(news.count(), 0);

    // Created after seeding, so the signals it records come from the posts pushed below.
    QSignalSpy changed(&news, &ExploreNews::changed);
    w.world.pushMessage(101, {{"author_id", 9}, {"body", "one"}});
    // Waiting before the next push settles room 101 as the older of the two, which the check of
    // the first room relies on.
    QVERIFY(w.waitUntil([&] { return news.count() == 1; }));
    w.world.pushMessage(100, {{"author_id", 9}, {"body", "two"}});
    w.world.pushMessage(102, {{"author_id", 9}, {"body", "mine"}});
    w.world.pushMessage(103, {{"author_id", 9}, {"body", "group"}});
    QVERIFY(w.waitUntil([&] { return news.count() == 2; }));
    QCOMPARE(news.rooms().first().id, 100); // the newer last message first
    QVERIFY(!changed.isEmpty());

    // Seen: no news left, the marks stored.
    seen.seeAll(news.rooms());
    QVERIFY(w.waitUntil([&] { return news.count() == 0; }));
    // Ten silent messages and the pushed "two" make seq 11.
    QCOMPARE(ExploreSeen::read(w.prefs()->getString(seen.storeKey())).value(100), 11);

    // Another account with the same room ids: the rooms of the first are not held against its
    // marks, and its own are seeded afresh.
    w.world.pushMessage(101, {{"author_id", 9}, {"body", "three"}});
    QVERIFY(w.waitUntil([&] { return news.count() == 1; }));
    SessionNotifier& session = w.scope.read(sessionProvider);
    Profile other = session.session()->profile;
    other.id = 77;
    session.updateProfile(other);
    // Checked without waiting: the old account's news must be gone as soon as the profile changes.
    QCOMPARE(news.count(), 0);
    // The new account has no mark for the room, so seeding goes straight to the last seq, 12, and
    // the post "three" does not count as news for it.
    QVERIFY(w.waitUntil([&] { return seen.seenOf(101) == 12; }));
    QCOMPARE(news.count(), 0);
  }
};

// Supplies main(), which creates the application object and runs the slots. The .moc include after
// it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestExplore)
#include "tst_explore.moc"
