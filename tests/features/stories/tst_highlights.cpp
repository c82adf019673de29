// Highlights against the loopback server: the archive picker's paging and choice, the row of a
// profile (owner and visitor, its menu), the flows that play, make, fill, move and delete
// highlights, and the edit page's working list, cover and save body; the models under
// QAbstractItemModelTester.

#include "chat/upload.h"
#include "features/stories/highlight_flows.h"
#include "features/stories/highlights.h"
#include "features/stories/qml/archive_picker_model.h"
#include "features/stories/qml/highlight_edit_model.h"
#include "features/stories/qml/highlights_row_model.h"
#include "features/stories/story_open.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "media/pick_image.h"
#include "story_requests.h"
#include "support/signed_in_window.h"
#include "support/worlds/social_world.h"
#include "support/worlds/upload_world.h"
#include "ui/view_shots.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// The request paths further down write this id out as 42 (`/api/v1/users/42/highlights`), and the
// QML page of the view test does the same with `userId: 42`. They have to change together with it.
constexpr qint64 kMe = SignedInWindow::kMe;
const QString kArchive = u"/api/v1/me/stories/archive"_s;

/// A window with the social and upload worlds and the toast host.
struct HighlightRig
{
  // Members are built in declaration order, so the request counter is registered before the worlds
  // and before a test reads anything. They are destroyed in reverse, so the wait in `RequestsLand`
  // runs while `w`, which it holds by reference, is still alive.
  HighlightRig()
      : requests(w)
      , social(w.server, {.myId = kMe})
      , uploads(w.server)
  {
    w.scope.read(toastsProvider).addHost();
    w.repo();
  }
  QString toast() { return w.scope.read(toastsProvider).message(); }
  /// `count` archived photos with ids from `first` down.
  void archive(qint64 first, int count, const QString& mime = u"image/jpeg"_s)
  {
    // Attachment ids and thumbnails follow from the story id: `archive(10, 3)` adds stories 10, 9
    // and 8 with attachments 5010, 5009 and 5008 and thumbnails `t10.jpg`, `t9.jpg` and `t8.jpg`.
    // Tests that look for a certain picture, such as `t10.jpg`, depend on this.
    for (int i = 0; i < count; ++i)
      social.addArchived({{"id", first - i},
                          {"mime", mime},
                          {"attachment_id", 5000 + first - i},
                          {"thumb_url", u"/media/t%1.jpg"_s.arg(first - i)}});
  }
  QList<TestRequest> archiveRequests() { return w.server.requestsTo("GET", kArchive); }
  NavRoute* top() { return w.navigator().top(); }
  // With no route open this is an empty string, so `waitTop` can poll it before the first page has
  // been pushed.
  QString topView() { return top() ? top()->content().toUrl().fileName() : QString(); }
  bool waitTop(const QString& view)
  {
    // The result is returned for the caller to pass to QVERIFY. A QVERIFY in here would leave just
    // this helper, and the test would go on with the wrong route on top.
    return w.waitUntil([&] { return topView() == view; }, 5000);
  }
  QList<QJsonObject> bodies(const QByteArray& method, const QString& path)
  {
    // The list is built anew from the server's requests at each call, so a QTRY_COMPARE on its
    // size notices a request that arrives while it waits.
    QList<QJsonObject> out;
    for (const TestRequest& r : w.server.requestsTo(method, path))
      out << r.jsonObject();
    return out;
  }

  SignedInWindow w;
  RequestsLand requests;
  SocialWorld social;
  UploadWorld uploads;
};

// The order is kept, as several tests compare the order of choosing or dragging and not just the
// set of stories.
QList<qint64> pickIds(const QList<StoryItem>& stories)
{
  QList<qint64> ids;
  for (const StoryItem& s : stories)
    ids << s.id;
  return ids;
}

// A value that is not an array gives an empty list, and an element that is not an integer gives 0.
// A missing `story_ids` therefore shows up as a failed comparison, not as a crash.
QList<qint64> idsOf(const QJsonValue& list)
{
  QList<qint64> ids;
  for (const QJsonValue v : list.toArray())
    ids << v.toInteger();
  return ids;
}

// No route gives an empty list, so a sheet that never opened fails the comparison of its options
// instead of dereferencing null.
QStringList optionKeys(NavRoute* route)
{
  QStringList keys;
  if (!route)
    return keys;
  for (const QVariant& o : route->properties().value(u"options"_s).toList())
    keys << o.toMap().value(u"key"_s).toString();
  return keys;
}

QStringList optionLabels(NavRoute* route)
{
  QStringList labels;
  if (!route)
    return labels;
  for (const QVariant& o : route->properties().value(u"options"_s).toList())
    labels << o.toMap().value(u"label"_s).toString();
  return labels;
}

} // namespace

// Each test function builds its own `HighlightRig`, so every data row starts with its own server,
// toasts and navigator. Counts of requests can be absolute unless the test itself has already
// caused some; then it notes the count first and compares against that.
class TestHighlights : public QObject
{
  Q_OBJECT

private slots:
  // ---- the archive picker ----

