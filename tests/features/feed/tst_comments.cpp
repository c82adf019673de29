// The comments of a post: where the sheet settles and what it hands back, a comment's age, the
// tree read from the server (entries of the wrong shape skipped or defaulted), its display rows
// as a table over depth, folds and replies written here, the pin order, and the comments model
// against the loopback feed server: paging (the next `before` past pinned comments), sending,
// further replies, likes, pins, removal, held replies and the comment's menu, under
// QAbstractItemModelTester.

#include "features/feed/comment_age.h"
#include "features/feed/comment_field.h"
#include "features/feed/comment_sheet.h"
#include "features/feed/comment_tree.h"
#include "features/feed/qml/comments_model.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/app_calendar.h"
#include "shell/route_facts.h"
#include "support/signed_in_window.h"
#include "support/worlds/chat_world.h"
#include "support/worlds/explore_world.h"
#include "support/worlds/social_world.h"
#include "test_server.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// The constructor of CommentsWorld makes this room and its one post, and the tests reach that post
// as seq 1. The request paths in pages() and in several tests spell out 20 and 1, so a change here
// must be made there too.
constexpr qint64 kRoom = 20;
constexpr qint64 kSeq = 1;

// Builds a comment by hand, with no server. A negative `answers` means as many as the replies
// given; a larger number stands for replies still on the server, so node(1, {node(2), node(3)}, 5)
// has two loaded and three to fetch.
CommentPtr node(qint64 id, QList<CommentPtr> replies = {}, qint64 answers = -1, bool isNew = false)
{
  auto c = CommentPtr::create();
  c->id = id;
  c->map.insert(u"id"_s, id);
  // The size is read here because the list is moved from further down and can't be counted after
  // that.
  c->setAnswers(answers < 0 ? qint64(replies.size()) : answers);
  if (isNew)
    c->map.insert(u"_new"_s, true);
  // The pointer is const but the comment behind it is not, so this writes into the caller's own
  // comments. It must come before the move, while `replies` still holds them.
  for (const CommentPtr& r : replies)
    r->map.insert(u"parent_id"_s, id);
  c->replies = std::move(replies);
  return c;
}

/// A chain of `depth` comments, each the only reply of the one before, from id 1.
CommentPtr chain(int depth)
{
  // Built from the deepest comment up, since a node takes its replies when it is made: chain(3)
  // makes 3, then 2 around it, then 1 around both.
  CommentPtr c = node(depth);
  for (int id = depth - 1; id >= 1; --id)
    c = node(id, {c});
  return c;
}

/// Rows as "<id><kind><+ when opens>@<depth>".
QStringList rowTexts(const QList<CommentRow>& rows)
{
  // Indexed by the value of the row's kind: comment, open link, close link, more replies, further
  // replies. The letters must keep the order of that enum, and a new kind needs a letter here or
  // the index runs past the array.
  static const char kinds[] = {'c', 'o', 'x', 'm', 'f'};
  QStringList out;
  for (const CommentRow& r : rows)
    out << QString::number(r.c->id) + QLatin1Char(kinds[int(r.what)]) +
               (r.opens ? u"+"_s : QString()) + u'@' + QString::number(r.above.size());
  return out;
}

// Order is kept, so comparing the result checks both which comments are there and how they are
// sorted.
QList<qint64> ids(const QList<CommentPtr>& list)
{
  QList<qint64> out;
  for (const CommentPtr& c : list)
    out << c->id;
  return out;
}

/// A signed-in window over a feed with one channel post, whose comments a model shows.
struct CommentsWorld
{
  CommentsWorld()
      : w(SignedInWindow::Options{.openers = true})
      , feed(w.world)
  {
    feed.addRoom({{"id", kRoom}, {"type", "channel"}, {"name", "News"}, {"comments_enabled", true}},
                 true);
    feed.addPost(kRoom, {{"body", "News of the day"}, {"author_id", 7}});
  }

  /// Top-level comments `from`..`to` (ids as given).
  void addTop(qint64 from, qint64 to)
  {
    for (qint64 id = from; id <= to; ++id)
      feed.addComment(kRoom, kSeq, {{"id", id}});
  }

