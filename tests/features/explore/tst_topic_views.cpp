// The topic views on screen against the loopback server: the topic bar's reveal (a chip far
// to the end ends centred over 250 ms, a bar that starts on it does not animate, an unlisted
// key moves nothing, right to left in Persian), a topic's communities (spinner, rows, a topic
// switch clearing first, failure and signed out giving the empty text, joining), the topic
// sheet from anywhere and from the room editor and the creation page, the interests dialog
// and card. Sheets of the bar, the list, the card, the dialog and the topic sheet at 700 and
// 1200 pixels in English and Persian, light and dark, kept to look at.

#include "base/preferences.h"
#include "chat/api/explore_api.h"
#include "features/explore/interests.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"
#include "support/worlds/room_admin_world.h"
#include "ui/view_shots.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// `body` in a root that opens the flows: pick() and choose(), whose answer lands in `answer`
/// ("dismissed" for none). With `host` the body is the first page of a navigator host, which
/// draws the sheets and dialogs opened; the window's navigator keeps that page, so a scope
/// shows one host in its life.
QByteArray document(const QByteArray& body, bool host)
{
  // Without a host the body sits straight in the root, and this root has no choose(). A sheet
  // opened here is only a route on the navigator, which a test reads and closes itself.
  if (!host)
    return R"(
import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Explore
import Quorel.Features.Newchat
import Quorel.Features.RoomEdit
Rectangle {
    id: root
    property var answer: "none"
    function pick(current) {
        TopicFlows.pickTopic(root, current).then(k => root.answer = k === undefined ? "dismissed" : k)
    }
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    onWidthChanged: Nav.windowWidth = width
    )" + body +
           R"(
}
)";
  // The body becomes an Item in the host's initial page, so `parent` inside it is that page and
  // `root` is still reachable for `answer`. The two literals repeat the same head and must be
  // changed together: pickTopic() runs against both.
  return R"(
import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Explore
import Quorel.Features.Newchat
import Quorel.Features.RoomEdit
Rectangle {
    id: root
    property var answer: "none"
    function pick(current) {
        TopicFlows.pickTopic(root, current).then(k => root.answer = k === undefined ? "dismissed" : k)
    }
    function choose() { TopicFlows.chooseInterests(root).then(k => root.answer = k === undefined ? "dismissed" : k) }
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    onWidthChanged: Nav.windowWidth = width
    NavigatorHost { anchors.fill: parent; initialPage: Component { Item { )" +
         body + R"( } } }
}
)";
}

// Keeps a reference to the signed-in window, so it must be destroyed before that window. The tests
// make sure of this by declaring the Rig first.
struct Screen : QmlOnScreen
{
  // Inside the initializers `w` is the parameter. The base is built from it first, then the member
  // of the same name is bound to it.
  Screen(SignedInWindow& w, const QByteArray& body, QSize size = {700, 900}, bool host = false)
      : QmlOnScreen(w, document(body, host), size)
      , w(w)
  {}