  void archivePaging_data()
  {
    // Paging ends at an empty page, not at a short one, and `requests` counts that last empty page
    // too. 70 stories arrive as 60, 10 and 0, which makes three requests; 60 arrive as 60 and 0,
    // which makes two.
    QTest::addColumn<int>("stories");
    QTest::addColumn<QList<qint64>>("excluded");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("tiles");
    QTest::addColumn<QString>("body");
    QTest::newRow("empty: one request, the empty text")
        << 0 << QList<qint64>() << 1 << 0 << u"empty"_s;
    // 60, then an empty page: the end, whatever the view reports afterwards.
    QTest::newRow("60 then empty") << 60 << QList<qint64>() << 2 << 60 << u"grid"_s;
    // The first page all excluded: the next is asked by itself.
    QList<qint64> firstPage;
    // The ids 1000 down to 941, which are exactly the 60 stories of the first page.
    for (qint64 id = 1000; id > 940; --id)
      firstPage << id;
    // Of the 70 stories the first 60 are hidden, so the 10 tiles all come from the second page. In
    // the row after this one, 1000 is on the first page and 935 and 931 are on the second, which
    // leaves 70 - 3 = 67.
    QTest::newRow("first page excluded") << 70 << firstPage << 3 << 10 << u"grid"_s;
    // Excluded stories of a later page stay out too.
    QTest::newRow("excluded in a later page")
        << 70 << QList<qint64>{1000, 935, 931} << 3 << 67 << u"grid"_s;
  }
  void archivePaging()
  {
    QFETCH(int, stories);
    QFETCH(QList<qint64>, excluded);
    QFETCH(int, requests);
    QFETCH(int, tiles);
    QFETCH(QString, body);
    HighlightRig rig;
    rig.archive(1000, stories);
    StoryArchivePickerModel picker;
    QAbstractItemModelTester tester(picker.tiles(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The exclusions are set before `attach`, because attaching starts the first load and its
    // stories are filtered as they arrive.
    picker.setExclude(QSet<qint64>(excluded.begin(), excluded.end()));
    picker.attach(rig.w.scope);
    // The view reports the end of the grid as each page is laid out.
    QVERIFY(rig.w.waitUntil(
        [&] {
          // This runs at every poll, so the end of the grid is also reported while a page is still
          // loading. The exact request count below holds only if such a report does not start a
          // second load.
          picker.setRemaining(0);
          return picker.ended();
        },
        5000));
    // However far the user scrolls now, nothing more is asked.
    for (int i = 0; i < 5; ++i)
      picker.setRemaining(0);
    // A request that must not happen cannot be waited for, so a wrongly sent one gets 50 ms to
    // reach the server before the count is read.
    QTest::qWait(50);
    const QList<TestRequest> asked = rig.archiveRequests();
    QCOMPARE(asked.size(), requests);
    QCOMPARE(picker.tiles()->size(), tiles);
    QCOMPARE(picker.body(), body);
    QVERIFY(!asked.first().query.hasQueryItem(u"before"_s));
    QCOMPARE(asked.first().query.queryItemValue(u"limit"_s), u"60"_s);
    // Stories count down from 1000, so the 60th is 1000 - 59 = 941. The same value is expected
    // when all 60 are excluded: the cursor follows what was received, not what is shown. The
    // condition also guards `at(1)`, since an empty archive makes a single request.
    if (stories >= 60)
      // The second page is asked below the 60th story received.
      QCOMPARE(asked.at(1).query.queryItemValue(u"before"_s), u"941"_s);
    for (const ArchiveTile& tile : picker.tiles()->tiles())
      QVERIFY(!excluded.contains(tile.story.id));
    if (body == u"empty")
      QVERIFY(picker.emptyText().startsWith(u"No stories yet."_s));
  }

  void archiveAsksOnlyNearTheEnd()
  {
    HighlightRig rig;
    rig.archive(1000, 200);
    StoryArchivePickerModel picker;
    picker.setRemaining(5000); // a grid that reaches far past the view
    picker.attach(rig.w.scope);
    // This relies on `attach` having set `loading` before it returns. If loading began later, the
    // check would pass at once and the size below would still be 0.
    QTRY_VERIFY(!picker.loading());
    QCOMPARE(picker.tiles()->size(), 60);
    // 900 must not ask for a page and 599 must, so the distance at which the next page is
    // requested has to lie between the two. Changing it beyond that range breaks this test.
    picker.setRemaining(900);
    QTest::qWait(50);
    QCOMPARE(rig.archiveRequests().size(), 1);
    picker.setRemaining(599);
    QTRY_COMPARE(picker.tiles()->size(), 120);
    QCOMPARE(rig.archiveRequests().size(), 2);
  }

  void archiveChoice()
  {
    HighlightRig rig;
    rig.archive(10, 5);
    StoryArchivePickerModel picker;
    QAbstractItemModelTester tester(picker.tiles(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A large remaining distance keeps the picker from asking for a further page, so the five
    // tiles and their places change through `toggle` alone.
    picker.setRemaining(5000);
    picker.attach(rig.w.scope);
    QTRY_COMPARE(picker.tiles()->size(), 5);
    QCOMPARE(picker.doneText(), u"Done"_s);
    QVERIFY(!picker.result().isValid());
    picker.toggle(10); // A
    picker.toggle(9);  // B
    picker.toggle(8);  // C
    picker.toggle(10); // A out: B 1, C 2
    QCOMPARE(picker.doneText(), u"Done (2)"_s);
    // Place 0 means that the tile is there but not chosen. The helper answers -1 for a story
    // without a tile, so a lost tile cannot be mistaken for an unchosen one.
    const auto placeOf = [&](qint64 id) {
      for (const ArchiveTile& t : picker.tiles()->tiles())
        if (t.story.id == id)
          return t.place;
      return -1;
    };
    QCOMPARE(placeOf(10), 0);
    QCOMPARE(placeOf(9), 1);
    QCOMPARE(placeOf(8), 2);
    // The result lists the stories in the order they were chosen. Taking 10 out of 10, 9, 8 moves
    // the others up, so 9 goes from place 2 to 1 and 8 from 3 to 2.
    QCOMPARE(pickIds(picker.result().value<ArchivePick>().stories), (QList<qint64>{9, 8}));
  }

  void archiveMaximum()
  {
    HighlightRig rig;
    rig.archive(10, 5);
    StoryArchivePickerModel picker;
    // A small maximum lets the fourth toggle reach the limit. The refused story leaves the first
    // three and their order untouched, and the message says 100 even though this picker's maximum
    // is 3.
    picker.setMax(3);
    picker.setRemaining(5000);
    picker.attach(rig.w.scope);
    QTRY_COMPARE(picker.tiles()->size(), 5);
    picker.toggle(10);
    picker.toggle(9);
    picker.toggle(8);
    picker.toggle(7);
    QCOMPARE(rig.toast(), u"A highlight holds at most 100 stories."_s);
    QCOMPARE(picker.chosenCount(), 3);
    QCOMPARE(pickIds(picker.chosen()), (QList<qint64>{10, 9, 8}));
  }

  void archiveFailedPage()
  {
    HighlightRig rig;
    // 70 stories leave a second page to ask for, which the second half of the test needs. The
    // error is queued with `once`, so it answers one request and the next one gets the real
    // archive.
    rig.archive(1000, 70);
    rig.w.server.once("GET", kArchive,
                      TestResponse::error(500, u"oops"_s, u"the archive is down"_s));
    StoryArchivePickerModel picker;
    picker.attach(rig.w.scope);
    QTRY_VERIFY(picker.failed());
    QCOMPARE(picker.body(), u"empty"_s);
    QCOMPARE(picker.emptyText(), u"Something went wrong"_s);
    // A later report asks again; the page lands and the failure is gone.
    picker.setRemaining(5000);
    picker.setRemaining(0);
    QTRY_COMPARE(picker.tiles()->size(), 60);
    // This check also makes the later wait meaningful: if the first failure were still set,
    // `QTRY_VERIFY(picker.failed())` below would pass before the second request was answered.
    QVERIFY(!picker.failed());
    // A failure with tiles shown leaves the grid as it is.
    rig.w.server.once("GET", kArchive, TestResponse::error(500, u"oops"_s, u"down"_s));
    picker.setRemaining(0);
    QTRY_VERIFY(picker.failed());
    QCOMPARE(picker.body(), u"grid"_s);
    QCOMPARE(picker.tiles()->size(), 60);
  }

  void archiveBadReplies_data()
  {
    // Both replies are valid JSON but not what the picker can read: an object where a list is
    // expected, and a story whose id is text. Both must end as a failed page.
    QTest::addColumn<QJsonValue>("reply");
    QTest::newRow("not a list") << QJsonValue(QJsonObject{{"stories", QJsonArray()}});
    QTest::newRow("a story of the wrong shape")
        << QJsonValue(QJsonArray{QJsonObject{{"id", "seven"}, {"user_id", kMe}}});
  }
  void archiveBadReplies()
  {
    QFETCH(QJsonValue, reply);
    HighlightRig rig;
    rig.archive(10, 3);
    StoryArchivePickerModel picker;
    picker.setRemaining(5000);
    picker.attach(rig.w.scope);
    QTRY_COMPARE(picker.tiles()->size(), 3);
    picker.toggle(9);
    // The bad reply is put in place after a good page and a choice, so there is something that the
    // failure could wrongly throw away.
    rig.social.setHighlightsReply(reply);
    picker.setRemaining(0);
    QTRY_VERIFY(picker.failed());
    // The choice and the grid are kept.
    QCOMPARE(picker.tiles()->size(), 3);
    QCOMPARE(pickIds(picker.chosen()), QList<qint64>{9});
  }

  void pickerFlowAnswersTheChoice()
  {
    HighlightRig rig;
    // The outer optional tells whether the coroutine has finished, the inner one whether the user
    // answered. Closing the page without a choice must give a set outer value holding an empty
    // inner one.
    std::optional<std::optional<QList<StoryItem>>> answer;
    // The lambda captures nothing and takes what it needs as parameters, because those are copied
    // into the coroutine's frame. Captures would belong to the temporary lambda, which is gone by
    // the time the coroutine resumes.
    [](Scope& scope, std::optional<std::optional<QList<StoryItem>>>* out) -> QCoro::Task<> {
      QSet<qint64> exclude;
      exclude.insert(4);
      auto picking = pickArchiveStories(scope, u"New"_s, exclude, 7);
      *out = co_await picking;
    }(rig.w.scope, &answer);
    QVERIFY(rig.waitTop(u"StoryArchivePicker.qml"_s));
    QCOMPARE(rig.top()->properties().value(u"max"_s).toInt(), 7);
    QCOMPARE(rig.top()->properties().value(u"exclude"_s).toList(), QVariantList{4.0});
    // Closed without "Done": nothing, even with stories chosen on the page.
    rig.top()->close();
    QTRY_VERIFY(answer.has_value());
    QVERIFY(!answer->has_value());
  }

  // ---- the row ----

  void row_data()
  {
    // Circle keys are `highlight-` followed by the id, and the owner gets `highlight-new` after
    // them. That extra circle is why the owner's row is shown even when it has no highlights,
    // while a visitor's row is then hidden.
    QTest::addColumn<qint64>("user");
    QTest::addColumn<bool>("withHighlights");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("someone else without") << qint64(46) << false << false << QStringList();
    QTest::newRow("the owner without") << kMe << false << true << QStringList{u"highlight-new"_s};
    QTest::newRow("someone else with")
        << qint64(46) << true << true << QStringList{u"highlight-3"_s, u"highlight-4"_s};
    QTest::newRow("the owner with")
        << kMe << true << true
        << QStringList{u"highlight-3"_s, u"highlight-4"_s, u"highlight-new"_s};
  }
  void row()
  {
    QFETCH(qint64, user);
    QFETCH(bool, withHighlights);
    QFETCH(bool, shown);
    QFETCH(QStringList, keys);
    HighlightRig rig;
    rig.social.addArchived({{"id", 1}, {"user_id", user}});
    if (withHighlights) {
      rig.social.addHighlight({{"id", 3}, {"user_id", user}, {"title", "Trips"}}, {1});
      rig.social.addHighlight({{"id", 4}, {"user_id", user}, {"title", ""}}, {1});
    }
    HighlightsRowModel row;
    QAbstractItemModelTester tester(row.circles(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    row.setUserId(user);
    row.attach(rig.w.scope);
    // The wait is on the provider's entry and not on the row, because in the first case the row
    // correctly shows nothing and would give no sign that loading is over. The short pause after
    // it lets the row take over the loaded value.
    QVERIFY(rig.w.waitUntil([&] {
      const auto entry = rig.w.scope.read(highlightsProvider, user);
      return entry->value() && !entry->isLoading();
    }));
    QTest::qWait(20);
    QCOMPARE(row.shown(), shown);
    QStringList got;
    for (const HighlightCircle& c : row.circles()->circles())
      got << c.key;
    QCOMPARE(got, keys);
    if (withHighlights) {
      // An empty title: "Highlight", and a cover of the gradient without a letter.
      QCOMPARE(row.circles()->circles().at(1).label, u"Highlight"_s);
      QCOMPARE(row.circles()->circles().at(1).cover.value(u"title"_s).toString(), QString());
      QVERIFY(row.circles()->circles().at(0).ring);
    }
    // The "New" circle must stay the last one whether the owner has highlights or not.
    if (user == kMe)
      QCOMPARE(row.circles()->circles().constLast().label, u"New"_s);
  }

  void rowMenu()
  {
    HighlightRig rig;
    rig.social.addArchived({{"id", 1}});
    for (qint64 id = 1; id <= 5; ++id)
      rig.social.addHighlight({{"id", id}, {"title", u"H%1"_s.arg(id)}}, {1});
    HighlightsRowModel row;
    row.setUserId(kMe);
    row.attach(rig.w.scope);
    QTRY_COMPARE(row.highlights().size(), 5);
    // The first circle: no "Move to the start"; a long press gives a sheet.
    row.manage(u"highlight-1"_s);
    QVERIFY(rig.waitTop(u"ActionSheet.qml"_s));
    QCOMPARE(optionKeys(rig.top()), (QStringList{u"edit"_s, u"delete"_s}));
    rig.top()->close();
    QTRY_VERIFY(!rig.top());
    // A right click: the menu at the pointer; moving the third sends it, then the other four.
    row.manageAt(u"highlight-3"_s, QPointF(120, 80));
    QVERIFY(rig.waitTop(u"MenuCard.qml"_s));
    QCOMPARE(rig.top()->kind(), NavRoute::Kind::Menu);
    QCOMPARE(rig.top()->option(u"at"_s).toPointF(), QPointF(120, 80));
    QCOMPARE(optionLabels(rig.top()),
             (QStringList{u"Edit highlight"_s, u"Move to the start"_s, u"Delete highlight"_s}));
    // Counted before the menu is answered, so that a later rise can only come from a load that
    // started after the choice.
    const int before = int(rig.w.server.requestsTo("GET", u"/api/v1/users/42/highlights"_s).size());
    // Closing a menu or sheet with an option's key stands for choosing that option. Closing it
    // without a value, as above, stands for dismissing it.
    rig.top()->close(u"first"_s);
    QTRY_COMPARE(rig.bodies("PUT", u"/api/v1/me/highlights/order"_s).size(), 1);
    QCOMPARE(idsOf(rig.bodies("PUT", u"/api/v1/me/highlights/order"_s).first().value("ids")),
             (QList<qint64>{3, 1, 2, 4, 5}));
    // The row reloads in the new order.
    QTRY_VERIFY(rig.w.server.requestsTo("GET", u"/api/v1/users/42/highlights"_s).size() > before);
    // The request count shows that the reload was sent, not that its answer has arrived, so the
    // row itself is waited for as well. The next line then checks the order the server stored,
    // independent of what the row displays.
    QVERIFY(rig.w.waitUntil([&] { return row.highlights().first().id == 3; }, 5000));
    QCOMPARE(rig.social.highlightOrder(kMe), (QList<qint64>{3, 1, 2, 4, 5}));
  }

  void rowDelete()
  {
    HighlightRig rig;
    rig.social.addArchived({{"id", 1}});
    rig.social.addHighlight({{"id", 3}, {"title", "Trips"}}, {1});
    HighlightsRowModel row;
    row.setUserId(kMe);
    row.attach(rig.w.scope);
    QTRY_COMPARE(row.highlights().size(), 1);
    row.manage(u"highlight-3"_s);
    QVERIFY(rig.waitTop(u"ActionSheet.qml"_s));
    // Deleting takes two answers: the key chooses the action and opens the confirmation, and
    // `true` confirms it. The test then looks at the server first and at the row after it, since
    // the row empties through its reload.
    rig.top()->close(u"delete"_s);
    QVERIFY(rig.waitTop(u"ConfirmDialog.qml"_s));
    QCOMPARE(rig.top()->properties().value(u"message"_s).toString(),
             u"Delete this highlight? Its stories stay in your archive."_s);
    rig.top()->close(true);
    QTRY_VERIFY(!rig.social.hasHighlight(3));
    QTRY_VERIFY(row.highlights().isEmpty());
    QVERIFY(row.shown()); // the owner still has "New"
  }

  // ---- playing one ----

  void openHighlightCases_data()
  {
    // The failing case does have a visible story, so its message can only come from the error
    // reply and not from an empty highlight. In both cases no viewer may open.
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("stories");
    QTest::addColumn<QString>("toast");
    QTest::newRow("no visible stories")
        << false << false << u"This highlight has no stories you can see."_s;
    QTest::newRow("failure") << true << true << u"Something went wrong"_s;
  }
  void openHighlightCases()
  {
    QFETCH(bool, fails);
    QFETCH(bool, stories);
    QFETCH(QString, toast);
    HighlightRig rig;
    rig.social.addArchived({{"id", 1}, {"user_id", 46}});
    rig.social.addHighlight({{"id", 3}, {"user_id", 46}, {"title", "Trips"}},
                            stories ? QList<qint64>{1} : QList<qint64>{});
    if (fails)
      rig.w.server.once("GET", u"/api/v1/highlights/3"_s,
                        TestResponse::error(500, u"oops"_s, u"down"_s));
    // Just the two ids are filled in. The stories are not taken from this object, so the flow has
    // to fetch highlight 3 from the server, which is the request that the failing case answers
    // with 500.
    StoryHighlight asked;
    asked.id = 3;
    asked.userId = 46;
    openHighlight(rig.w.scope, nullptr, asked);
    QTRY_COMPARE(rig.toast(), toast);
    QVERIFY(!rig.top());
  }

  void openHighlightPlaysAndReloads()
  {
    HighlightRig rig;
    rig.social.addArchived({{"id", 1}, {"user_id", 46}, {"mime", "image/jpeg"}});
    rig.social.addHighlight({{"id", 3}, {"user_id", 46}, {"title", "Trips"}}, {1});
    const std::shared_ptr<HighlightsEntry> entry = rig.w.scope.read(highlightsProvider, qint64(46));
    QTRY_VERIFY(entry->value());
    // The list's loads are counted once its first one has landed. Opening the viewer must leave
    // the count as it is, and closing it must add exactly one.
    const qsizetype loads = rig.w.server.requestsTo("GET", u"/api/v1/users/46/highlights"_s).size();
    openHighlight(rig.w.scope, nullptr, entry->value()->first());
    QVERIFY(rig.waitTop(u"StoryViewer.qml"_s));
    const StoryViewerInput input =
        rig.top()->properties().value(u"input"_s).value<StoryViewerInput>();
    QCOMPARE(input.groups.size(), 1);
    QCOMPARE(input.groups.first().userId, 46);
    // The viewer's group belongs to user 46 but carries the highlight's title as its name, not the
    // name of the user.
    QCOMPARE(input.groups.first().name, u"Trips"_s);
    QVERIFY(input.highlight && input.highlight->id == 3);
    QCOMPARE(rig.w.server.requestsTo("GET", u"/api/v1/users/46/highlights"_s).size(), loads);
    rig.top()->close();
    QTRY_COMPARE(rig.w.server.requestsTo("GET", u"/api/v1/users/46/highlights"_s).size(),
                 loads + 1);
  }

  // ---- making one ----

  void createFromTheViewerSkipsThePicker_data()
  {
    // An invalid variant is a cancelled dialog and creates nothing. A name of blanks is still an
    // answer: the highlight is created, with an empty title.
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QString>("sent");
    QTest::newRow("cancelled") << QVariant() << QString();
    QTest::newRow("trimmed") << QVariant(u"  Summer  "_s) << u"Summer"_s;
    QTest::newRow("empty") << QVariant(u"   "_s) << QString();
  }
  void createFromTheViewerSkipsThePicker()
  {
    QFETCH(QVariant, name);
    QFETCH(QString, sent);
    HighlightRig rig;
    rig.archive(10, 2);
    // The story ids are given here, so the first page to appear is the name prompt. Without them,
    // as in `createWithThePicker`, the flow starts with the archive picker.
    createHighlightFlow(rig.w.scope, nullptr, QList<qint64>{10});
    QVERIFY(rig.waitTop(u"PromptDialog.qml"_s));
    QCOMPARE(rig.top()->properties().value(u"confirmText"_s).toString(), u"Create"_s);
    rig.top()->close(name);
    if (!name.isValid()) {
      QTest::qWait(50);
      QVERIFY(rig.bodies("POST", u"/api/v1/highlights"_s).isEmpty());
      return;
    }
    QTRY_COMPARE(rig.bodies("POST", u"/api/v1/highlights"_s).size(), 1);
    const QJsonObject body = rig.bodies("POST", u"/api/v1/highlights"_s).first();
    // `toString()` gives an empty string for a missing key as well, so the row with a blank name
    // accepts a body without `title` just as it accepts an empty one.
    QCOMPARE(body.value("title").toString(), sent);
    QCOMPARE(idsOf(body.value("story_ids")), QList<qint64>{10});
    QTRY_COMPARE(rig.toast(), u"Saved to the highlight."_s);
  }

  void createPastTheLimit()
  {
    HighlightRig rig;
    QList<qint64> ids;
    // 101 ids are one more than a highlight can hold. The prompt still opens for them, and the
    // limit is reported after the name has been given.
    for (qint64 id = 1; id <= 101; ++id)
      ids << id;
    createHighlightFlow(rig.w.scope, nullptr, ids);
    QVERIFY(rig.waitTop(u"PromptDialog.qml"_s));
    rig.top()->close(u"Big"_s);
    QTRY_COMPARE(rig.toast(), u"A highlight holds at most 100 stories."_s);
  }

  void createWithThePicker()
  {
    HighlightRig rig;
    createHighlightFlow(rig.w.scope, nullptr);
    QVERIFY(rig.waitTop(u"StoryArchivePicker.qml"_s));
    QCOMPARE(rig.top()->properties().value(u"title"_s).toString(), u"New"_s);
    QCOMPARE(rig.top()->properties().value(u"max"_s).toInt(), 100);
    // Bare stories with nothing but an id are enough, since the request carries only ids. 7 before
    // 5 checks that the order of choosing is sent and not a sorted one.
    StoryItem a;
    a.id = 7;
    StoryItem b;
    b.id = 5;
    rig.top()->close(QVariant::fromValue(ArchivePick{{a, b}}));
    QVERIFY(rig.waitTop(u"PromptDialog.qml"_s));
    rig.top()->close(u"Two"_s);
    QTRY_COMPARE(rig.bodies("POST", u"/api/v1/highlights"_s).size(), 1);
    QCOMPARE(idsOf(rig.bodies("POST", u"/api/v1/highlights"_s).first().value("story_ids")),
             (QList<qint64>{7, 5}));
  }

  void addToHighlightKeepsEqualTitlesApart()
  {
    HighlightRig rig;
    rig.archive(10, 3);
    rig.social.addHighlight({{"id", 3}, {"title", "Trips"}}, {9});
    rig.social.addHighlight({{"id", 4}, {"title", "Trips"}}, {8});
    // Both highlights are called "Trips", so only the key, `h` plus the id, tells them apart.
    // Taking 4 before 3 means that a flow which searched by title would pick the wrong one in at
    // least one of the passes.
    for (const qint64 target : {4, 3}) {
      addToHighlight(rig.w.scope, nullptr, 10);
      QVERIFY(rig.waitTop(u"HighlightActionSheet.qml"_s));
      QCOMPARE(rig.top()->properties().value(u"heading"_s).toString(), u"Add to highlight"_s);
      QCOMPARE(optionKeys(rig.top()), (QStringList{u"new"_s, u"h3"_s, u"h4"_s}));
      QCOMPARE(optionLabels(rig.top()), (QStringList{u"New"_s, u"Trips"_s, u"Trips"_s}));
      rig.top()->close(u"h"_s + QString::number(target));
      QTRY_COMPARE(rig.bodies("POST", u"/api/v1/highlights/%1/stories"_s.arg(target)).size(), 1);
      QTRY_COMPARE(rig.toast(), u"Saved to the highlight."_s);
      // The second pass waits for a sheet of the same file name, so the first one must be gone or
      // it would be found again.
      QTRY_VERIFY(!rig.top());
    }
    // Each got the story, once.
    QCOMPARE(rig.social.highlightRecord(3).value("stories").toArray().size(), 2);
    QCOMPARE(rig.social.highlightRecord(4).value("stories").toArray().size(), 2);
  }

  void addToHighlightNewAsksOnlyTheName()
  {
    HighlightRig rig;
    rig.archive(10, 1);
    addToHighlight(rig.w.scope, nullptr, 10);
    QVERIFY(rig.waitTop(u"HighlightActionSheet.qml"_s));
    rig.top()->close(u"new"_s);
    QVERIFY(rig.waitTop(u"PromptDialog.qml"_s));
    rig.top()->close(u"Fresh"_s);
    QTRY_COMPARE(rig.bodies("POST", u"/api/v1/highlights"_s).size(), 1);
    QCOMPARE(idsOf(rig.bodies("POST", u"/api/v1/highlights"_s).first().value("story_ids")),
             QList<qint64>{10});
  }

  // ---- the edit page ----

  void editLoads()
  {
    HighlightRig rig;
    // The ids run from 200 down to 101. Highlight 3 takes all 100 and is full; highlight 4 takes
    // the first 97, which are 200 to 104, so 103 is the next story it does not hold yet.
    rig.archive(200, 100);
    QList<qint64> ids;
    for (qint64 id = 200; id > 100; --id)
      ids << id;
    rig.social.addHighlight({{"id", 3}, {"title", "Trips"}}, ids);
    rig.social.addHighlight({{"id", 4}, {"title", "Few"}}, ids.mid(0, 97));
    {
      HighlightEditModel edit;
      QAbstractItemModelTester tester(edit.stories(),
                                      QAbstractItemModelTester::FailureReportingMode::QtTest);
      edit.setHighlightIdValue(3);
      edit.attach(rig.w.scope);
      QTRY_VERIFY(edit.loaded());
      QCOMPARE(edit.title(), u"Trips"_s);
      QCOMPARE(edit.countText(), u"100 of 100 stories"_s);
      QVERIFY(!edit.canAdd()); // 100: "Add stories" off
      QVERIFY(edit.canSave());
      // Every story removed: Save off.
      for (const qint64 id : ids)
        edit.remove(double(id));
      QVERIFY(!edit.canSave());
      QCOMPARE(edit.stories()->rowCount(), 0);
    }
    HighlightEditModel edit;
    edit.setHighlightIdValue(4);
    edit.attach(rig.w.scope);
    QTRY_VERIFY(edit.loaded());
    QVERIFY(edit.canAdd());
    edit.add();
    QVERIFY(rig.waitTop(u"StoryArchivePicker.qml"_s));
    // The picker may add as many as still fit: 100 - 97 = 3. The 97 stories already in the
    // highlight are passed as excluded, so they cannot be chosen twice.
    QCOMPARE(rig.top()->properties().value(u"max"_s).toInt(), 3);
    QCOMPARE(rig.top()->properties().value(u"exclude"_s).toList().size(), 97);
    QCOMPARE(rig.top()->properties().value(u"title"_s).toString(), u"Add stories"_s);
    StoryItem extra;
    extra.id = 103;
    rig.top()->close(QVariant::fromValue(ArchivePick{{extra}}));
    // A chosen story goes to the end of the working list: 97 + 1 = 98, with 103 last.
    QTRY_COMPARE(edit.working().size(), 98);
    QCOMPARE(edit.working().constLast().id, 103);
  }

  void editFailsToLoad()
  {
    HighlightRig rig;
    HighlightEditModel edit;
    edit.setHighlightIdValue(99); // not there: 404
    edit.attach(rig.w.scope);
    QTRY_VERIFY(edit.failed());
    QVERIFY(!edit.loaded());
    QVERIFY(!edit.canSave());
  }

  void editTitleLimit()
  {
    HighlightRig rig;
    HighlightEditModel edit;
    // The model is not attached to a scope here, as the title limit applies without a loaded
    // highlight.
    const QString forty(40, u'a');
    QVERIFY(edit.setTitle(forty));
    QVERIFY(!edit.setTitle(forty + u"b"_s)); // a 41st code point is refused whole
    QCOMPARE(edit.title(), forty);
    // An emoji counts one although it takes two UTF-16 units.
    const QString emoji = QString(39, u'a') + u"😀"_s;
    // 39 letters and one emoji are 40 code points but 41 UTF-16 units. A limit that used `size()`
    // would refuse this title; the second emoji below makes 41 code points and is refused.
    QCOMPARE(emoji.size(), 41);
    QVERIFY(edit.setTitle(emoji));
    QVERIFY(!edit.setTitle(emoji + u"😀"_s));
    QCOMPARE(edit.title(), emoji);
  }

  void editSaveBody_data()
  {
    // The body is compared as a whole, so an extra key fails the test too. `story_ids` is there in
    // every case, `title` only when the trimmed title differs from the stored one, and `cover_id`
    // only when a cover was chosen, with 0 standing for the first story's picture.
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("reorder");
    QTest::addColumn<bool>("firstStory");
    QTest::addColumn<QJsonObject>("body");
    QTest::newRow("unchanged title, reorder only")
        << u"Trips"_s << true << false << QJsonObject{{"story_ids", QJsonArray{9, 10, 8}}};
    QTest::newRow("title trimmed")
        << u"  Summer "_s << false << false
        << QJsonObject{{"title", "Summer"}, {"story_ids", QJsonArray{10, 9, 8}}};
    QTest::newRow("the first story's cover")
        << u"Trips"_s << false << true
        << QJsonObject{{"cover_id", 0}, {"story_ids", QJsonArray{10, 9, 8}}};
  }
  void editSaveBody()
  {
    QFETCH(QString, title);
    QFETCH(bool, reorder);
    QFETCH(bool, firstStory);
    QFETCH(QJsonObject, body);
    HighlightRig rig;
    rig.archive(10, 3);
    rig.social.addHighlight(
        {{"id", 3}, {"title", "Trips"}, {"custom_cover", true}, {"cover_url", "/media/custom.jpg"}},
        {10, 9, 8});
    HighlightEditModel edit;
    edit.setHighlightIdValue(3);
    edit.attach(rig.w.scope);
    QTRY_VERIFY(edit.loaded());
    QSignalSpy closing(&edit, &HighlightEditModel::closeRequested);
    edit.setTitle(title);
    // Moving index 1 to index 0 turns 10, 9, 8 into 9, 10, 8.
    if (reorder)
      edit.move(1, 0);
    if (firstStory) {
      edit.changeCover();
      QVERIFY(rig.waitTop(u"ActionSheet.qml"_s));
      // "first" is offered at once because this highlight was created with a custom cover.
      // "photos" is there because its stories are JPEGs with an attachment.
      QCOMPARE(optionKeys(rig.top()), (QStringList{u"gallery"_s, u"photos"_s, u"first"_s}));
      rig.top()->close(u"first"_s);
      // An empty `coverId` means that the cover was not touched and is left out of the body. 0 is
      // a choice of its own, so the two must not be merged into one value.
      QTRY_COMPARE(edit.coverId(), std::optional<qint64>(0));
      // The preview shows the first story's picture.
      QVERIFY(edit.cover().value(u"coverUrl"_s).toString().endsWith(u"/media/t10.jpg"_s));
      QCOMPARE(edit.coverPicture(), QString());
    }
    edit.save();
    // No events are processed between `save()` and these checks, so `busy` has to be set before
    // the call returns. That is what keeps Save off while the request is on its way.
    QVERIFY(edit.busy());
    QVERIFY(!edit.canSave());
    QTRY_COMPARE(closing.size(), 1);
    const QList<QJsonObject> sent = rig.bodies("PATCH", u"/api/v1/highlights/3"_s);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first(), body);
  }

  void editCoverChoices_data()
  {
    // A story can lend its picture as a cover only if it is an image and has an attachment id. The
    // first case lacks the image, the second the attachment, and the last has one story of each
    // kind, so one candidate remains.
    QTest::addColumn<QList<QJsonObject>>("stories");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("videos only") << QList<QJsonObject>{{{"id", 1},
                                                        {"mime", "video/mp4"},
                                                        {"attachment_id", 11}}}
                                 << QStringList{u"gallery"_s};
    QTest::newRow("photos without attachment")
        << QList<QJsonObject>{{{"id", 1}, {"mime", "image/jpeg"}}} << QStringList{u"gallery"_s};
    QTest::newRow("a photo")
        << QList<QJsonObject>{{{"id", 1}, {"mime", "video/mp4"}, {"attachment_id", 11}},
                              {{"id", 2}, {"mime", "image/png"}, {"attachment_id", 12}}}
        << QStringList{u"gallery"_s, u"photos"_s};
  }
  void editCoverChoices()
  {
    QFETCH(QList<QJsonObject>, stories);
    QFETCH(QStringList, keys);
    HighlightRig rig;
    QList<qint64> ids;
    for (const QJsonObject& s : stories) {
      rig.social.addArchived(s);
      ids << s.value("id").toInteger();
    }
    rig.social.addHighlight({{"id", 3}, {"title", "T"}}, ids);
    HighlightEditModel edit;
    edit.setHighlightIdValue(3);
    edit.attach(rig.w.scope);
    QTRY_VERIFY(edit.loaded());
    edit.changeCover();
    QVERIFY(rig.waitTop(u"ActionSheet.qml"_s));
    QCOMPARE(optionKeys(rig.top()), keys);
    if (!keys.contains(u"photos"_s))
      return;
    rig.top()->close(u"photos"_s);
    QVERIFY(rig.waitTop(u"HighlightCoverSheet.qml"_s));
    QCOMPARE(rig.top()->properties().value(u"candidates"_s).toList().size(), 1);
    // The sheet answers with the story's id as a number from QML, a double. The model turns it
    // into the attachment's id, so story 2 becomes cover 12.
    rig.top()->close(2.0);
    QTRY_COMPARE(edit.coverId(), std::optional<qint64>(12));
    // Once a custom cover is chosen, "Use the first story" is offered.
    edit.changeCover();
    QVERIFY(rig.waitTop(u"ActionSheet.qml"_s));
    QCOMPARE(optionKeys(rig.top()).constLast(), u"first"_s);
    rig.top()->close();
  }

  void editGalleryCover_data()
  {
    QTest::addColumn<bool>("noId");
    QTest::newRow("uploaded") << false;
    QTest::newRow("a reply without an integer id") << true;
  }
  void editGalleryCover()
  {
    QFETCH(bool, noId);
    HighlightRig rig;
    rig.archive(10, 1);
    rig.social.addHighlight({{"id", 3}, {"title", "T"}}, {10});
    // The fault is queued before the upload starts, so the cover's upload is the one that gets it.
    if (noId)
      rig.uploads.attachmentFaults.append({UploadWorld::Fault::NoId});
    HighlightEditModel edit;
    edit.setHighlightIdValue(3);
    edit.attach(rig.w.scope);
    QTRY_VERIFY(edit.loaded());
    // The picture is encoded in memory and handed to `uploadCover` directly, so the test needs no
    // file dialog.
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    edit.uploadCover(PreparedPicture{jpeg, u"image/jpeg"_s, u"/pics/cover.jpg"_s, image});
    if (noId) {
      QTRY_COMPARE(rig.toast(), u"Upload failed"_s);
      QVERIFY(!edit.coverId());
      return;
    }
    // Above zero, because 0 would mean the first story's picture and not an uploaded one.
    QTRY_VERIFY(edit.coverId() && *edit.coverId() > 0);
    const qint64 cover = *edit.coverId();
    QSignalSpy closing(&edit, &HighlightEditModel::closeRequested);
    edit.save();
    QTRY_COMPARE(closing.size(), 1);
    QCOMPARE(rig.bodies("PATCH", u"/api/v1/highlights/3"_s).first().value("cover_id").toInteger(),
             cover);
  }

  void editSaveOutcomes_data()
  {
    // For status 400 the `reply` column is ignored and the server's `limit_reached` error is sent
    // instead. A 200 is not a success by itself: the page closes for a `deleted` reply but stays
    // open when the highlight cannot be read.
    QTest::addColumn<QJsonValue>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("closes");
    QTest::newRow("deleted") << QJsonValue(QJsonObject{{"deleted", true}}) << 200
                             << u"The highlight had no stories left and was deleted."_s << true;
    QTest::newRow("failure") << QJsonValue(QJsonObject{{"error", "oops"}}) << 500
                             << u"Something went wrong"_s << false;
    QTest::newRow("limit") << QJsonValue() << 400 << u"A highlight holds at most 100 stories."_s
                           << false;
    QTest::newRow("a highlight of the wrong shape")
        << QJsonValue(QJsonObject{{"id", "x"}}) << 200 << u"Something went wrong"_s << false;
  }
  void editSaveOutcomes()
  {
    QFETCH(QJsonValue, reply);
    QFETCH(int, status);
    QFETCH(QString, toast);
    QFETCH(bool, closes);
    HighlightRig rig;
    rig.archive(10, 2);
    rig.social.addHighlight({{"id", 3}, {"title", "T"}}, {10, 9});
    HighlightEditModel edit;
    edit.setHighlightIdValue(3);
    edit.attach(rig.w.scope);
    QTRY_VERIFY(edit.loaded());
    // The owner's list is loaded before the save, so the reload expected after a deletion can be
    // told from its first load.
    const std::shared_ptr<HighlightsEntry> entry = rig.w.scope.read(highlightsProvider, kMe);
    QTRY_VERIFY(entry->value());
    const qsizetype loads = rig.w.server.requestsTo("GET", u"/api/v1/users/42/highlights"_s).size();
    rig.w.server.once("PATCH", u"/api/v1/highlights/3"_s,
                      status == 400 ? TestResponse::error(400, u"limit_reached"_s, u"full"_s)
                                    : TestResponse::json(status, reply));
    QSignalSpy closing(&edit, &HighlightEditModel::closeRequested);
    edit.setTitle(u"Changed"_s);
    // With two stories this swaps 10, 9 into 9, 10. That is why the check after a failed save
    // looks for 9 in front.
    edit.move(0, 1);
    edit.save();
    QTRY_COMPARE(rig.toast(), toast);
    // By now the toast is up. The pause gives a close signal that should not come the time to come
    // before it is counted.
    QTest::qWait(20);
    QCOMPARE(closing.size(), closes ? 1 : 0);
    if (closes) {
      // The owner's list reloads.
      QTRY_VERIFY(rig.w.server.requestsTo("GET", u"/api/v1/users/42/highlights"_s).size() > loads);
      return;
    }
    // The changes are kept and Save is on again.
    QCOMPARE(edit.title(), u"Changed"_s);
    QCOMPARE(edit.working().first().id, 9);
    QVERIFY(!edit.busy());
    QVERIFY(edit.canSave());
  }
};

namespace {

/// A window with the navigator's host over `page` (QML in a Column), as the application
/// stacks them.
struct HighlightHost
{
  // `object` owns the QML root while the window merely shows it. The destructor takes the root out
  // of the window and deletes it first, so it goes while both the window and the engine that made
  // it still exist.
  QQmlEngine engine;
  std::unique_ptr<QObject> object;
  QQuickWindow window;

  HighlightHost(SignedInWindow& w, QSize size, const QByteArray& page)
  {
    attachScope(&engine, &w.scope);
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine);
    // The page's text is placed inside the Column, and an empty page is allowed. The
    // `NavigatorHost` comes after the Column, so the routes it shows are stacked above the page.
    // Imports are resolved through the `qrc:/` path, since the component has no URL of its own.
    component.setData("import QtQuick\nimport Quorel.Ui\nimport Quorel.Kit\n"
                      "import Quorel.Features.Stories\n"
                      "Rectangle { color: Theme.tokens.background\n"
                      "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n"
                      "  Column { width: parent.width; spacing: 8\n" +
                          page +
                          "\n  }\n"
                          "  NavigatorHost { anchors.fill: parent }\n}",
                      QUrl());
    object.reset(component.create());
    // QML that fails to load leaves `root()` null and the window unshown, with the errors in the
    // log. A constructor cannot fail the test, so callers check `host.root()`.
    if (!root()) {
      qWarning().noquote() << component.errorString();
      return;
    }
    window.resize(size);
    root()->setParentItem(window.contentItem());
    root()->setSize(QSizeF(size));
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
  }
  ~HighlightHost()
  {
    if (root())
      root()->setParentItem(nullptr);
    object.reset();
  }
  QQuickItem* root() const { return qobject_cast<QQuickItem*>(object.get()); }
  QQuickItem* item(const QString& name) const { return itemNamed(root(), name); }
};

/// Serves a 90 × 160 PNG of one colour at `path`.
void servePicture(TestServer& server, const QString& path, QColor colour)
{
  QImage image(90, 160, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  // The bytes are captured by value, because the handler runs long after this function has
  // returned.
  server.route("GET", path, [png](const TestRequest&) {
    return TestResponse{200, {{"Content-Type", "image/png"}}, png};
  });
}

QPoint highlightCentre(QQuickItem* item)
{
  // QTest's mouse calls take window positions, which are the same as scene positions here. The
  // place is read once, so an item that is still moving may be missed, and `item` must not be
  // null.
  return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

/// The first visible item under `root` whose `text` is `text`, or null.
QQuickItem* highlightTextItem(QQuickItem* root, const QString& text)
{
  // The search goes depth first, and an item counts as visible only if its ancestors are too.
  // Items without a `text` property read as an empty string, so an empty `text` would match the
  // first visible one of them.
  if (!root)
    return nullptr;
  if (root->isVisible() && root->property("text").toString() == text)
    return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = highlightTextItem(child, text))
      return found;
  return nullptr;
}

/// Presses at `from`, moves down by `dy` in small steps and, unless `release` is false,
/// lets go there.
void highlightDrag(QQuickWindow& window, QPoint from, int dy, bool release = true)
{
  // The twelve moves come 16 ms apart, so the view sees a drag and not a jump. The last one lands
  // exactly on `dy`: for 120 the offsets are 10, 20 and so on up to 120. Without `release` the
  // button stays down, and the caller has to let it go.
  QTest::mousePress(&window, Qt::LeftButton, {}, from);
  const int steps = 12;
  for (int i = 1; i <= steps; ++i)
    QTest::mouseMove(&window, from + QPoint(0, dy * i / steps), 16);
  if (release)
    QTest::mouseRelease(&window, Qt::LeftButton, {}, from + QPoint(0, dy), 16);
}

QList<qint64> highlightWorkingIds(const HighlightEditModel* edit)
{
  return edit ? pickIds(edit->working()) : QList<qint64>();
}

} // namespace

/// The row, the archive picker and the edit page on screen, with screenshots.
class TestHighlightViews : public QObject
{
  Q_OBJECT

private slots:
  // A failed check in `initTestCase` makes QtTest skip the test functions of this class.
  void initTestCase() { QVERIFY(startViewTest()); }

  void shots_data()
  {
    // This call comes first because it declares the `language` and `theme` columns that the two
    // added rows fill.
    languageThemeRows();
    QTest::newRow("en black") << u"en"_s << ThemeChoice::black;
    QTest::newRow("fa black") << u"fa"_s << ThemeChoice::black;
  }
  void shots()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    SignedInWindow w({.language = language});
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    SocialWorld social(w.server, {.myId = kMe});
    const QList<QColor> colours{QColor(230, 120, 80), QColor(60, 140, 200), QColor(90, 170, 110)};
    for (int i = 0; i < 3; ++i)
      servePicture(w.server, u"/media/p%1.png"_s.arg(i), colours.at(i));
    // The remainders mix the kinds of tile: every fifth story is a video, every fourth has a
    // caption and every third has no thumbnail. Story 40, for example, is a video with the caption
    // "Day 40" and the picture `p1.png`, while 30 is a video without a picture.
    for (qint64 id = 40; id > 0; --id)
      social.addArchived(
          {{"id", id},
           {"mime", id % 5 == 0 ? "video/mp4" : "image/png"},
           {"attachment_id", 600 + id},
           {"caption", id % 4 == 0 ? u"Day %1"_s.arg(id) : QString()},
           {"style", QJsonObject{{"bg", int(id % 8)}}},
           {"thumb_url",
            id % 3 == 0 ? QJsonValue() : QJsonValue(u"/media/p%1.png"_s.arg(id % 3))}});
    // The ids are the user's id times ten plus 1 to 3, so the owner has 421 to 423 and the
    // visitor's profile 461 to 463. The three covers differ on purpose: a custom picture, a
    // coloured background with a Persian title, and a background with no title.
    for (const qint64 user : {kMe, qint64(46)}) {
      social.addHighlight({{"id", user * 10 + 1},
                           {"user_id", user},
                           {"title", u"Trips"_s},
                           {"cover_url", "/media/p1.png"},
                           {"custom_cover", true}},
                          {40, 39});
      social.addHighlight({{"id", user * 10 + 2},
                           {"user_id", user},
                           {"title", u"غذا"_s},
                           {"cover_style", QJsonObject{{"bg", 3}}}},
                          {38});
      social.addHighlight({{"id", user * 10 + 3},
                           {"user_id", user},
                           {"title", ""},
                           {"cover_style", QJsonObject{{"bg", 5}}}},
                          {37, 36, 35});
    }
    w.repo();
    const QByteArray page =
        "Text { x: 12; text: 'owner'; color: Theme.tokens.textSecondary }\n"
        "HighlightsRow { objectName: 'mineRow'; width: parent.width; userId: 42 }\n"
        "Text { x: 12; text: 'visitor'; color: Theme.tokens.textSecondary }\n"
        "HighlightsRow { objectName: 'theirRow'; width: parent.width; userId: 46 }\n"
        "Text { x: 12; text: 'visitor, none'; color: Theme.tokens.textSecondary }\n"
        "HighlightsRow { objectName: 'emptyRow'; width: parent.width; userId: 47 }\n";
    // Each block below has a host of its own over the same window scope, so the navigator outlives
    // the host. Every block that opens a route closes it again, or the next host would show it.
    for (const int width : {700, 1200}) {
      QList<QImage> shots;
      {
        HighlightHost host(w, QSize(width, 760), page);
        QVERIFY(host.root());
        QTRY_VERIFY(host.item(u"highlight-421"_s) && host.item(u"highlight-461"_s));
        QVERIFY(host.item(u"highlight-new"_s));
        QVERIFY(!host.item(u"emptyRow"_s)->isVisible());
        QCOMPARE(host.item(u"emptyRow"_s)->height(), 0.0);
        QTest::qWait(300);
        shots << host.window.grabWindow();
      }
      {
        // The archive with three stories chosen.
        HighlightHost host(w, QSize(width, 760), {});
        createHighlightFlow(w.scope, nullptr);
        QTRY_VERIFY(host.item(u"archive-40"_s) && host.item(u"archive-40"_s)->isVisible());
        for (const QString& tile : {u"archive-38"_s, u"archive-40"_s, u"archive-35"_s})
          QTest::mouseClick(&host.window, Qt::LeftButton, {}, highlightCentre(host.item(tile)));
        // The three tiles are clicked out of grid order, and the label counts them. In Persian the
        // count is written in Persian digits.
        QTRY_VERIFY(host.item(u"archive-done"_s)->isVisible());
        QCOMPARE(host.item(u"archive-done"_s)->property("label").toString(),
                 language == u"fa" ? u"انجام شد (۳)"_s : u"Done (3)"_s);
        QTest::qWait(400);
        shots << host.window.grabWindow();
        w.navigator().top()->close();
        QTRY_VERIFY(!w.navigator().top() || !w.navigator().top()->floating());
      }
      {
        // The edit page of the first highlight.
        HighlightHost host(w, QSize(width, 760), {});
        openHighlightEditPage(w.scope, 421);
        QTRY_VERIFY(host.item(u"hl-story-40"_s) && host.item(u"hl-story-40"_s)->isVisible());
        QTest::qWait(400);
        shots << host.window.grabWindow();
        w.navigator().top()->close();
      }
      // The data tag becomes part of the file name, so its spaces are replaced: "en black" at
      // width 700 gives `highlights_700_en_black`.
      keepSheet(shots, 3,
                u"highlights_%1_"_s.arg(width) +
                    QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
    }
  }

  void editPageReorderAndCover_data() { shots_data(); }
  void editPageReorderAndCover()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    SignedInWindow w({.language = language});
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    SocialWorld social(w.server, {.myId = kMe});
    const QList<QColor> colours{QColor(230, 120, 80), QColor(60, 140, 200), QColor(90, 170, 110),
                                QColor(200, 90, 170), QColor(220, 200, 70)};
    // Story N shows picture `cN.png`, each in its own colour, so the order of the rows can be read
    // from the screenshots.
    for (int i = 0; i < colours.size(); ++i)
      servePicture(w.server, u"/media/c%1.png"_s.arg(i + 1), colours.at(i));
    for (qint64 id = 5; id > 0; --id)
      social.addArchived({{"id", id},
                          {"mime", "image/png"},
                          {"attachment_id", 700 + id},
                          {"caption", u"Day %1"_s.arg(id)},
                          {"thumb_url", u"/media/c%1.png"_s.arg(id)}});
    social.addHighlight({{"id", 421}, {"title", u"Trips"_s}}, {5, 4, 3, 2, 1});
    w.repo();

    QList<QImage> shots;
    HighlightHost host(w, QSize(700, 760), {});
    QVERIFY(host.root());
    openHighlightEditPage(w.scope, 421);
    QTRY_VERIFY(host.item(u"hl-story-1"_s) && host.item(u"hl-story-1"_s)->isVisible());
    QQuickItem* page = host.item(u"highlightEditPage"_s);
    QVERIFY(page);
    // The page's own model is taken from its children. The gestures go through the window, and
    // their effect is checked on the list that would be saved.
    auto* edit = page->findChild<HighlightEditModel*>();
    QVERIFY(edit);
    QCOMPARE(highlightWorkingIds(edit), (QList<qint64>{5, 4, 3, 2, 1}));
    QTest::qWait(300); // the thumbnails land
    shots << host.window.grabWindow();
    // A row's title reads from the side of its picture: the right in Persian.
    QQuickItem* title = itemNamed(host.item(u"hl-story-5"_s), u"hl-title"_s);
    QVERIFY(title);
    QCOMPARE(title->property("effectiveHorizontalAlignment").toInt(),
             int(language == u"fa" ? Qt::AlignRight : Qt::AlignLeft));

    QQuickItem* first = host.item(u"hl-story-5"_s);
    const int rowHeight = int(first->height());
    // Dragged by the row's middle (its title), the row stays where it is.
    highlightDrag(host.window, highlightCentre(first), 2 * rowHeight);
    QTest::qWait(200);
    QCOMPARE(highlightWorkingIds(edit), (QList<qint64>{5, 4, 3, 2, 1}));
    QCOMPARE(first->y(), 0.0);
    // The next press must come later than the double-click interval, or it could be taken as the
    // second click of a double click with the press before it.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);

    // Dragged by its handle two rows down: lifted while held, then dropped there.
    QQuickItem* handle = itemNamed(first, u"hl-handle"_s);
    QVERIFY(handle);
    highlightDrag(host.window, highlightCentre(handle), 2 * rowHeight, false);
    // The button is still down here, so the raised `z` is that of the held row. The screenshot is
    // taken in this state, which is gone after the release.
    QTRY_VERIFY(first->z() > 1);
    shots << host.window.grabWindow();
    // The handle has travelled with its row, so its centre is worked out again to release where
    // the pointer now is.
    QTest::mouseRelease(&host.window, Qt::LeftButton, {}, highlightCentre(handle), 16);
    // Row 5 goes from index 0 to index 2, so 5, 4, 3, 2, 1 becomes 4, 3, 5, 2, 1. The next check,
    // on `y`, shows that the row also came to rest at its new place.
    QTRY_COMPARE(highlightWorkingIds(edit), (QList<qint64>{4, 3, 5, 2, 1}));
    QTRY_COMPARE(host.item(u"hl-story-5"_s)->y(), 2.0 * rowHeight);
    QVERIFY(edit->canSave());
    // And one row up by its handle, back above the one it passed.
    QQuickItem* moved = host.item(u"hl-story-5"_s);
    // The row is looked up by name again after the drop, so the test does not depend on the view
    // keeping the same item across a move.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    highlightDrag(host.window, highlightCentre(itemNamed(moved, u"hl-handle"_s)), -rowHeight,
                  false);
    QTRY_VERIFY(moved->z() > 1);
    QTest::mouseRelease(&host.window, Qt::LeftButton, {},
                        highlightCentre(itemNamed(moved, u"hl-handle"_s)), 16);
    // One row up takes story 5 from index 2 to index 1, past 3: 4, 3, 5, 2, 1 becomes 4, 5, 3, 2,
    // 1.
    QTRY_COMPARE(highlightWorkingIds(edit), (QList<qint64>{4, 5, 3, 2, 1}));
    QTest::qWait(300);
    shots << host.window.grabWindow();

    // The cover: its sheet, "One of its photos", then a photo tapped.
    QTest::mouseClick(&host.window, Qt::LeftButton, {},
                      highlightCentre(host.item(u"highlight-cover"_s)));
    // The option is found by its visible text, so the test needs the wording of each language that
    // its data rows use.
    const QString photos =
        language == u"fa" ? u"یکی از عکس‌هایش"_s : u"One of its photos"_s;
    QTRY_VERIFY(highlightTextItem(host.root(), photos));
    QTest::qWait(300);
    shots << host.window.grabWindow();
    QTest::mouseClick(&host.window, Qt::LeftButton, {},
                      highlightCentre(highlightTextItem(host.root(), photos)));
    QTRY_VERIFY(host.item(u"highlightCoverSheet"_s) && host.item(u"cover-3"_s) &&
                host.item(u"cover-3"_s)->isVisible());
    // The sheet's heading stands at the start side: the right in Persian.
    QQuickItem* sheet = host.item(u"highlightCoverSheet"_s);
    QQuickItem* heading = itemNamed(sheet, u"cover-heading"_s);
    QVERIFY(heading);
    // The heading needs to be within 40 pixels of the start edge, which is measured from the right
    // in Persian and from the left otherwise.
    if (language == u"fa")
      QVERIFY(heading->x() + heading->width() > sheet->width() - 40);
    else
      QVERIFY(heading->x() < 40);
    // Every photo of the highlight, in its working order.
    for (const qint64 id : {4, 5, 3, 2, 1})
      QTRY_VERIFY2(host.item(u"cover-%1"_s.arg(id)), qPrintable(QString::number(id)));
    QTest::qWait(400);
    shots << host.window.grabWindow();
    QTest::mouseClick(&host.window, Qt::LeftButton, {}, highlightCentre(host.item(u"cover-3"_s)));
    // Story 3 was archived with attachment 700 + 3, and it is the attachment's id that becomes the
    // cover.
    QTRY_COMPARE(edit->coverId(), std::optional<qint64>(703));
    // A sheet that has been destroyed and one that is merely hidden both count as closed.
    QTRY_VERIFY(!host.item(u"highlightCoverSheet"_s) ||
                !host.item(u"highlightCoverSheet"_s)->isVisible());
    QTRY_VERIFY(!edit->coverPicture().isEmpty());
    QTest::qWait(400);
    shots << host.window.grabWindow();
    // The order dragged is kept across the cover's choice.
    QCOMPARE(highlightWorkingIds(edit), (QList<qint64>{4, 5, 3, 2, 1}));
    w.navigator().top()->close();
    keepSheet(shots, 3,
              u"highlight_edit_drag_cover_"_s +
                  QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
  }
};

int main(int argc, char* argv[])
{
  // This runs before `QTEST_MAIN_SETUP`, which creates the application object and with it loads
  // the display platform.
  quorel::test::preferDisplay();
  QTEST_MAIN_SETUP()
  QTEST_SET_MAIN_SOURCE_PATH
  TestHighlights logic;
  // Both classes run with the same arguments, and the view tests run even if the logic tests
  // failed. The sum of the failures is the exit code, so a failure in either one makes the
  // program's result non-zero.
  int failures = QTest::qExec(&logic, argc, argv);
  TestHighlightViews views;
  failures += QTest::qExec(&views, argc, argv);
  return failures;
}

#include "tst_highlights.moc"