  /// A model on the post, attached, with its first page in.
  CommentsModel& open(bool panel = false, bool header = false, double width = 600)
  {
    model = std::make_unique<CommentsModel>();
    // The tester is attached while the model is still empty, so the arrival of the first page is
    // checked as well as later changes. A broken index or row signal then fails the running test.
    tester = std::make_unique<QAbstractItemModelTester>(
        model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Room, seq and layout are set before attach(), which starts the first page. A test that needs
    // another room, or a spy in place before that page, repeats these steps itself instead of
    // calling open().
    model->setRoomId(kRoom);
    model->setSeq(kSeq);
    model->setPanel(panel);
    model->setHasHeader(header);
    model->setWindowWidth(width);
    model->attach(w.scope);
    settle();
    return *model;
  }
  // Waits for pages, sends and reply loads. Likes, pins, the menu and name lookups are not
  // covered, so tests of those wait for their own condition.
  bool settle()
  {
    return w.waitUntil([&] {
      return !model->loading() && !model->sending() && !model->loadingReplies(0) && !anyLoading();
    });
  }
  // Goes by the display rows, so a load counts here when one of the rows is marked as loading.
  bool anyLoading() const
  {
    for (const CommentDisplayRow& r : model->rows())
      if (r.loading)
        return true;
    return false;
  }
  QString toast() { return w.scope.read(toastsProvider).message(); }
  // Holds every page asked for so far, the first one included: a size of 2 means that scrolling
  // asked once. Sends go to the same path but are left out by the method.
  QList<TestRequest> pages()
  {
    return w.world.server().requestsTo("GET", u"/api/v1/rooms/20/messages/1/comments"_s);
  }
  // Keys read "<id>/<kind>", as in "1/open", with an "h" before the id for rows of held replies.
  // They are read through the model's role, as a view would, not from rows().
  QStringList rowKeys() const
  {
    QStringList out;
    for (int i = 0; i < model->rowCount(); ++i)
      out << model->data(model->index(i), CommentsModel::KeyRole).toString();
    return out;
  }

  // Order matters: `feed` is built on the world inside `w`, so `w` comes first. Destruction runs
  // the other way, so the tester goes before the model it watches, and both go before the server
  // and the window.
  SignedInWindow w;
  ExploreWorld feed;
  std::unique_ptr<CommentsModel> model;
  std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

// Each slot without the _data ending is a test, run once for each row of its _data slot if it has
// one. Tests that need a server build their own CommentsWorld, so no state passes from one to the
// next.
class TestComments : public QObject
{
  Q_OBJECT

private slots:
  // The sheet rests at 0, 0.6 or 1, and a negative velocity is upward. A fast release goes by
  // direction, a slow one by size. The nearest rest does not decide near the bottom: 0.35 is
  // closer to 0.6 than to 0, yet it closes.
  void settlesSheet_data()
  {
    QTest::addColumn<bool>("tap");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<double>("to");
    QTest::addColumn<bool>("full");
    // A target of 0 closes the sheet.
    QTest::newRow("fast upward from half: full") << false << 0.6 << -600.0 << 1.0 << true;
    // Just past 500 px/s, which is enough for a fling. It goes straight to full from 0.1 and does
    // not stop at half on the way.
    QTest::newRow("fast upward from near closed: full") << false << 0.1 << -501.0 << 1.0 << true;
    QTest::newRow("slow release at 0.7: half") << false << 0.7 << 100.0 << 0.6 << false;
    QTest::newRow("slow release at 0.85: full") << false << 0.85 << 0.0 << 1.0 << true;
    // 0.8 lies midway between the two upper rests and falls to the lower one; 0.85 above goes up.
    QTest::newRow("slow release at 0.8: half") << false << 0.8 << 0.0 << 0.6 << false;
    QTest::newRow("slow release at 0.3: closed") << false << 0.3 << -200.0 << 0.0 << false;
    QTest::newRow("slow release at 0.35: closed") << false << 0.35 << 0.0 << 0.0 << false;
    // A downward fling goes to the next rest below the current size, so from above half it takes
    // two flings to close the sheet: 1.0 to 0.6, then 0.6 to 0.
    QTest::newRow("fast downward at 0.7: half") << false << 0.7 << 600.0 << 0.6 << false;
    QTest::newRow("fast downward at full: half") << false << 1.0 << 600.0 << 0.6 << false;
    QTest::newRow("fast downward at 0.6: closed") << false << 0.6 << 600.0 << 0.0 << false;
    // The limit itself is not a fling, so the size decides and 0.6 stays where it is.
    QTest::newRow("500 px/s down is no fling") << false << 0.6 << 500.0 << 0.6 << false;
    // A cancelled drag is settled as a release with no velocity, so these two rows go by size
    // alone.
    QTest::newRow("cancelled at 0.9: full") << false << 0.9 << 0.0 << 1.0 << true;
    QTest::newRow("cancelled at 0.5: half") << false << 0.5 << 0.0 << 0.6 << false;
    QTest::newRow("handle tap at full: half") << true << 1.0 << 0.0 << 0.6 << false;
    // A tap goes down from full only; a sheet short of full, even at 0.9, is taken up.
    QTest::newRow("handle tap at 0.9: full") << true << 0.9 << 0.0 << 1.0 << true;
    QTest::newRow("handle tap at half: full") << true << 0.6 << 0.0 << 1.0 << true;
  }
  void settlesSheet()
  {
    QFETCH(bool, tap);
    QFETCH(double, size);
    QFETCH(double, velocity);
    QFETCH(double, to);
    QFETCH(bool, full);
    const SheetMove move = tap ? tapSheetHandle(size) : settleSheet(size, velocity);
    // The closed flag has no column of its own: it must be true exactly when the target is 0.
    QCOMPARE(move, (SheetMove{to, to == 0, full}));
  }

  // A sheet closed by the user hands its comment count back to the opener. One removed by a
  // navigation hands back nothing.
  void sheetHandsBackItsCount_data()
  {
    QTest::addColumn<SheetClosedBy>("how");
    QTest::addColumn<bool>("counted");
    QTest::newRow("Escape") << SheetClosedBy::Escape << true;
    QTest::newRow("a barrier tap") << SheetClosedBy::Barrier << true;
    QTest::newRow("a snap to 0") << SheetClosedBy::Snap << true;
    QTest::newRow("a navigation elsewhere") << SheetClosedBy::Removed << false;
  }
  void sheetHandsBackItsCount()
  {
    QFETCH(SheetClosedBy, how);
    QFETCH(bool, counted);
    QCOMPARE(sheetResult(how, 7), counted ? std::optional<qint64>(7) : std::nullopt);
    // A count of 0 is a real result and must stay distinct from no result, so it may not be
    // treated as empty.
    QCOMPARE(sheetResult(how, 0), counted ? std::optional<qint64>(0) : std::nullopt);
  }

  void agesComments_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("age");
    QTest::newRow("59 s") << u"en"_s << qint64(59) << u"now"_s;
    QTest::newRow("ahead of the clock") << u"en"_s << qint64(-30) << u"now"_s;
    // Ages are rounded down to whole units: 359 seconds is 5 minutes, and 24 hours less one second
    // is still 23 hours.
    QTest::newRow("5 min") << u"en"_s << qint64(5 * 60 + 59) << u"5m"_s;
    QTest::newRow("3 h") << u"en"_s << qint64(3 * 3600 + 10) << u"3h"_s;
    QTest::newRow("23 h") << u"en"_s << qint64(24 * 3600 - 1) << u"23h"_s;
    QTest::newRow("a day") << u"en"_s << qint64(24 * 3600) << u"Yesterday"_s;
    // The calendar stays gregorian in the Persian rows, so the words and digits are shown to
    // follow the language and not the kind of calendar.
    QTest::newRow("fa now") << u"fa"_s << qint64(0) << u"همین حالا"_s;
    QTest::newRow("fa 5 min") << u"fa"_s << qint64(5 * 60) << u"۵ دقیقه پیش"_s;
    QTest::newRow("fa 3 h") << u"fa"_s << qint64(3 * 3600) << u"۳ ساعت پیش"_s;
    QTest::newRow("fa a day") << u"fa"_s << qint64(24 * 3600) << u"دیروز"_s;
  }
  void agesComments()
  {
    QFETCH(QString, language);
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, age);
    // Noon, so that a day back is yesterday in local time.
    const QDateTime now(QDate(2026, 7, 15), QTime(12, 0));
    const AppCalendar calendar(CalendarKind::gregorian, language);
    QCOMPARE(commentAge(now.addSecs(-secondsAgo), now, calendar), age);
  }
  void agesOldCommentsByDate()
  {
    const QDateTime now(QDate(2026, 7, 15), QTime(12, 0));
    // Five days is past "Yesterday", where the age becomes the calendar's short date.
    const QDateTime created = now.addDays(-5);
    for (const AppCalendar& calendar : {AppCalendar(CalendarKind::gregorian, u"en"_s),
                                        AppCalendar(CalendarKind::shamsi, u"fa"_s)}) {
      const QString age = commentAge(created, now, calendar);
      // Checked on its own because two empty strings would pass the comparison below.
      QVERIFY(!age.isEmpty());
      QCOMPARE(age, calendar.shortDate(created, now));
    }
    // A comment without a valid time shows no age at all.
    QCOMPARE(commentAge(QDateTime(), now, AppCalendar()), QString());
  }