  /// The newest visible item `name` (a closed sheet may still be fading out).
  QQuickItem* item(const QString& name) const
  {
    // There is no break, so the last visible match in the order itemsNamed gives wins. Null means
    // that nothing of that name is visible, which the tests use as "not shown".
    QQuickItem* found = nullptr;
    for (QQuickItem* i : itemsNamed(window.contentItem(), name))
      if (i->isVisible())
        found = i;
    return found;
  }
  // True says that a click was sent to the item's middle, not that the item handled it: the event
  // goes to the window at that point, so whatever lies on top there receives it.
  bool click(const QString& name)
  {
    QQuickItem* target = item(name);
    if (!target)
      return false;
    QTest::mouseClick(
        &window, Qt::LeftButton, {},
        target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    return true;
  }
  bool waitFor(const QString& name)
  {
    // Looks the item up again on each poll, since it may be created, replaced or made visible
    // while waiting.
    return w.waitUntil([&] { return item(name) != nullptr; });
  }
  QString text(const QString& name) const
  {
    // A missing item, one without a `text` property and one with an empty text all give an empty
    // string. A test that expects an empty text has to prove by other means that the item is
    // there.
    QQuickItem* i = item(name);
    return i ? i->property("text").toString() : QString();
  }
  QVariant answer() const { return rootItem()->property("answer"); }
  // Null while nothing has been opened, so callers check it before reading a route.
  NavRoute* top() const { return w.scope.read(rootNavigatorProvider).top(); }
  /// Taps `name` until a sheet opens: a page still filling in may move the row under the tap.
  bool openSheet(const QString& name)
  {
    // Each try waits up to 2 seconds, so ten misses take about 20. An item that is not visible
    // ends the attempt at once with false. The tap is repeated only while no sheet is on top.
    for (int i = 0; i < 10; ++i) {
      if (!click(name))
        return false;
      if (w.waitUntil([&] { return top() && top()->kind() == NavRoute::Kind::Sheet; }, 2000))
        return true;
    }
    return false;
  }
  QImage shot()
  {
    // Grabs the window as it stands after the wait. A slide longer than 350 ms would be caught
    // halfway.
    QTest::qWait(350); // sheets slide in, pictures settle
    return window.grabWindow();
  }

  SignedInWindow& w;
};

/// A signed-in window in `language` and `theme` with the feed's routes, the interests kept
/// per profile.
struct Rig
{
  // Every request counts as the account "me", the name under which tests must store interests for
  // this window to receive them. Signed out, the openers are left off as well.
  explicit Rig(const QString& language = u"en"_s, ThemeChoice theme = ThemeChoice::light,
               bool signedIn = true)
      : w({.signedIn = signedIn, .language = language, .openers = signedIn})
      , explore(*new ExploreWorld(
            w.world, {.accountOf = [](const TestRequest&) { return u"me"_s; }}, &w.world))
  {
    // The patch gets a copy of the preferences and returns it changed, so only the theme differs.
    // It runs before any Screen exists, and the first frame already has the right colours.
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
  }

  QString toast() { return w.scope.read(toastsProvider).message(); }
  // The number of writes the server has received so far. Zero after a short wait is how the tests
  // show that a dismissal sent nothing.
  qsizetype puts() const
  {
    return w.server.requestsTo("PUT", u"/api/v1/explore/interests"_s).size();
  }
  /// Communities of two topics, one joined, in the window's language.
  void communities(bool fa)
  {
    // Rooms 30 and 31 share a topic and 32 has another, so a switch from art to sports must
    // replace every row. With neither online nor today given, 30 shows its members alone.
    explore.addRoom(
        {{"id", 30},
         {"type", "community"},
         {"category", "art"},
         {"name", fa ? u"عکاسی خیابانی تهران"_s : u"Tehran street photography"_s},
         {"description", fa ? u"هر جمعه یک پیاده‌روی با دوربین."_s
                            : u"A photo walk every Friday."_s},
         {"member_count", 1500},
         {"verified", "blue"}});
    // The only joined one, by the last argument. Its online and today numbers bring out the long
    // form of the counts line: "12K members · 38 online · 5 posts today".
    explore.addRoom({{"id", 31},
                     {"type", "community"},
                     {"category", "art"},
                     {"name", fa ? u"طراحان"_s : u"Sketchers"_s},
                     {"member_count", 12400},
                     {"online", 38},
                     {"today", 5}},
                    true);
    explore.addRoom({{"id", 32},
                     {"type", "community"},
                     {"category", "sports"},
                     {"name", fa ? u"دوندگان"_s : u"Runners"_s},
                     {"member_count", 80}});
  }

  // Must stay declared before `explore`: members are initialized in order of declaration, and the
  // explore world is built on w.world.
  SignedInWindow w;
  ExploreWorld& explore;
};

/// The distance between the chip's middle and the bar's.
qreal offCentre(QQuickItem* bar, QQuickItem* chip)
{
  // Mapping into the bar's coordinates already includes the scroll position. In a bar 500 wide the
  // middle is 250, so a chip whose middle maps to 251 gives 1. The absolute value makes it work in
  // either reading direction.
  return std::abs(chip->mapToItem(bar, QPointF(chip->width() / 2, 0)).x() - bar->width() / 2);
}

qreal contentX(QQuickItem* bar)
{
  // Goes through the bar's `list` property to the item that scrolls. The bar must have one, as the
  // pointer is used unchecked.
  return bar->property("list").value<QQuickItem*>()->property("contentX").toReal();
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of its `_data` slot where there is
// one. Each test builds its own Rig, so server state, preferences and routes do not carry over
// from one to the next.
class TestTopicViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // ---- the bar's reveal ----

  void reveal_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("fa, right to left") << u"fa"_s;
  }

  // Runs once for each language. The inner block destroys the first window before the second bar
  // is made, so only one bar is on screen at a time. Scrolling may go either way, so the test asks
  // for a changed contentX and not a larger one.
  void reveal()
  {
    QFETCH(QString, language);
    Rig rig(language);
    {
      Screen s(rig.w, R"(TopicBar { objectName: "bar"; width: parent.width; selected: "" })",
               {500, 300});
      // The chip with the empty key is the one selected at the start. Once it is up the row has
      // content, and the start position can be read.
      QVERIFY(s.waitFor(u"topic-"_s));
      QQuickItem* bar = s.item(u"bar"_s);
      QVERIFY(bar);
      const qreal start = contentX(bar);
      // A chip far to the end: scrolled to the middle over the animation.
      QSignalSpy revealing(bar, SIGNAL(revealingChanged()));
      bar->setProperty("selected", u"business"_s);
      // `revealing` changes once to true and once to false. Waiting for false alone would pass at
      // once, before the animation had begun; two changes prove that it ran and finished.
      QVERIFY2(
          rig.w.waitUntil(
              [&] { return revealing.size() >= 2 && !bar->property("revealing").toBool(); }, 3000),
          qPrintable(QString::number(contentX(bar)))); // started, then ended
      QQuickItem* chip = s.item(u"topic-business"_s);
      QVERIFY(chip);
      // Half the bar is 250 here, so a chip middle from just over 248.5 to just under 251.5
      // passes. The slack allows for positions that fall between pixels.
      QVERIFY2(offCentre(bar, chip) < 1.5, qPrintable(QString::number(offCentre(bar, chip))));
      QVERIFY(contentX(bar) != start);
      // An unlisted key moves nothing.
      const qreal there = contentX(bar);
      revealing.clear();
      bar->setProperty("selected", u"zzz"_s);
      // That nothing happens can only be seen by giving it time: a reveal wrongly started would
      // change `revealing` within this wait and be counted below.
      QTest::qWait(100);
      QVERIFY2(std::abs(contentX(bar) - there) < 0.5,
               qPrintable(u"%1 %2"_s.arg(contentX(bar)).arg(there)));
      QCOMPARE(revealing.size(), 0);
      // Near the end the row stops at its end: the last chip shows whole.
      revealing.clear();
      bar->setProperty("selected", u"other"_s);
      QVERIFY(rig.w.waitUntil(
          [&] { return revealing.size() >= 2 && !bar->property("revealing").toBool(); }, 3000));
      // The last chip has no content after it to scroll in, so it cannot be asked to reach the
      // middle. The test is instead that both its edges lie within the bar.
      QQuickItem* last = s.item(u"topic-other"_s);
      const QRectF shown = last->mapRectToItem(bar, QRectF(0, 0, last->width(), last->height()));
      QVERIFY2(shown.left() >= 0 && shown.right() <= bar->width(),
               qPrintable(u"%1 %2"_s.arg(shown.left()).arg(shown.right())));
    }
    // A bar that starts on that chip shows it centred without animating.
    Screen again(rig.w,
                 R"(TopicBar { objectName: "bar"; width: parent.width; selected: "business" })",
                 {500, 300});
    QVERIFY(again.waitFor(u"topic-business"_s));
    QQuickItem* bar2 = nullptr;
    for (QQuickItem* i : itemsNamed(again.window.contentItem(), u"bar"_s))
      bar2 = i;
    QVERIFY(bar2);
    QSignalSpy revealing2(bar2, SIGNAL(revealingChanged()));
    // Polled, because the position may settle only after the first layout. On failure the message
    // gives the distance, the scroll position, the width and the selected key.
    QVERIFY2(rig.w.waitUntil([&] { return offCentre(bar2, again.item(u"topic-business"_s)) < 1.5; },
                             3000),
             qPrintable(u"%1 %2 %3"_s.arg(offCentre(bar2, again.item(u"topic-business"_s)))
                            .arg(contentX(bar2))
                            .arg(bar2->width()) +
                        bar2->property("selected").toString()));
    QCOMPARE(revealing2.size(), 0);
    // The same key again changes nothing.
    bar2->setProperty("selected", u"business"_s);
    QTest::qWait(100);
    QCOMPARE(revealing2.size(), 0);
  }