  // The limit of 2000 counts code points, not UTF-16 units. This emoji takes two units, so a limit
  // on QString::size() would stop at 1000 of them.
  void limitsTheCommentField_data()
  {
    const QString emoji = u"\U0001F600"_s;
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<qsizetype>("chars");
    QTest::newRow("2000 letters") << QString(2000, u'a') << QString(2000, u'a') << qsizetype(2000);
    QTest::newRow("the 2001st refused")
        << QString(2001, u'a') << QString(2000, u'a') << qsizetype(2000);
    QTest::newRow("2000 emoji are 4000 units")
        << emoji.repeated(2000) << emoji.repeated(2000) << qsizetype(2000);
    // The cut must fall between surrogate pairs: 2000 whole emoji remain, 4000 units, with no half
    // of the last one.
    QTest::newRow("the 2001st emoji refused")
        << emoji.repeated(2001) << emoji.repeated(2000) << qsizetype(2000);
    QTest::newRow("a letter after 2000 emoji refused")
        << emoji.repeated(2000) + u"a"_s << emoji.repeated(2000) << qsizetype(2000);
    QTest::newRow("Persian with an emoji")
        << u"سلام"_s + emoji << u"سلام"_s + emoji << qsizetype(5);
    // Half a pair on its own counts as one character and is kept, so odd input neither vanishes
    // nor upsets the count.
    QTest::newRow("a lone surrogate is one")
        << QString(QChar(0xD83D)) << QString(QChar(0xD83D)) << qsizetype(1);
  }
  void limitsTheCommentField()
  {
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QFETCH(qsizetype, chars);
    const QString clipped = clipComment(text);
    QCOMPARE(clipped, kept);
    QCOMPARE(commentChars(clipped), chars);
  }