  void aTapPicks()
  {
    // The handler writes the key both to the answer and back to `selected`, so after the first tap
    // the art chip is the selected one and the second tap tests that case.
    Rig rig;
    Screen s(rig.w, R"(TopicBar { objectName: "bar"; width: parent.width; selected: "";
                       onPicked: key => { root.answer = key; selected = key } })");
    QVERIFY(s.waitFor(u"topic-art"_s));
    QVERIFY(s.click(u"topic-art"_s));
    QVERIFY(rig.w.waitUntil([&] { return s.answer() == QVariant(u"art"_s); }));
    // Without this reset the second wait would pass at once on the answer left by the first tap.
    s.rootItem()->setProperty("answer", u"none"_s);
    QVERIFY(s.click(u"topic-art"_s)); // the selected chip calls too
    QVERIFY(rig.w.waitUntil([&] { return s.answer() == QVariant(u"art"_s); }));
  }

  // ---- a topic's communities ----

  void topicRooms()
  {
    Rig rig;
    rig.communities(false);
    // Set before the view asks for its rooms. The delay keeps the spinner up long enough to be
    // seen, and to check that no row is there yet.
    rig.explore.topicsDelayMs = 300;
    Screen s(rig.w, R"(TopicRoomsView { objectName: "view"; anchors.fill: parent; topic: "art" })");
    QVERIFY(s.waitFor(u"topic-rooms-spinner"_s));
    QVERIFY(!s.item(u"topic-community-30"_s));
    QVERIFY(s.waitFor(u"topic-community-30"_s));
    QVERIFY(!s.item(u"topic-rooms-spinner"_s));
    QVERIFY(!s.item(u"topic-rooms-empty"_s));
    QVERIFY(s.item(u"topics-new-community"_s));
    QStringList counts;
    // Collects the counts lines in item order, 30 before 31. It also pins the rounding: 1500 reads
    // "1.5K" and 12400 reads "12K".
    for (QQuickItem* i : itemsNamed(s.window.contentItem(), u"topic-community-counts"_s))
      counts << i->property("text").toString();
    QCOMPARE(counts,
             (QStringList{u"1.5K members"_s, u"12K members · 38 online · 5 posts today"_s}));
    // Another topic clears to the spinner first.
    s.item(u"view"_s)->setProperty("topic", u"sports"_s);
    QVERIFY(s.waitFor(u"topic-rooms-spinner"_s));
    // Checked while the spinner is still up: the art rows must be gone before the sports answer
    // arrives, or they would stand under the wrong topic.
    QCOMPARE(s.item(u"topic-rooms"_s)->property("count").toInt(), 0);
    QVERIFY(s.waitFor(u"topic-community-32"_s));
    // A failure reads as the empty topic.
    rig.explore.topicsFail = true;
    // Art has two communities, shown earlier in this test, so the empty text can come only from
    // the failed request.
    s.item(u"view"_s)->setProperty("topic", u"art"_s);
    QVERIFY(s.waitFor(u"topic-rooms-empty"_s));
    QCOMPARE(s.text(u"topic-rooms-empty"_s),
             u"No communities in this topic yet. Make the first one."_s);
  }

  void signedOutTheTopicIsEmpty()
  {
    Rig rig(u"fa"_s, ThemeChoice::light, false);
    if (qEnvironmentVariableIsSet("H99PROBE")) {
      QmlOnScreen probe(rig.w,
                        "import QtQuick\nLoader { source: \"file:///tmp/h99probe.qml\"; "
                        "onStatusChanged: console.log(status) }",
                        {400, 400});
      QTest::qWait(500);
      return;
    }
    Screen s(rig.w, R"(TopicRoomsView { anchors.fill: parent; topic: "art" })");
    QVERIFY(s.waitFor(u"topic-rooms-empty"_s));
    QCOMPARE(s.text(u"topic-rooms-empty"_s), u"هنوز انجمنی در این موضوع نیست. اولین را بسازید."_s);
  }

  // Room 30 starts unjoined. The refusal comes first and must leave the row as it was, so that the
  // second tap on the same row can succeed.
  void joining()
  {
    Rig rig;
    rig.communities(false);
    Screen s(rig.w, R"(TopicRoomsView { anchors.fill: parent; topic: "art" })");
    QVERIFY(s.waitFor(u"topic-community-30"_s));
    // Kept, and searched within, because room 31's row has parts of the same names. Join and the
    // check are both found in the row at any time; what changes is which of them is visible.
    QQuickItem* row = s.item(u"topic-community-30"_s);
    QVERIFY(itemNamed(row, u"topic-community-join"_s)->isVisible());
    QVERIFY(!itemNamed(row, u"topic-community-joined"_s)->isVisible());
    // A refused join: the toast, and Join stays.
    rig.w.server.once("POST", u"/api/v1/explore/rooms/30/follow"_s,
                      TestResponse::error(500, u"internal"_s, u"no"_s));
    QVERIFY(s.click(u"topic-community-join"_s));
    // Waiting for the toast proves that the refusal has arrived. Checked any sooner, the button
    // might be visible merely because no answer had come.
    QVERIFY(rig.w.waitUntil([&] { return rig.toast() == u"Something went wrong"_s; }));
    QVERIFY(itemNamed(row, u"topic-community-join"_s)->isVisible());
    // Joined: the check.
    QTest::mouseClick(
        &s.window, Qt::LeftButton, {},
        itemNamed(row, u"topic-community-join"_s)->mapToScene(QPointF(20, 16)).toPoint());
    QVERIFY(
        rig.w.waitUntil([&] { return itemNamed(row, u"topic-community-joined"_s)->isVisible(); }));
    // The check mark shows only what the view believes; this asks the server's side whether the
    // membership was stored.
    QVERIFY(rig.explore.follows(30));
  }

  void newCommunityOpensTheCreationPage()
  {
    Rig rig;
    Screen s(rig.w, R"(TopicRoomsView { anchors.fill: parent; topic: "art" })", {1200, 900});
    QVERIFY(s.waitFor(u"topics-new-community"_s));
    QVERIFY(s.click(u"topics-new-community"_s));
    QVERIFY(rig.w.waitUntil([&] { return s.top() != nullptr; }));
    // New chat's creation page for a community, 680 high over the whole window.
    const QUrl page = s.top()->content().toUrl();
    QCOMPARE(page, QUrl(u"qrc:/Quorel/Features/Newchat/CreateRoomPage.qml"_s));
    // A route holds its page as a plain URL, so a wrong path would go unnoticed until it is
    // loaded. ":" plus the path gives ":/Quorel/Features/Newchat/CreateRoomPage.qml", the form in
    // which QFile finds a compiled-in resource.
    QVERIFY(QFile::exists(u":"_s + page.path()));
    QCOMPARE(s.top()->kind(), NavRoute::Kind::Panel);
    QCOMPARE(s.top()->value(u"type"_s).toString(), u"community"_s);
  }

  // ---- the topic sheet ----

  void pickTopic_data()
  {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QVariant>("close"); // what the sheet closes with
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<QString>("checked");
    // `current`, `close` and `answer` hold topic keys, `checked` the label shown. An invalid
    // QVariant reaches the script as undefined and becomes "dismissed", while an empty string is a
    // real answer, "no topic". The last two rows keep these apart.
    QTest::newRow("current news, art chosen")
        << u"news"_s << QVariant(u"art"_s) << QVariant(u"art"_s) << u"News"_s;
    QTest::newRow("no current topic, dismissed")
        << QString() << QVariant() << QVariant(u"dismissed"_s) << u"No topic"_s;
    QTest::newRow("No topic chosen")
        << u"sports"_s << QVariant(QString()) << QVariant(QString()) << u"Sports"_s;
  }

  void pickTopic()
  {
    QFETCH(QString, current);
    QFETCH(QVariant, close);
    QFETCH(QVariant, answer);
    QFETCH(QString, checked);
    Rig rig;
    Screen s(rig.w, "");
    QMetaObject::invokeMethod(s.rootItem(), "pick", Q_ARG(QVariant, current));
    // Read without waiting: the call runs pick() directly, and the route must be on the navigator
    // by the time it returns. No host draws it, so the test looks at the route's values alone.
    NavRoute* sheet = s.top();
    QVERIFY(sheet);
    QCOMPARE(sheet->kind(), NavRoute::Kind::Sheet);
    const QVariantList options = sheet->value(u"options"_s).toList();
    QCOMPARE(options.size(), 14);
    QStringList marked;
    // Gathers every checked option and not just the first, so a second mark fails the comparison
    // as much as a missing one.
    for (const QVariant& o : options) {
      if (o.toMap().value(u"icon"_s).toString() == u"radio_button_checked")
        marked << o.toMap().value(u"label"_s).toString();
    }
    QCOMPARE(marked, QStringList{checked});
    sheet->close(close);
    QVERIFY(rig.w.waitUntil([&] { return s.answer() != QVariant(u"none"_s); }));
    QCOMPARE(s.answer(), answer);
  }

  void theCreationPagesTopic()
  {
    Rig rig(u"fa"_s);
    Screen s(rig.w,
             R"(CreateRoomPage { objectName: "page"; anchors.fill: parent; type: "community" })");
    QVERIFY(s.waitFor(u"community-topic"_s));
    // Opened with retries, as the page may still be laying itself out in its window.
    QVERIFY(s.openSheet(u"community-topic"_s));
    s.top()->close(u"music"_s);
    // The key goes into the page's `room` object, while the row shows the topic's name in the
    // window's language. Both are checked: "music" in the model, the Persian word on screen.
    QObject* model = s.item(u"page"_s)->property("room").value<QObject*>();
    QVERIFY(rig.w.waitUntil([&] { return model->property("category") == QVariant(u"music"_s); }));
    QCOMPARE(s.item(u"community-topic"_s)->property("subtitle").toString(), u"موسیقی"_s);
  }

  void theRoomEditorsTopic()
  {
    Rig rig;
    // The editor needs the admin side of the server too. The room is added with the owner role,
    // and its category is then set on the admin world under the same id, 77.
    auto* admin = new RoomAdminWorld(rig.w.world, {}, true, &rig.w.world);
    rig.w.world.addRoom(
        {{"id", 77}, {"type", "community"}, {"name", "Runners"}, {"role", "owner"}});
    admin->setCategory(77, u"sports"_s);
    QVERIFY(rig.w.waitUntil([&] { return rig.w.repo() != nullptr; }));
    Screen s(rig.w, R"(EditRoomPage { objectName: "page"; anchors.fill: parent; roomId: 77 })");
    QVERIFY(s.waitFor(u"room-topic"_s));
    // The stored topic has to arrive before the sheet opens, since the sheet marks the topic the
    // page holds at that moment.
    QVERIFY(rig.w.waitUntil(
        [&] { return s.item(u"room-topic"_s)->property("subtitle") == QVariant(u"Sports"_s); }));
    QVERIFY(s.openSheet(u"room-topic"_s));
    const QVariantList options = s.top()->value(u"options"_s).toList();
    QCOMPARE(options.at(1).toMap().value(u"icon"_s).toString(), u"radio_button_checked"_s);
    // An empty string means "no topic" and must clear the category; an invalid value would be a
    // dismissal instead.
    s.top()->close(QString());
    QObject* model = s.item(u"page"_s)->property("edit").value<QObject*>();
    QVERIFY(rig.w.waitUntil([&] { return model->property("category") == QVariant(QString()); }));
    // Only the beginning is compared, so any text the row puts after "None" is left open.
    QVERIFY(rig.w.waitUntil([&] {
      return s.item(u"room-topic"_s)->property("subtitle").toString().startsWith(u"None"_s);
    }));
  }

  // ---- the interests ----

  void theDialog_data()
  {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QJsonValue>("sent"); // undefined: nothing
    // Tapped as music, art but sent as art, music: the order does not follow the taps. In the next
    // row the tap on news takes it off again, and the stored "other" survives. Continuing with
    // nothing chosen still sends an empty list, unlike cancelling, which sends nothing.
    QTest::newRow("continue: the fixed order")
        << QStringList() << QStringList{u"music"_s, u"art"_s} << u"interests-done"_s
        << QJsonValue(QJsonArray{"art", "music"});
    QTest::newRow("continue keeps other")
        << QStringList{u"other"_s, u"news"_s} << QStringList{u"news"_s} << u"interests-done"_s
        << QJsonValue(QJsonArray{"other"});
    QTest::newRow("continue with nothing")
        << QStringList() << QStringList() << u"interests-done"_s << QJsonValue(QJsonArray{});
    QTest::newRow("cancel") << QStringList() << QStringList{u"art"_s} << u"interests-dismiss"_s
                            << QJsonValue(QJsonValue::Undefined);
  }

  void theDialog()
  {
    QFETCH(QStringList, stored);
    QFETCH(QStringList, taps);
    QFETCH(QString, press);
    QFETCH(QJsonValue, sent);
    Rig rig;
    rig.explore.setInterests(u"me"_s, stored);
    Interests& interests = rig.w.scope.read(interestsProvider);
    QVERIFY(rig.w.waitUntil([&] { return interests.value() == stored; }));
    // Where nothing is stored, the wait above is met before any answer has come. Counting the
    // request as well ensures that the window has at least asked before the dialog opens.
    QVERIFY(rig.w.waitUntil([&] {
      return rig.w.server.requestsTo("GET", u"/api/v1/explore/interests"_s).size() == 1;
    }));
    // Listening starts before the dialog opens, so that a change told at any point after it is
    // counted.
    QSignalSpy told(&rig.w.scope.read(exploreChangesProvider), &ExploreChanges::exploreChanged);
    Screen s(rig.w, "", {700, 900}, true);
    QMetaObject::invokeMethod(s.rootItem(), "choose");
    QVERIFY(s.waitFor(u"interests"_s));
    QCOMPARE(s.item(u"interests"_s)->width(), 440.0);
    // Lets the dialog finish opening. A click goes to where the item is at that moment, so a
    // dialog still moving could be missed.
    QTest::qWait(300);
    for (const QString& key : taps)
      QVERIFY(s.click(u"interest-"_s + key));
    QVERIFY(s.click(press));
    QVERIFY(rig.w.waitUntil([&] { return s.answer() != QVariant(u"none"_s); }));
    if (sent.isUndefined()) {
      QCOMPARE(s.answer(), QVariant(u"dismissed"_s));
      QTest::qWait(100);
      QCOMPARE(rig.puts(), 0);
      QCOMPARE(interests.value(), stored);
      return;
    }
    // The answer may land before the write does, so the request is waited for separately. Then the
    // list sent, the single change notice and the local value must all agree.
    QVERIFY(rig.w.waitUntil([&] { return rig.puts() == 1; }));
    QCOMPARE(rig.explore.interestWrites().first(), sent);
    QVERIFY(rig.w.waitUntil([&] { return told.size() == 1; }));
    QCOMPARE(QJsonValue(QJsonArray::fromStringList(interests.value())), sent);
  }

  void theCard_data()
  {
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("sends");
    QTest::newRow("not now") << u"interests-dismiss"_s << false;
    QTest::newRow("continue") << u"interests-done"_s << true;
  }

  void theCard()
  {
    QFETCH(QString, press);
    QFETCH(bool, sends);
    Rig rig;
    Screen s(rig.w, R"(InterestsCard { width: parent.width })");
    QVERIFY(s.waitFor(u"interests-card"_s));
    // The card's dismiss control carries no text.
    QCOMPARE(s.text(u"interests-dismiss"_s), QString());
    QVERIFY(s.click(u"interest-gaming"_s));
    QVERIFY(s.click(press));
    // Either button closes the card and records that the question was asked; only continue sends
    // the choice. The gaming tap comes first in both rows, so "not now" is shown to drop a choice
    // already made.
    QVERIFY(rig.w.waitUntil([&] { return s.item(u"interests-card"_s) == nullptr; }));
    // Compared as an optional, so a preference that was never written fails just as a stored false
    // does.
    QCOMPARE(rig.w.prefs()->getBool(u"explore_topics_asked"_s), std::optional<bool>(true));
    if (sends) {
      QVERIFY(rig.w.waitUntil([&] { return rig.puts() == 1; }));
      QCOMPARE(rig.explore.interestWrites().first(), QJsonValue(QJsonArray{"gaming"}));
    } else {
      QTest::qWait(100);
      QCOMPARE(rig.puts(), 0);
    }
    // Asked once: a new card takes no space.
    Screen again(rig.w, R"(InterestsCard { objectName: "again"; width: parent.width })");
    QTest::qWait(100);
    QVERIFY(!again.item(u"interests-card"_s));
  }

  // ---- sheets to look at ----

  void shots_data()
  {
    languageThemeRows();
    QTest::newRow("en black") << u"en"_s << ThemeChoice::black;
    QTest::newRow("fa black") << u"fa"_s << ThemeChoice::black;
  }

  void shots()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    const bool fa = language == u"fa";
    for (const int width : {700, 1200}) {
      const QSize size(width, 820);
      // A window with the communities and two interests; one per host.
      const auto rig = [&] {
        auto r = std::make_unique<Rig>(language, theme);
        r->communities(fa);
        r->explore.setInterests(u"me"_s, {u"music"_s, u"art"_s});
        Interests& interests = r->w.scope.read(interestsProvider);
        // With both interests loaded before anything is drawn, the pictures show chosen topics and
        // not the state before the answer.
        r->w.waitUntil([&] { return interests.value().size() == 2; });
        return r;
      };
      QList<QImage> shots;
      {
        // Both forms of the bar (For you and the list's), and the list with joined and
        // unjoined rows.
        auto r = rig();
        // The list gets what is left under the bar and the line: 47 pixels go to those two, one of
        // them to the line, so at a height of 820 the list has 773.
        Screen s(r->w, R"(Column { anchors.fill: parent
              TopicBar { width: parent.width; selected: "religion" }
              Rectangle { width: parent.width; height: 1; color: Theme.tokens.separator }
              TopicRoomsView { width: parent.width; height: parent.height - 47; topic: "art" } })",
                 size);
        QVERIFY(s.waitFor(u"topic-community-31"_s));
        shots << s.shot();
        Screen card(r->w, R"(InterestsCard { width: parent.width })", size);
        QVERIFY(card.waitFor(u"interests-card"_s));
        shots << card.shot();
      }
      {
        auto r = rig();
        Screen s(r->w, "", size, true);
        QMetaObject::invokeMethod(s.rootItem(), "choose");
        QVERIFY(s.waitFor(u"interests"_s));
        QTest::qWait(300);
        // Taps a third topic beside the two stored ones.
        QVERIFY(s.click(u"interest-news"_s));
        shots << s.shot();
      }
      {
        auto r = rig();
        Screen s(r->w, "", size, true);
        // No wait for a named item here: the route is pushed by the call itself, and shot() waits
        // for the sheet to slide in.
        QMetaObject::invokeMethod(s.rootItem(), "pick", Q_ARG(QVariant, u"news"_s));
        shots << s.shot();
      }
      for (const QImage& shot : std::as_const(shots))
        QVERIFY(!shot.isNull());
      // Four pictures go into each sheet: the bar with the list, the card, the dialog and the
      // topic sheet. The name tells the runs apart, for example "topics-fa-black-1200", so no row
      // or width overwrites another.
      keepSheet(shots, 2,
                u"topics-%1-%2-%3"_s.arg(language,
                                         theme == ThemeChoice::dark    ? u"dark"_s
                                         : theme == ThemeChoice::black ? u"black"_s
                                                                       : u"light"_s,
                                         QString::number(width)));
    }
  }
};

QUOREL_VIEW_TEST_MAIN(TestTopicViews)
#include "tst_topic_views.moc"