  void readsBadInput()
  {
    const QJsonArray list = QJsonDocument::fromJson(R"([
      {"body": "no id"}, {"id": 1.5}, "not a comment",
      {"id": 2, "replies": "none", "answers": -3, "body": 7, "created_at": "yesterday"},
      {"id": 3, "answers": "4", "replies": [{"id": 4, "parent_id": 3}, {"id": "x"}]}
    ])")
                                .array();
    const QList<CommentPtr> read = readComments(list, u"test");
    // An entry needs a whole number as its id: the one without an id, the one with 1.5 and the
    // bare text are skipped. 2 stays although its other fields are of the wrong shape.
    QCOMPARE(ids(read), (QList<qint64>{2, 3}));
    QCOMPARE(read[0]->replies.size(), 0);
    // A negative number of answers reads as 0, and the body that is a number reads as empty text.
    QCOMPARE(read[0]->answers(), 0);
    QCOMPARE(read[0]->map.value(u"body"_s).toString(), QString());
    QCOMPARE(ids(read[1]->replies), QList<qint64>{4});
    // The text "4" is no number, so the answers come out as the one reply that could be read; the
    // reply with id "x" was dropped.
    QCOMPARE(read[1]->answers(), 1);
    // Replies live in the comment's list alone. A second copy in the map would go stale as replies
    // are added or removed.
    QVERIFY(!read[1]->map.contains(u"replies"_s));
    QVERIFY(readComments(QJsonObject{{"items", 1}}, u"test").isEmpty());
  }

  void flattens_data()
  {
    QTest::addColumn<CommentPtr>("top");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<double>("width");
    QTest::addColumn<QStringList>("rows");
    // Depth counts from 0, so a limit of 3 draws comments 1 to 4. Comment 4 has a reply that would
    // be too deep, so a "further" row stands in for it and 4 itself has no "+".
    QTest::newRow("499 px: three levels, then further")
        << chain(6) << true << 499.0
        << QStringList{u"1c+@0"_s, u"2c+@1"_s, u"3c+@2"_s, u"4c@3"_s, u"4f@3"_s};
    QTest::newRow("500 px: four levels")
        << chain(6) << true << 500.0
        << QStringList{u"1c+@0"_s, u"2c+@1"_s, u"3c+@2"_s, u"4c+@3"_s, u"5c@4"_s, u"5f@4"_s};
    QTest::newRow("the sheet folds a top-level comment")
        << node(1, {node(2)}) << false << 600.0 << QStringList{u"1c@0"_s, u"1o@0"_s};
    QTest::newRow("the panel opens it, no close link")
        << node(1, {node(2)}) << true << 600.0 << QStringList{u"1c+@0"_s, u"2c@1"_s};
    // Five answers with two loaded leave three, so a "more" row follows the loaded replies, at
    // their depth.
    QTest::newRow("replies not all loaded: more")
        << node(1, {node(2), node(3)}, 5) << true << 600.0
        << QStringList{u"1c+@0"_s, u"2c@1"_s, u"3c@1"_s, u"1m@1"_s};
    // Reply 5 was written here and is shown beside its parent at depth 3, so that the writer sees
    // it at once. Reply 6 came from the server and stays behind the "further" row.
    QTest::newRow("written at the deepest level: same depth, further stays")
        << node(1, {node(2, {node(3, {node(4, {node(5, {}, 0, true), node(6)})})})}) << true
        << 499.0
        << QStringList{u"1c+@0"_s, u"2c+@1"_s, u"3c+@2"_s, u"4c@3"_s, u"5c@3"_s, u"4f@3"_s};
    // The only reply under 4 is already on show, so a "further" row would lead to nothing new.
    QTest::newRow("every reply written here: no further")
        << node(1, {node(2, {node(3, {node(4, {node(5, {}, 0, true)})})})}) << true << 499.0
        << QStringList{u"1c+@0"_s, u"2c+@1"_s, u"3c+@2"_s, u"4c@3"_s, u"5c@3"_s};
  }
  void flattens()
  {
    QFETCH(CommentPtr, top);
    QFETCH(bool, panel);
    QFETCH(double, width);
    QFETCH(QStringList, rows);
    QCOMPARE(commentMaxDepth(499), 3);
    QCOMPARE(commentMaxDepth(500), 4);
    // No fold choices are given, so the rows show the defaults of the sheet and of the panel.
    const CommentFolds folds{.open = {}, .panel = panel, .maxDepth = commentMaxDepth(width)};
    QCOMPARE(rowTexts(commentRows({top}, folds)), rows);
  }

  void foldChoices()
  {
    const CommentPtr top = node(1, {node(2, {node(3)})});
    CommentFolds folds{.open = {}, .panel = false, .maxDepth = 3};
    // A choice stored under a comment's id overrides the default. Once 1 is open, 2 below it is
    // open by default, and the close link for 1 comes after everything under it, at depth 0.
    folds.open.insert(1, true);
    QCOMPARE(rowTexts(commentRows({top}, folds)),
             (QStringList{u"1c+@0"_s, u"2c+@1"_s, u"3c@2"_s, u"1x@0"_s}));
    // Folding 2 hides 3 behind an open link, while 1 stays open and keeps its close link at the
    // end.
    folds.open.insert(2, false);
    QCOMPARE(rowTexts(commentRows({top}, folds)),
             (QStringList{u"1c+@0"_s, u"2c@1"_s, u"2o@1"_s, u"1x@0"_s}));
  }

  // The test puts a pinned comment 9 ahead of each list, and unpinned comments run from the
  // highest id down. An unpinned comment returns to its place by id: 50 goes between 80 and 40.
  void pinOrder_data()
  {
    QTest::addColumn<QList<qint64>>("unpinned");
    QTest::addColumn<qint64>("moved");
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<QList<qint64>>("expected");
    QTest::newRow("unpin 50 among 80, 40, 30")
        << QList<qint64>{80, 40, 30} << qint64(50) << false << QList<qint64>{9, 80, 50, 40, 30};
    QTest::newRow("unpin the oldest: at the end")
        << QList<qint64>{80, 40} << qint64(5) << false << QList<qint64>{9, 80, 40, 5};
    // A new pin goes below the pins already there and above the rest, even though 80 is newer than
    // 40.
    QTest::newRow("pin: after the pinned ones")
        << QList<qint64>{80, 40, 30} << qint64(40) << true << QList<qint64>{9, 40, 80, 30};
  }
  void pinOrder()
  {
    QFETCH(QList<qint64>, unpinned);
    QFETCH(qint64, moved);
    QFETCH(bool, pinned);
    QFETCH(QList<qint64>, expected);
    const CommentPtr old = node(9);
    old->setFlag(u"pinned"_s, true);
    QList<CommentPtr> items{old};
    CommentPtr c;
    // When the moved id is not in the unpinned list, the row is an unpin: the comment starts among
    // the pinned ones, right after 9. For a pin it is picked up from the list in the loop below.
    if (!unpinned.contains(moved)) {
      c = node(moved);
      items.insert(1, c);
    }
    for (const qint64 id : unpinned) {
      items.append(node(id));
      if (id == moved)
        c = items.last();
    }
    c->setFlag(u"pinned"_s, pinned);
    // The comment still sits at its old position here. Comparing all ids afterwards shows that it
    // was moved, with no second entry left behind.
    placePinnedComment(items, c, pinned);
    QCOMPARE(ids(items), expected);
  }

  // An id of 0 means no pinned comment. The last row unpins its comment after the first page is
  // in, which moves it within the loaded list.
  void pageBefore_data()
  {
    QTest::addColumn<qint64>("pinnedId");
    QTest::addColumn<bool>("unpinHere");
    QTest::newRow("none pinned") << qint64(0) << false;
    QTest::newRow("an old pinned comment") << qint64(2) << false;
    QTest::newRow("an old one unpinned here") << qint64(5) << true;
  }
  void pageBefore()
  {
    QFETCH(qint64, pinnedId);
    QFETCH(bool, unpinHere);
    CommentsWorld t;
    t.addTop(1, 40);
    if (pinnedId) {
      QJsonObject c = t.feed.comment(pinnedId);
      // The comma expression changes `c` and then passes it on. Adding a comment under an id that
      // exists replaces it, so there are still 40.
      t.feed.addComment(kRoom, kSeq, (c.insert("pinned", true), c));
      t.feed.canPin.insert({kRoom, kSeq});
    }
    CommentsModel& m = t.open();
    QCOMPARE(m.items().size(), 30);
    QVERIFY(m.more());
    QCOMPARE(t.pages().size(), 1);
    QVERIFY(!t.pages().first().query.hasQueryItem(u"before"_s));
    if (unpinHere) {
      m.pin(pinnedId, false);
      QVERIFY(t.w.waitUntil([&] { return !m.items().first()->flag(u"pinned"_s); }));
      // 5 is older than every other comment loaded, so once unpinned it goes to the end, where it
      // could be mistaken for the edge of the page.
      QCOMPARE(m.items().last()->id, pinnedId);
    }
    m.scrolled(100, 500); // 400 px from the end: nothing
    QCOMPARE(t.pages().size(), 1);
    // 299 px from the end is near enough to ask for the next page.
    m.scrolled(201, 500);
    QVERIFY(m.loading());
    m.scrolled(300, 500); // a load on its way: dropped
    QVERIFY(t.settle());
    QCOMPARE(t.pages().size(), 2);
    // A page holds 30. Without a pin it is 40 down to 11; with one it is the pinned comment and 40
    // down to 12. Taking the pinned id as `before`, say 2, would skip 3 to 11.
    const qint64 lowest = pinnedId ? 12 : 11;
    QCOMPARE(t.pages().last().query.queryItemValue(u"before"_s), QString::number(lowest));
    QCOMPARE(m.items().size(), 40);
    // Forty items with forty distinct ids: no comment is missing between the pages, and one that
    // was already loaded out of turn does not appear twice.
    QSet<qint64> seen;
    for (const CommentPtr& c : m.items())
      seen.insert(c->id);
    QCOMPARE(seen.size(), 40);
    QVERIFY(!m.more());
    QCOMPARE(m.count(), 40);
  }

  void failedFirstPage()
  {
    CommentsWorld t;
    t.model = std::make_unique<CommentsModel>();
    // The world has no such room, so the request fails. The model must still leave its first-load
    // state, with no rows, no further pages and no toast.
    t.model->setRoomId(999);
    t.model->setSeq(1);
    t.model->attach(t.w.scope);
    QVERIFY(t.settle());
    QVERIFY(!t.model->first());
    QVERIFY(!t.model->more());
    QVERIFY(!t.model->enabled());
    QCOMPARE(t.model->rowCount(), 0);
    QCOMPARE(t.toast(), QString());
  }

  // Each field is read on its own: a bad `items` leaves `enabled` as sent, while an `enabled` or
  // `held` of the wrong type falls back to false or 0.
  void malformedPages_data()
  {
    QTest::addColumn<QJsonValue>("page");
    QTest::addColumn<QList<qint64>>("items");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("a list") << QJsonValue(QJsonArray{1, 2}) << QList<qint64>{} << false;
    QTest::newRow("a text") << QJsonValue(u"page"_s) << QList<qint64>{} << false;
    QTest::newRow("items no list")
        << QJsonValue(QJsonObject{{"items", "x"}, {"enabled", true}}) << QList<qint64>{} << true;
    QTest::newRow("entries of the wrong shape")
        << QJsonValue(QJsonObject{
               {"items", QJsonArray{3, QJsonObject{{"id", "4"}},
                                    QJsonObject{{"id", 5}, {"replies", 1}, {"answers", "2"}}}},
               {"enabled", "yes"},
               {"held", "two"}})
        << QList<qint64>{5} << false;
  }
  void malformedPages()
  {
    QFETCH(QJsonValue, page);
    QFETCH(QList<qint64>, items);
    QFETCH(bool, enabled);
    CommentsWorld t;
    t.feed.commentsPageOverride = page;
    CommentsModel& m = t.open();
    QVERIFY(!m.first());
    QVERIFY(!m.more());
    QCOMPARE(ids(m.items()), items);
    QCOMPARE(m.enabled(), enabled);
    QCOMPARE(m.held(), 0);
    // One row per comment: comment 5 has its unreadable `answers` taken as none, so no link for
    // replies follows it.
    QCOMPARE(m.rowCount(), int(items.size()));
    QCOMPARE(t.toast(), QString());
  }

  void sends_data()
  {
    QTest::addColumn<bool>("header");
    QTest::newRow("no header: jump") << false;
    QTest::newRow("header: no jump") << true;
  }
  void sends()
  {
    QFETCH(bool, header);
    CommentsWorld t;
    t.addTop(1, 3);
    QJsonObject pinned = t.feed.comment(1);
    t.feed.addComment(kRoom, kSeq, (pinned.insert("pinned", true), pinned));
    CommentsModel& m = t.open(false, header);
    QCOMPARE(ids(m.items()), (QList<qint64>{1, 3, 2}));
    // The spies are made after open(), so signals from the first page don't count.
    QSignalSpy jumps(&m, &CommentsModel::jumpToTop);
    QSignalSpy counts(&m, &CommentsModel::countReported);
    m.setText(u"  First!  "_s);
    m.send();
    m.send(); // while sending: nothing
    QVERIFY(t.settle());
    QCOMPARE(
        t.w.world.server().requestsTo("POST", u"/api/v1/rooms/20/messages/1/comments"_s).size(), 1);
    // The text is trimmed before it is sent, and the new comment goes to the very top, above the
    // pinned one, until it is loaded afresh.
    QCOMPARE(m.items().first()->map.value(u"body"_s).toString(), u"First!"_s);
    QVERIFY(m.items().first()->flag(u"_new"_s));
    QCOMPARE(m.items()[1]->id, 1);
    QCOMPARE(jumps.size(), header ? 0 : 1);
    QCOMPARE(counts.size(), 1);
    // Three comments were there and one was sent. The total is reported once, not again for the
    // second send() that was dropped.
    QCOMPARE(counts.first().first().toLongLong(), 4);
    QCOMPARE(m.text(), QString());
  }

  void replyOpensFoldedParent()
  {
    CommentsWorld t;
    t.addTop(1, 1);
    t.feed.addComment(kRoom, kSeq, {{"id", 2}, {"parent_id", 1}});
    CommentsModel& m = t.open();
    QCOMPARE(t.rowKeys(), (QStringList{u"1/comment"_s, u"1/open"_s}));
    // The parent is folded in the sheet. Sending a reply must open it, or the writer would not see
    // the reply.
    m.answer(1);
    QCOMPARE(m.replyTo().value(u"id"_s).toLongLong(), 1);
    m.setText(u"Agreed"_s);
    m.send();
    QVERIFY(t.settle());
    QCOMPARE(m.replyTarget(), CommentPtr());
    const QStringList keys = t.rowKeys();
    QCOMPARE(keys.size(), 4);
    QCOMPARE(keys.first(), u"1/comment"_s);
    QCOMPARE(keys[1], u"2/comment"_s);
    // The server chooses the id of the new comment, so only the kind of its row is compared.
    QVERIFY(keys[2].endsWith(u"/comment"_s));
    QCOMPARE(keys[3], u"1/close"_s);
    QCOMPARE(m.find(1)->replies.last()->map.value(u"body"_s).toString(), u"Agreed"_s);
    QCOMPARE(m.count(), 2); // one loaded, one sent
  }

  void sendRefused()
  {
    CommentsWorld t;
    t.addTop(1, 1);
    CommentsModel& m = t.open();
    // Closed after the page is in, so the model still takes comments as open and the refusal comes
    // from the server.
    t.feed.commentsClosed.insert({kRoom, kSeq});
    m.answer(1);
    m.setText(u"Hello"_s);
    m.send();
    QVERIFY(t.settle());
    QCOMPARE(t.toast(), u"Comments are closed for this channel."_s);
    // Text and reply target are cleared on success only, so after a refusal the user can send
    // again without typing.
    QCOMPARE(m.text(), u"Hello"_s);
    QCOMPARE(m.replyTarget()->id, 1);
    QCOMPARE(m.count(), 1);
  }

  void moreReplies()
  {
    CommentsWorld t;
    t.addTop(1, 1);
    for (qint64 id = 2; id <= 6; ++id)
      t.feed.addComment(kRoom, kSeq, {{"id", id}, {"parent_id", 1}});
    // Two replies come with the first page, leaving 4, 5 and 6: the "more" row shows 3.
    t.feed.repliesPageSize = 2;
    CommentsModel& m = t.open(true);
    QCOMPARE(t.rowKeys(),
             (QStringList{u"1/comment"_s, u"2/comment"_s, u"3/comment"_s, u"1/more"_s}));
    QCOMPARE(m.data(m.index(3), CommentsModel::CountRole).toLongLong(), 3);
    m.answer(1);
    m.setText(u"Mine"_s);
    m.send();
    QVERIFY(t.settle());
    const qint64 mine = m.find(1)->replies.last()->id;
    m.moreUnder(1);
    QVERIFY(m.loadingReplies(1));
    QVERIFY(t.settle());
    const QList<TestRequest> asked =
        t.w.world.server().requestsTo("GET", u"/api/v1/rooms/20/comments/1/replies"_s);
    // The next page is asked for after 3, the last reply that came from the server. The reply sent
    // from here is last in the list but is no edge of a page, and going by it could skip 4 to 6.
    QCOMPARE(asked.last().query.queryItemValue(u"after"_s), u"3"_s);
    // Fetched replies go in ahead of the one written here, which stays last.
    QCOMPARE(ids(m.find(1)->replies), (QList<qint64>{2, 3, 4, 5, mine}));
    m.moreUnder(1);
    QVERIFY(t.settle());
    QCOMPARE(ids(m.find(1)->replies), (QList<qint64>{2, 3, 4, 5, 6, mine}));
    // Five replies on the server at first and the one sent. All six are loaded, so the "more" row
    // goes.
    QCOMPARE(m.find(1)->answersField(), 6);
    QVERIFY(!t.rowKeys().contains(u"1/more"_s));
  }

  void moreRepliesFail()
  {
    CommentsWorld t;
    t.addTop(1, 1);
    for (qint64 id = 2; id <= 4; ++id)
      t.feed.addComment(kRoom, kSeq, {{"id", id}, {"parent_id", 1}});
    CommentsModel& m = t.open(true);
    t.feed.repliesRefused = true;
    m.moreUnder(1);
    QVERIFY(t.settle());
    QCOMPARE(t.toast(), u"Something went wrong"_s);
    // A failed load leaves the replies as they were and ends the loading state, so the link can be
    // used again.
    QCOMPARE(ids(m.find(1)->replies), (QList<qint64>{2, 3}));
    QVERIFY(!m.loadingReplies(1));
  }

  void likeRolledBack()
  {
    CommentsWorld t;
    t.addTop(1, 1);
    CommentsModel& m = t.open();
    t.feed.likesRefused = true;
    m.like(1);
    // Checked without waiting: the like shows at once, before the server has answered.
    QVERIFY(m.find(1)->flag(u"liked"_s));
    QCOMPARE(m.find(1)->map.value(u"likes"_s).toLongLong(), 1);
    QCOMPARE(m.data(m.index(0), CommentsModel::CommentRole).toMap().value(u"likes"_s).toInt(), 1);
    // The refusal takes back both the flag and the number, quietly, with no toast.
    QVERIFY(t.w.waitUntil([&] { return !m.find(1)->flag(u"liked"_s); }));
    QCOMPARE(m.find(1)->map.value(u"likes"_s).toLongLong(), 0);
    QCOMPARE(t.toast(), QString());
    t.feed.likesRefused = false;
    m.like(1);
    QVERIFY(t.w.waitUntil([&] { return t.feed.comment(1).value("liked").toBool(); }));
    QVERIFY(t.w.waitUntil([&] { return m.find(1)->map.value(u"likes"_s).toLongLong() == 1; }));
  }

  void thirdPinRefused()
  {
    CommentsWorld t;
    t.addTop(1, 3);
    // Pinning is allowed here, so the refusal is about the number of pins and not about rights.
    t.feed.canPin.insert({kRoom, kSeq});
    for (const qint64 id : {1, 2}) {
      QJsonObject c = t.feed.comment(id);
      t.feed.addComment(kRoom, kSeq, (c.insert("pinned", true), c));
    }
    CommentsModel& m = t.open();
    QCOMPARE(ids(m.items()), (QList<qint64>{2, 1, 3}));
    m.pin(3, true);
    QVERIFY(t.w.waitUntil([&] { return !t.toast().isEmpty(); }));
    QCOMPARE(t.toast(), u"You can pin only two comments. Unpin another one first."_s);
    QCOMPARE(ids(m.items()), (QList<qint64>{2, 1, 3}));
    QVERIFY(!m.find(3)->flag(u"pinned"_s));
  }

  void removal()
  {
    CommentsWorld t;
    t.addTop(1, 3);
    // 1: two replies loaded, three more on the server; 2: one reply.
    for (qint64 id = 10; id <= 14; ++id)
      t.feed.addComment(kRoom, kSeq, {{"id", id}, {"parent_id", 1}});
    t.feed.addComment(kRoom, kSeq, {{"id", 20}, {"parent_id", 2}});
    CommentsModel& m = t.open(true);
    // A total above what is loaded, so that each removal can be followed as a difference and the
    // lower bound doesn't come into play yet.
    m.setCount(20);
    QSignalSpy counts(&m, &CommentsModel::countReported);

    // The reply under 2 stays, so 2 remains as a placeholder and only the comment itself is
    // counted off: 20 becomes 19.
    m.gone(2, u"deleted"_s); // with a reply: the placeholder
    QVERIFY(m.find(2)->flag(u"deleted"_s));
    QCOMPARE(m.count(), 19);
    m.answer(1);
    // A hidden comment takes its whole thread along, with the replies not yet loaded: 19 less 6 is
    // 13. The reply target was in that thread, so it is cleared.
    m.gone(1, u"hidden"_s); // 1 + 2 loaded + 3 more
    QCOMPARE(m.count(), 13);
    QVERIFY(!m.find(1));
    QCOMPARE(m.replyTarget(), CommentPtr());
    m.gone(20, u"deleted"_s); // a reply: the parent's answers down by one
    QCOMPARE(m.find(2)->answersField(), 0);
    QCOMPARE(m.count(), 12);
    QCOMPARE(counts.size(), 3);

    // Top-level comments 2 and 3 are left. Removing 3 would bring the total to 0, but 2 is still
    // loaded, so it stays at 1. The placeholder 2 was counted off when it was deleted and takes
    // nothing more.
    m.setCount(1);
    m.gone(3, u"hidden"_s); // never below the top-level comments loaded
    QCOMPARE(m.count(), 1);
    m.gone(2, u"hidden"_s); // a placeholder without replies weighs nothing
    QCOMPARE(m.count(), 1);
    QCOMPARE(m.rowCount(), 0);
    m.setCount(0);
    m.gone(99, u"deleted"_s); // not loaded: nothing
    QCOMPARE(m.count(), 0);
  }

  void heldReplies()
  {
    CommentsWorld t;
    t.addTop(1, 1);
    t.feed.addComment(kRoom, kSeq, {{"id", 30}, {"parent_id", 1}, {"held", true}});
    t.feed.addComment(kRoom, kSeq, {{"id", 31}, {"parent_id", 1}, {"held", true}});
    t.feed.addComment(kRoom, kSeq, {{"id", 32}, {"parent_id", 31}});
    CommentsModel& m = t.open();
    // The number of held replies comes with the first page; the replies themselves are fetched by
    // showHeld().
    QCOMPARE(m.held(), 2);
    QVERIFY(!m.heldShown());
    m.showHeld();
    QVERIFY(t.w.waitUntil([&] { return m.heldShown(); }));
    QCOMPARE(ids(*m.heldItems()), (QList<qint64>{31, 30}));
    // Held replies follow the ordinary rows, newest first, each as a root of its own at depth 0
    // although its parent is 1. Comment 32 under 31 is folded, but find() still reaches it.
    QCOMPARE(t.rowKeys(),
             (QStringList{u"1/comment"_s, u"h31/comment"_s, u"h31/open"_s, u"h30/comment"_s}));
    QCOMPARE(m.data(m.index(3), CommentsModel::DepthRole).toInt(), 0);
    QVERIFY(m.data(m.index(3), CommentsModel::HeldRole).toBool());
    QCOMPARE(m.find(32)->id, 32);
    m.foldHeld();
    QVERIFY(!m.heldShown());
    QCOMPARE(t.rowKeys(), QStringList{u"1/comment"_s});
  }

  void menu_data()
  {
    QTest::addColumn<bool>("canPin");
    QTest::addColumn<bool>("reply");
    QTest::addColumn<bool>("pinEntry");
    QTest::newRow("top-level, can pin") << true << false << true;
    QTest::newRow("a reply") << true << true << false;
    QTest::newRow("no pinning") << false << false << false;
  }
  void menu()
  {
    QFETCH(bool, canPin);
    QFETCH(bool, reply);
    QFETCH(bool, pinEntry);
    CommentsWorld t;
    if (canPin)
      t.feed.canPin.insert({kRoom, kSeq});
    // A comment is also a message in the room, and the menu loads that message before it opens.
    // This post plays that part, and both comments below carry its seq.
    const QJsonObject message = t.feed.addPost(kRoom, {{"body", "A comment"}, {"author_id", 7}},
                                               {{"reply_to", QJsonObject{{"id", 1},
                                                                         {"room_id", kRoom},
                                                                         {"seq", kSeq},
                                                                         {"root_room", kRoom},
                                                                         {"can_hide", true}}}});
    const qint64 seq = message.value("seq").toInteger();
    t.feed.addComment(kRoom, kSeq, {{"id", 1}, {"seq", seq}});
    t.feed.addComment(kRoom, kSeq, {{"id", 2}, {"parent_id", 1}, {"seq", seq}});
    CommentsModel& m = t.open(true);
    const int depth = t.w.navigator().depth();
    m.menu(reply ? 2 : 1);
    QVERIFY(t.w.waitUntil([&] { return t.w.navigator().depth() > depth; }));
    QStringList keys;
    // The entries are read from the page that the menu put on top of the navigator, so the test
    // depends on its `options` property and on the `key` of each entry.
    for (const QVariant& o : t.w.navigator().top()->properties().value(u"options"_s).toList())
      keys << o.toMap().value(u"key"_s).toString();
    QCOMPARE(keys.contains(u"comment-pin"_s), pinEntry);
    if (pinEntry)
      QCOMPARE(keys.first(), u"comment-pin"_s);
  }

  void menuLoadFails()
  {
    CommentsWorld t;
    t.addTop(1, 1); // its message is no post of the world
    CommentsModel& m = t.open();
    const int depth = t.w.navigator().depth();
    m.menu(1);
    QVERIFY(t.w.waitUntil([&] { return !t.toast().isEmpty(); }));
    QCOMPARE(t.toast(), u"Something went wrong"_s);
    // A failed load shows a toast and opens no empty menu.
    QCOMPARE(t.w.navigator().depth(), depth);
  }

  void writeFocus_data()
  {
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("focused");
    QTest::newRow("write, open") << true << false << 1;
    QTest::newRow("write, closed") << true << true << 0;
    QTest::newRow("no write") << false << false << 0;
  }
  void writeFocus()
  {
    QFETCH(bool, write);
    QFETCH(bool, closed);
    QFETCH(int, focused);
    CommentsWorld t;
    t.addTop(1, 1);
    if (closed)
      t.feed.commentsClosed.insert({kRoom, kSeq});
    t.model = std::make_unique<CommentsModel>();
    // The spy must be there before attach(), since the request for focus comes as the first page
    // lands. That is why open() is not used here.
    QSignalSpy focus(t.model.get(), &CommentsModel::focusRequested);
    t.model->setRoomId(kRoom);
    t.model->setSeq(kSeq);
    t.model->setWrite(write);
    t.model->attach(t.w.scope);
    QVERIFY(t.settle());
    QCOMPARE(t.model->enabled(), !closed);
    if (focused)
      QVERIFY(t.w.waitUntil([&] { return !focus.isEmpty(); }));
    // The focus is decided as the page lands: when it is not asked for then, it never is.
    QCOMPARE(focus.size(), focused);
  }

  void places()
  {
    CommentsWorld t;
    // Adds name lookup to the same server, for the mentions below.
    SocialWorld social(t.w.world.server());
    social.addName(u"leila"_s, {{"type", "user"}, {"user", QJsonObject{{"id", 46}}}});
    social.addName(u"news"_s, {{"type", "room"}, {"room", QJsonObject{{"id", 20}}}});
    t.feed.addComment(kRoom, kSeq, {{"id", 1}, {"seq", 77}, {"user_id", 8}});
    CommentsModel& m = t.open();
    Router& router = t.w.scope.read(routerProvider);
    const RouteFacts& facts = t.w.scope.read(routeFactsProvider);
    m.openPage(1);
    // The comment's own page is addressed by its seq in the room, 77, not by its id; the profile
    // below goes by its `user_id`.
    QCOMPARE(router.location(), facts.postPath(kRoom, 77));
    m.profile(1);
    QVERIFY(t.w.waitUntil([&] { return router.location() == facts.userPath(8); }));
    m.mention(u"news"_s); // a room: nothing
    m.mention(u"leila"_s);
    QVERIFY(t.w.waitUntil([&] { return router.location() == facts.userPath(46); }));
  }

  void answerLandsAfterTheModel()
  {
    CommentsWorld t;
    t.addTop(1, 1);
    CommentsModel& m = t.open();
    // A send and a like are started and the model is destroyed before the test waits for either.
    // Their answers must find no model to write to and show nothing.
    m.setText(u"Late"_s);
    m.send();
    m.like(1);
    // Makes the pending send fail, since a refused send shows a toast in sendRefused(). The empty
    // toast at the end shows that the late answer was dropped.
    t.feed.commentsClosed.insert({kRoom, kSeq});
    // The tester watches the model, so it goes first.
    t.tester.reset();
    t.model.reset();
    // Another view's first page: the event loop went round past the first one's answers.
    CommentsModel& again = t.open();
    QCOMPARE(again.items().size(), 1);
    QCOMPARE(t.toast(), QString());
  }
};

// Makes main() with the application object that the window and the event loop need. The moc file
// is included below because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestComments)
#include "tst_comments.moc"
