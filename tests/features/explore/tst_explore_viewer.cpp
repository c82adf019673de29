// The full-screen explore viewer: its pager's spring and page rule, keys, wheel steps, the pull
// to close, the chrome, the seen reports, the page callback, the pictures fetched ahead and the
// next page near the end (on the window's FakeClock); the short-video page over the loopback
// feed server; what an explore post page shows and does.

#include "await.h"
#include "base/clock.h"
#include "chat/api/explore_api.h"
#include "chat/api/post_records.h"
#include "features/explore/explore_feed.h"
#include "features/explore/explore_pager.h"
#include "features/explore/explore_tiles.h"
#include "features/explore/qml/explore_grid_model.h"
#include "features/explore/qml/explore_post_page_model.h"
#include "features/explore/qml/explore_viewer_model.h"
#include "features/explore/qml/reel_route_model.h"
#include "features/feed/show_comments.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "media/images/image_loader.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"
#include "test_server.h"
#include "ui/view_shots.h"

#include <QBuffer>
#include <QJsonArray>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

constexpr qint64 kLeila = 12; // a personal channel
constexpr qint64 kPhoto = 30; // a community
// ViewerWorld adds this room but puts none of its filler posts in it, so a test that posts here
// knows the post as its own. Some tests spell the id out in paths, such as
// /api/v1/explore/posts/20/5, and break if it changes.
constexpr qint64 kNews = 20;  // a public channel

// Pages of the feed are asked with POST. ViewerWorld::asked counts GET requests, so a test that
// counts pages goes to the server's list itself.
const QString kForYou = u"/api/v1/explore/for-you"_s;

// The fields of a message whose sole attachment is `attachment`. `more` is copied first, so an
// "attachments" key in it would be replaced.
QJsonObject withAttachment(const QJsonObject& attachment, const QJsonObject& more = {})
{
  QJsonObject out = more;
  out.insert("attachments", QJsonArray{attachment});
  return out;
}

// The number keeps ids and addresses apart: picture(3) has id 103 and /media/p3.png,
// videoAttachment(3) has id 203 and /media/v3.mp4. Tests that count requests per picture need the
// addresses to differ.
QJsonObject picture(int n)
{
  return withAttachment(
      {{"id", 100 + n}, {"mime", "image/png"}, {"url", u"/media/p%1.png"_s.arg(n)}});
}

// Kept apart from video() so that a test can join it with message fields such as an author. It has
// a preview but no "cover" mark, and whatAPageShows expects an empty poster for such a video.
QJsonObject videoAttachment(int n)
{
  return {{"id", 200 + n},
          {"mime", "video/mp4"},
          {"url", u"/media/v%1.mp4"_s.arg(n)},
          {"preview", "prev"}};
}

QJsonObject video(int n)
{
  return withAttachment(videoAttachment(n));
}

/// A window with a feed of `count` short videos (or pictures) in rooms 12 and 30, `pageSize`
/// to a page.
struct ViewerWorld
{
  // Fills the world but reads no provider, so a test can still add posts or switch server features
  // before loaded() starts the feed.
  explicit ViewerWorld(int count, int pageSize = 15, bool pictures = false,
                       const QString& language = u"en"_s)
      : w(SignedInWindow::Options{.language = language, .openers = true})
      , feed(w.world, {.explorePageSize = pageSize})
  {
    feed.addRoom({{"id", kLeila}, {"type", "channel"}, {"name", "Leila"}, {"personal_of", 46}});
    feed.addRoom({{"id", kPhoto}, {"type", "community"}, {"name", "Photo"}});
    feed.addRoom({{"id", kNews}, {"type", "channel"}, {"name", "News"}});
    // Posts alternate between the two rooms: with a count of 5, posts 0, 2 and 4 go to Leila and 1
    // and 3 to Photo. Nothing goes to News.
    for (int i = 0; i < count; ++i)
      feed.addPost(i % 2 ? kPhoto : kLeila, pictures ? picture(i) : video(i));
    // By default no media can be had. A test that needs real pictures registers the same pattern
    // again, after this constructor has run.
    w.server.route("GET", u"/media/<name>"_s,
                   [](const TestRequest&) { return TestResponse::text(404, QString()); });
  }

  /// The window's feed once its first page is in.
  ExploreNotifier& loaded()
  {
    // Reading the provider is what brings the feed up. The wait also asks for `loading` to be
    // over, so that a request a test counts later is not the tail of the first page. It needs at
    // least one post that this feed serves; with none the condition cannot come true.
    ExploreNotifier& notifier = w.scope.read(exploreProvider);
    w.waitUntil([&] { return !notifier.state().posts.isEmpty() && !notifier.state().loading; });
    return notifier;
  }

  /// A viewer over the window's feed, laid out at `page` and settled there (as its view does
  /// after the first frame).
  std::unique_ptr<ExploreViewerModel> viewer(int page = 0)
  {
    // The steps follow the order of a real opening: the start page is set before attach, then the
    // position, then the pager counts as attached, and last the page settles. That last call
    // already has effects: page 0 lands in the seen report and the wait for the page callback
    // begins, and tests count on both.
    loaded();
    auto vm = std::make_unique<ExploreViewerModel>();
    vm->setIndex(page);
    vm->attach(w.scope);
    vm->setPosition(page);
    vm->setAttached(true);
    vm->settled(page);
    // The view follows each step at once.
    ExploreViewerModel* raw = vm.get();
    // Plays the part of the view: without it stepTo would be sent but current() would stay where
    // it was. The raw pointer is also the context object, so the connection ends with the model
    // and does not keep it alive. Being connected here, it runs before a spy that a test adds
    // later.
    QObject::connect(raw, &ExploreViewerModel::stepTo, raw, [raw](int to) {
      raw->setPosition(to);
      raw->settled(to);
    });
    return vm;
  }

  // How many GET requests for `path` have reached the server so far.
  int asked(const QString& path) const { return int(w.server.requestsTo("GET", path).size()); }

  // `feed` is built from `w.world`, so the window has to be declared first. Destruction runs the
  // other way round, and the feed goes while the window still stands.
  SignedInWindow w;
  ExploreWorld feed;
};

QSharedPointer<Post> rowPost(qint64 room, qint64 seq, const QJsonObject& message,
                             const QJsonObject& row = {})
{
  // Builds a post from JSON without a server. `message` is merged into the message itself (body,
  // attachments, author) and `row` into the object around it (likes, comments, reply_to). Both are
  // merged last, so a key given twice takes the caller's value: a "seq" in `message` beats the
  // parameter.
  QJsonObject m{{"seq", seq}};
  for (auto it = message.begin(); it != message.end(); ++it)
    m.insert(it.key(), it.value());
  QJsonObject json{{"room_id", room}, {"room_type", "channel"}, {"message", m}};
  for (auto it = row.begin(); it != row.end(); ++it)
    json.insert(it.key(), it.value());
  return Post::fromJson(json, QDateTime::currentDateTimeUtc());
}

// The keys in the order the page lists its pills, so a comparison checks the order as well as the
// presence.
QStringList pillKeys(const ExplorePostPageModel& page)
{
  QStringList out;
  for (const QVariant& pill : page.pills())
    out << pill.toMap().value(u"key"_s).toString();
  return out;
}

/// A picture of `w` × `h` in `colour`, as PNG.
QByteArray viewerPng(const QColor& colour, int w, int h)
{
  // A plain ground with a white ring. At 600 × 800 the ring's box starts at (150, 266) and
  // measures 300 × 300, so a picture drawn out of proportion shows as an oval.
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  QPainter painter(&image);
  painter.setPen(Qt::white);
  painter.drawEllipse(QRect(w / 4, h / 3, w / 2, w / 2));
  // Ended by hand so that no painting is open on the image when it is saved.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

/// The classic feed (every kind of post) with pictures served under /media/<name>: a picture
/// with a long caption in a community, a text with a file, a text alone.
void fillViewerFeed(ViewerWorld& v, bool fa)
{
  // The session's info is copied, changed and handed back through updateInfo, since changing the
  // copy alone has no effect. Callers do this before the feed is first read, so its first page is
  // already the classic one.
  SessionNotifier& session = v.w.scope.read(sessionProvider);
  ServerInfo info = session.session()->info;
  info.features.insert(u"explore_classic"_s, true);
  session.updateInfo(info);
  v.w.server.route("GET", u"/media/<name>"_s, [](const TestRequest& r) {
    // The hue comes from the name, so a picture keeps its colour between requests in a run. The
    // remainder is taken on the unsigned hash before the cast, which keeps it within 0 to 359, the
    // hues fromHsv accepts.
    const QColor colour = QColor::fromHsv(int(qHash(r.params.value(u"name"_s)) % 360), 120, 170);
    TestResponse response = TestResponse::text(200, QString(), "image/png");
    // The response is made as an empty text to get the status and type, then its body is set to
    // the raw bytes; PNG data would not survive a trip through a QString.
    response.body = viewerPng(colour, 600, 800);
    return response;
  });
  // The caption is long enough to need shortening or wrapping, the 1500 likes call for a shortened
  // number, and the like is already given, so the shot also shows that state.
  v.feed.addPost(
      kPhoto,
      withAttachment(
          {{"id", 1}, {"mime", "image/png"}, {"url", "/media/a.png"}},
          {{"author_name", fa ? u"رضا"_s : u"Reza"_s},
           {"body",
            fa ? u"غروب کنار دریا، با نوری که آرام آرام روی آب پخش می‌شد و رنگ‌ها را یکی یکی عوض می‌کرد تا شب برسد"_s
               : u"Sunset by the sea, the light spreading slowly "
                 u"over the water and turning every colour in "
                 u"turn until the night came"_s}}),
      {{"likes", 1500}, {"comments", 12}, {"liked", true}});
  // A PDF is no cover, so this post is shown as a text page with the file listed below it, at the
  // smaller body size that whatAPageShows pins.
  v.feed.addPost(kNews,
                 withAttachment({{"id", 2},
                                 {"mime", "application/pdf"},
                                 {"url", "/media/report.pdf"},
                                 {"name", "report.pdf"},
                                 {"size", 120400}},
                                {{"body", fa ? u"گزارش این هفته پیوست است."_s
                                             : u"This week's report is attached."_s}}),
                 {{"reposts", 3}});
  // Bold marks in the body and no attachment: a text page at the larger size. The order of the
  // three posts matters to shots(), which opens tiles 0, 1 and 2 as picture, file and plain text.
  v.feed.addPost(kLeila, {{"body", fa ? u"**سلام** به همه، امروز روز خوبی است"_s
                                      : u"**Hello** all, today is a good day"_s}});
}

/// A window whose navigator host shows the explore viewer once a grid tile opens it.
const QByteArray kViewerHost = R"(
import QtQuick
import Quorel.Ui
import Quorel.Kit
Rectangle {
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    NavigatorHost {
        anchors.fill: parent
        initialPage: Component { Rectangle { color: Theme.tokens.background } }
    }
}
)";

} // namespace

// QtTest runs the private slots as tests in the order they stand, and a slot ending in _data fills
// the table for the one it is named after. Tests that need a window build a fresh one, so they do
// not lean on each other. Most timing runs on the window's FakeClock, which moves when a test
// advances it; replies of the loopback server and animations on screen take real time, hence QTRY_
// and waitUntil.
class TestExploreViewer : public QObject
{
  Q_OBJECT

private slots:
  // QtTest calls this once before the first test, and so before a test makes its first window.
  void initTestCase() { useOpenGlWhenAvailable(); }

  // ---- the pager's physics ----

  void theSpringSettlesWithoutOvershoot_data()
  {
    // Positions are pager offsets with a page 800 high. The sign of the velocity is a direction:
    // -3000 from 1600 heads for 800, the case in which running past the target is most likely.
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("velocity");
    QTest::newRow("a page on, at rest") << 0.0 << 800.0 << 0.0;
    QTest::newRow("a page back, flung") << 1600.0 << 800.0 << -3000.0;
    QTest::newRow("a short drag back") << 820.0 << 800.0 << 0.0;
  }

  // Samples the curve every 4 ms over a full second. The loop goes on after done() first answers
  // true, so a later swing past the target is caught too.
  void theSpringSettlesWithoutOvershoot()
  {
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, velocity);
    QCOMPARE(ExploreSpring::damping(), 28.844410203711913);
    const ExploreSpring spring{from, to, velocity};
    QCOMPARE(spring.at(0), from);
    // Turns both directions into one test. Going from 0 to 800 the side is -1: at 790 the product
    // is 10 and passes, at 801 it is -1 and fails. Going from 1600 the side is 1 and the distance
    // has to stay at or above zero. The small allowance is for rounding.
    const double side = from < to ? -1 : 1;
    int doneAt = -1;
    for (int ms = 0; ms <= 1000; ms += 4) {
      // Never past the target.
      QVERIFY2((spring.at(ms) - to) * side >= -1e-6, qPrintable(QString::number(ms)));
      // Keeps the first time at which the spring calls itself done.
      if (doneAt < 0 && spring.done(ms))
        doneAt = ms;
    }
    // Fails in two cases: the spring was done at time 0, before it moved, or never within the
    // second, which leaves -1.
    QVERIFY(doneAt > 0);
    QVERIFY2(doneAt < 400, qPrintable(QString::number(doneAt)));
    QVERIFY(std::abs(spring.at(1000) - to) < 0.01);
  }

  void thePageAReleaseSettlesOn_data()
  {
    // Positions are counted in pages: 2.3 is page 2 with 30 % of the next one showing. The two
    // flick rows go against the nearest page: 2.1 would round to 2 but goes on to 3, and 2.9 would
    // round to 3 but goes back to 2. The last rows leave the range 0 to 4 on either side.
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<int>("page");
    QTest::newRow("nearest, back") << 2.3 << 0.0 << 2;
    QTest::newRow("nearest, on") << 2.6 << 0.0 << 3;
    QTest::newRow("a flick on") << 2.1 << 2.0 << 3;
    QTest::newRow("a flick back") << 2.9 << -2.0 << 2;
    QTest::newRow("clamped at the start") << -0.2 << -3.0 << 0;
    QTest::newRow("clamped at the end") << 4.2 << 3.0 << 4;
  }

  void thePageAReleaseSettlesOn()
  {
    QFETCH(double, position);
    QFETCH(double, velocity);
    QFETCH(int, page);
    QCOMPARE(explorePageTarget(position, velocity, 5), page);
    // With no pages the last index would be -1; the answer still has to be 0.
    QCOMPARE(explorePageTarget(position, velocity, 0), 0);
  }

  // ---- the viewer ----

  void keys_data()
  {
    // A `to` of -1 stands for no step. The test starts on page 2, so the keys lead to 3 or 1 and
    // neither end is reached.
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Down") << int(Qt::Key_Down) << true << 3 << false;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << true << 3 << false;
    QTest::newRow("Up") << int(Qt::Key_Up) << true << 1 << false;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << true << 1 << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << true << -1 << true;
    QTest::newRow("Space is passed on") << int(Qt::Key_Space) << false << -1 << false;
    QTest::newRow("Left is passed on") << int(Qt::Key_Left) << false << -1 << false;
  }

  void keys()
  {
    QFETCH(int, key);
    QFETCH(bool, handled);
    QFETCH(int, to);
    QFETCH(bool, closes);
    ViewerWorld v(6);
    auto vm = v.viewer(2);
    QSignalSpy steps(vm.get(), &ExploreViewerModel::stepTo);
    QSignalSpy close(vm.get(), &ExploreViewerModel::closeRequested);
    // The return value tells the view whether the key was used. A key answered with false must
    // leave no step and no close behind it.
    QCOMPARE(vm->key(key), handled);
    QCOMPARE(steps.size(), to >= 0 ? 1 : 0);
    if (to >= 0)
      QCOMPARE(steps.at(0).at(0).toInt(), to);
    QCOMPARE(close.size(), closes ? 1 : 0);
  }

  void aHeldKeyStepsOncePer350Ms()
  {
    // Eight posts leave room for four steps from page 0 without running into the end.
    ViewerWorld v(8);
    auto vm = v.viewer(0);
    QSignalSpy steps(vm.get(), &ExploreViewerModel::stepTo);
    // Key repeat every 50 ms for 1.05 s: steps at 0, 350, 700 and 1050 ms.
    for (int ms = 0; ms <= 1050; ms += 50) {
      // The loop presses 22 times, at 0, 50 and so on up to 1050. The clock is not moved after the
      // last press, so that press falls exactly on 1050, which must already count as 350 ms after
      // the step at 700.
      vm->key(Qt::Key_Down);
      if (ms < 1050)
        v.w.clock->advance(50);
    }
    QCOMPARE(steps.size(), 4);
    // The page moved with each step because viewer() follows stepTo; a press refused in between
    // did not add a page for later.
    QCOMPARE(vm->current(), 4);
    // The ends clamp: Up on the first page stays there, Down on the last too.
    auto first = v.viewer(0);
    // A new model has a gate of its own: the first one stepped at this same instant of the clock,
    // yet this step runs at once.
    QSignalSpy firstSteps(first.get(), &ExploreViewerModel::stepTo);
    first->key(Qt::Key_Up);
    // At an end the step is still sent, with the page it is already on as its target.
    QCOMPARE(firstSteps.size(), 1);
    QCOMPARE(firstSteps.at(0).at(0).toInt(), 0);
    auto last = v.viewer(vm->count() - 1);
    QSignalSpy lastSteps(last.get(), &ExploreViewerModel::stepTo);
    last->key(Qt::Key_Down);
    // With 8 posts loaded this is page 7, not 8.
    QCOMPARE(lastSteps.at(0).at(0).toInt(), vm->count() - 1);
  }

  void aStepWaitsForThePager()
  {
    // While the pager is not attached a key sends no stepTo at all; the signal would ask a view to
    // move that cannot yet do so.
    ViewerWorld v(4);
    auto vm = v.viewer(0);
    vm->setAttached(false);
    QSignalSpy steps(vm.get(), &ExploreViewerModel::stepTo);
    vm->key(Qt::Key_Down);
    QCOMPARE(steps.size(), 0);
  }

  void wheelSteps_data()
  {
    // The threshold lies above 12, and 13 is the first whole number that steps. A positive value
    // leads on to the next page, a negative one back.
    QTest::addColumn<double>("dy");
    QTest::addColumn<int>("to");
    QTest::newRow("12 is not a step") << 12.0 << -1;
    QTest::newRow("13 steps on") << 13.0 << 3;
    QTest::newRow("-13 steps back") << -13.0 << 1;
  }

  void wheelSteps()
  {
    QFETCH(double, dy);
    QFETCH(int, to);
    ViewerWorld v(6);
    auto vm = v.viewer(2);
    QSignalSpy steps(vm.get(), &ExploreViewerModel::stepTo);
    // The starting page is 2, so 13 leads to 3 and -13 to 1.
    vm->wheel(dy);
    QCOMPARE(steps.size(), to >= 0 ? 1 : 0);
    if (to >= 0)
      QCOMPARE(steps.at(0).at(0).toInt(), to);
    // A trackpad's fling: one step per 350 ms.
    vm->wheel(40);
    // The sum is 1 in each row, by two routes. After 13 or -13 the gate is closed and both turns
    // of 40 are refused. After 12 nothing has stepped and the gate is still open, so the first 40
    // steps and the second is refused.
    vm->wheel(40);
    QCOMPARE(steps.size(), 1);
  }

  void pullingDownToClose_data()
  {
    // `overshoot` is how far the pager is dragged past its edge, negative at the top. The offset
    // is the same distance turned positive and held between 0 and 400. The rows of 100 and 120
    // enclose the distance from which letting go closes.
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("zoomed");
    QTest::addColumn<double>("overshoot");
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("closes");
    QTest::newRow("100 on the first page snaps back") << 0 << false << -100.0 << 100.0 << false;
    QTest::newRow("120 on the first page closes") << 0 << false << -120.0 << 120.0 << true;
    QTest::newRow("at most 400") << 0 << false << -600.0 << 400.0 << true;
    QTest::newRow("another page just pages back") << 2 << false << -120.0 << 0.0 << false;
    QTest::newRow("nothing while zoomed") << 0 << true << -120.0 << 0.0 << false;
    QTest::newRow("past the end is no pull") << 0 << false << 150.0 << 0.0 << false;
  }

  void pullingDownToClose()
  {
    QFETCH(int, page);
    QFETCH(bool, zoomed);
    QFETCH(double, overshoot);
    QFETCH(double, offset);
    QFETCH(bool, closes);
    ViewerWorld v(4);
    auto vm = v.viewer(page);
    // Zoomed is set before the pull begins; zooming in the middle of one has its own test below.
    vm->setZoomed(zoomed);
    QSignalSpy close(vm.get(), &ExploreViewerModel::closeRequested);
    vm->scrollStarted();
    // pulled() takes the whole distance so far, not an increase: -60 followed by -120 has to give
    // 120, not 180.
    vm->pulled(overshoot / 2);
    vm->pulled(overshoot);
    QCOMPARE(vm->dragOffset(), offset);
    // The top bar is gone as soon as the page is off its place, even by a pull too short to close.
    QCOMPARE(vm->topBar(), offset == 0);
    // The pager fades with the distance but stays at 0.4 or above: 100 gives 0.8, 120 gives 0.76,
    // and 400 would give 0.2 and is held at 0.4.
    QCOMPARE(vm->pagerOpacity(), std::clamp(1 - offset / 500, 0.4, 1.0));
    // Letting go decides. The scroll's own end comes after it and must not ask to close a second
    // time, so the count is checked again below.
    vm->dragEnded();
    QCOMPARE(close.size(), closes ? 1 : 0);
    if (!closes)
      QCOMPARE(vm->dragOffset(), 0.0);
    vm->scrollEnded();
    QCOMPARE(close.size(), closes ? 1 : 0);
  }

  void zoomingStopsAPull()
  {
    ViewerWorld v(3);
    auto vm = v.viewer(0);
    // Zooming drops the pull at once, without waiting for the finger to lift. After the zoom a new
    // pull starts clean: -90 gives 90, with nothing left of the earlier 80.
    vm->pulled(-80);
    QCOMPARE(vm->dragOffset(), 80.0);
    vm->setZoomed(true);
    QCOMPARE(vm->dragOffset(), 0.0);
    vm->setZoomed(false);
    vm->pulled(-90);
    QCOMPARE(vm->dragOffset(), 90.0);
  }

  void aTapTogglesTheChrome()
  {
    // The top bar needs several things at once: chrome on, no comments open and no pull. The
    // chrome and the comments are each switched here on their own.
    ViewerWorld v(3);
    auto vm = v.viewer(0);
    QVERIFY(vm->chrome());
    QVERIFY(vm->topBar());
    QVERIFY(vm->hasMenu());
    vm->tap();
    QVERIFY(!vm->chrome());
    QVERIFY(!vm->topBar());
    vm->tap();
    QVERIFY(vm->chrome());
    QVERIFY(vm->topBar());
    // Open comments hide the top bar too.
    v.w.scope.read(exploreCommentsOpenProvider).set(true);
    // The flag is a provider of the window, not a field of the model, so setting it from outside
    // has to reach the viewer.
    QVERIFY(vm->commentsOpen());
    QVERIFY(!vm->topBar());
    v.w.scope.read(exploreCommentsOpenProvider).set(false);
    vm->toggleFullScreen();
    QVERIFY(vm->fullScreen());
  }

  void aQuickSwipeCallsThePageCallbackOnceForTheLast()
  {
    ViewerWorld v(8);
    auto vm = v.viewer(0);
    QSignalSpy pages(vm.get(), &ExploreViewerModel::page);
    // viewer() settled page 0, and this advance lets its wait run out. That gives the first
    // callback before the swipe begins.
    v.w.clock->advance(ExploreViewerModel::pageMs);
    QCOMPARE(pages.size(), 1);
    for (int page = 1; page <= 4; ++page) {
      // The four pages settle 120 ms apart and each one starts the wait again. By the end 480 ms
      // have passed since page 1 settled, and none of the four has been reported yet.
      vm->settled(page);
      v.w.clock->advance(120);
    }
    QCOMPARE(pages.size(), 1);
    v.w.clock->advance(ExploreViewerModel::pageMs);
    QCOMPARE(pages.size(), 2);
    // The signal carries the post itself; it has to be the one of page 4, where the swipe ended.
    const auto post = pages.at(1).at(0).value<QSharedPointer<Post>>();
    QCOMPARE(post, vm->postAt(4));
    QCOMPARE(vm->current(), 4);
  }

  void eachSettledPageIsReportedSeen()
  {
    ViewerWorld v(6);
    auto vm = v.viewer(0);
    // viewer() has already settled page 0, so the visits are 0, 1, 3 and 1 again. The second visit
    // to page 1 must not add an entry, and the batch keeps the order of the first visits.
    vm->settled(1);
    vm->settled(3);
    vm->settled(1);
    // The visits are gathered and sent together once this time has passed. The batch then travels
    // over the loopback server, which is why the next check waits.
    v.w.clock->advance(ExploreNotifier::reportMs);
    QTRY_COMPARE(v.feed.seenBatches().size(), 1);
    QList<ExploreWorld::PostKey> expected;
    // Posts are told apart by room and seq together, since a seq on its own can occur in several
    // rooms.
    for (int page : {0, 1, 3})
      expected << ExploreWorld::PostKey{vm->postAt(page)->roomId(), vm->postAt(page)->seq()};
    QCOMPARE(v.feed.seenBatches().at(0), expected);
  }

  void onlyTheNextTwoPicturesAreFetchedAhead()
  {
    ViewerWorld v(6, 15, true);
    // Takes the place of the 404 route of ViewerWorld; with failing replies the cache count at the
    // end could not be reached.
    v.w.server.route("GET", u"/media/<name>"_s, [](const TestRequest&) {
      TestResponse response = TestResponse::text(200, QString(), "image/png");
      response.body = viewerPng(Qt::darkCyan, 60, 80);
      return response;
    });
    // The pictures of the feed are not videos: the classic feed serves them.
    SessionNotifier& session = v.w.scope.read(sessionProvider);
    // Done before loaded(), as the feed asks for its first page when it is first read.
    ServerInfo info = session.session()->info;
    info.features.insert(u"explore_classic"_s, true);
    session.updateInfo(info);
    ExploreNotifier& notifier = v.loaded();
    QTRY_COMPARE(notifier.state().posts.size(), 6);
    auto vm = v.viewer(1);
    QStringList wanted;
    // The viewer stands on page 1, so the next two are 2 and 3.
    for (int page : {2, 3})
      wanted << vm->postAt(page)->cover()->value("url"_L1).toString();
    QTRY_COMPARE(v.w.server.requestsTo("GET", wanted.at(0)).size() +
                     v.w.server.requestsTo("GET", wanted.at(1)).size(),
                 2);
    int others = 0;
    // No view is drawn here, so even the page on show does not ask for its picture, and any
    // request seen comes from fetching ahead. Pages 4 and 5 lie beyond the two allowed, 0 and 1
    // are not ahead at all.
    for (int page : {0, 1, 4, 5})
      others +=
          int(v.w.server.requestsTo("GET", vm->postAt(page)->cover()->value("url"_L1).toString())
                  .size());
    QCOMPARE(others, 0);
    // They wait in the pages' own cache, not in the window's shared one.
    const ImageLoader& images = v.w.scope.read(imageLoaderProvider);
    // The server counts a request before its picture has reached the cache, so this number has to
    // be waited for.
    QTRY_COMPARE(images.pageCount(), 2);
    QCOMPARE(images.memoryCount(), 0);
  }

  void moreFromTheThirdPageFromTheEnd()
  {
    // Twelve posts at six to a page make exactly two pages of the feed.
    ViewerWorld v(12, 6);
    ExploreNotifier& notifier = v.loaded();
    QCOMPARE(notifier.state().posts.size(), 6);
    auto vm = v.viewer(0);
    // Counts the requests for feed pages, the first one included.
    const auto pages = [&] { return v.w.server.requestsTo("POST", kForYou).size(); };
    QCOMPARE(pages(), 1);
    // With six posts loaded the third from the end is index 3. Page 2 must not ask for more, page
    // 3 must, and `loading` is read without a wait because the request starts within settled().
    vm->settled(2);
    QVERIFY(!notifier.state().loading);
    vm->settled(3);
    QVERIFY(notifier.state().loading);
    QTRY_COMPARE(vm->count(), 12);
    // The feed grew to 12 through one further request, although pages 4 and 5 were never shown.
    QCOMPARE(pages(), 2);
  }

  void movingEndsAfterAtMost1500Ms()
  {
    // The time limit is for a scroll whose end is never reported: without it the page would stay
    // inactive for good. One millisecond short of the limit it still counts as moving.
    ViewerWorld v(3);
    auto vm = v.viewer(0);
    vm->scrollStarted();
    QVERIFY(vm->moving());
    QVERIFY(!vm->isActive(0));
    v.w.clock->advance(ExploreViewerModel::movingMs - 1);
    QVERIFY(vm->moving());
    v.w.clock->advance(1);
    QVERIFY(!vm->moving());
    QVERIFY(vm->isActive(0));
    // A scroll that ends stops it at once.
    vm->scrollStarted();
    vm->scrollEnded();
    QVERIFY(!vm->moving());
  }

  void aPrivateFeedIsTheViewersOwn()
  {
    ViewerWorld v(3);
    v.loaded();
    // Made from JSON and unknown to the server, so it can be at the front only because it was
    // handed over as the lead.
    const QSharedPointer<Post> lead = rowPost(kNews, 9, {{"body", "Lead"}});
    ExploreNotifier own(v.w.scope, lead);
    ExploreViewerModel vm;
    // The model refers to the feed it is given, as notifier() shows, and does not copy it. `own`
    // is declared first and therefore outlives it. The feed is set before attach, when the model
    // starts to use one.
    vm.setFeed(&own);
    vm.attach(v.w.scope);
    QCOMPARE(vm.notifier(), &own);
    QCOMPARE(vm.postAt(0), lead);
  }

  // ---- the short-video page ----

  void aHeldPostOpensWithoutARequest()
  {
    ViewerWorld v(5);
    ExploreNotifier& notifier = v.loaded();
    // Any post the feed already holds will do; the third proves that the viewer opens at its place
    // and not at the start.
    const QSharedPointer<Post> third = notifier.state().posts.at(2);
    ReelRouteModel reel;
    reel.setRoomId(third->roomId());
    reel.setSeq(third->seq());
    reel.attach(v.w.scope);
    // attach() does not open the post on the spot: the phase stays "loading" until the event loop
    // has run, even when no request is needed.
    QCOMPARE(reel.phase(), u"loading"_s);
    QTRY_COMPARE(reel.phase(), u"viewer"_s);
    QCOMPARE(reel.index(), 2);
    // The generation counts openings; later tests use it to tell an address that opens anew from
    // one that does not.
    QCOMPARE(reel.generation(), 1);
    for (const TestRequest& r : v.w.server.requests())
      QVERIFY2(!r.path.startsWith(u"/api/v1/explore/posts/"_s), qPrintable(r.path));
  }

  void aMissingPostIsAskedOnceAndPutFirst()
  {
    ViewerWorld v(3);
    // This feed serves short videos, so a text post is not among its posts and has to be asked for
    // on its own. It is added before the feed loads, which proves that loading does not bring it
    // in.
    const QJsonObject text = v.feed.addPost(kNews, {{"body", "Only text"}});
    const qint64 seq = text.value("seq").toInteger();
    ExploreNotifier& notifier = v.loaded();
    ReelRouteModel reel;
    reel.setRoomId(kNews);
    reel.setSeq(seq);
    reel.attach(v.w.scope);
    QTRY_COMPARE(reel.phase(), u"viewer"_s);
    QCOMPARE(v.asked(u"/api/v1/explore/posts/%1/%2"_s.arg(kNews).arg(seq)), 1);
    // The post is put at the front of the shared feed, not in a list of the page's own, so the
    // viewer opens at 0 and the notifier shows it too.
    QCOMPARE(reel.index(), 0);
    QCOMPARE(notifier.state().posts.at(0)->key(), u"%1/%2"_s.arg(kNews).arg(seq));
  }

  void aPostThatCannotBeHadFails_data()
  {
    // The columns are QVariant because the parts of an address may be absent or not be numbers.
    // Just the first row is a usable address, so it alone reaches the server; the others have to
    // fail without a request.
    QTest::addColumn<QVariant>("room");
    QTest::addColumn<QVariant>("seq");
    QTest::addColumn<int>("requests");
    QTest::newRow("404") << QVariant(kNews) << QVariant(999) << 1;
    QTest::newRow("unknown code") << QVariant() << QVariant() << 0;
    QTest::newRow("unknown room") << QVariant(0) << QVariant(3) << 0;
    QTest::newRow("seq 0 (not a number)") << QVariant(kNews) << QVariant(0) << 0;
    QTest::newRow("negative seq") << QVariant(kNews) << QVariant(-4) << 0;
    QTest::newRow("a text seq") << QVariant(kNews) << QVariant(u"abc"_s) << 0;
  }

  void aPostThatCannotBeHadFails()
  {
    QFETCH(QVariant, room);
    QFETCH(QVariant, seq);
    QFETCH(int, requests);
    ViewerWorld v(2);
    v.loaded();
    // Clears what loading the feed has sent, so the count below starts from nothing.
    v.w.server.clearRequests();
    ReelRouteModel reel;
    reel.setRoomId(room);
    reel.setSeq(seq);
    reel.attach(v.w.scope);
    // Both kinds of failure end in the same phase with the same text, whether the server said 404
    // or was never asked.
    QTRY_COMPARE(reel.phase(), u"failed"_s);
    QCOMPARE(reel.emptyText(), u"Nothing to see here yet"_s);
    QCOMPARE(reel.shortVideosText(), u"Short videos"_s);
    int asked = 0;
    for (const TestRequest& r : v.w.server.requests())
      asked += r.path.startsWith(u"/api/v1/explore/posts/"_s) ? 1 : 0;
    QCOMPARE(asked, requests);
    // The way out: the short-video grid.
    reel.openShortVideos();
    QTRY_COMPARE(v.w.router().location(), u"/reels"_s);
  }

  void aReplyOfTheWrongShapeFails_data()
  {
    // The status is 200 in these rows and the shape alone is wrong: a missing post, fields of
    // other types, an array in place of an object. Each has to end as a failure and not as an
    // empty viewer.
    QTest::addColumn<QJsonValue>("reply");
    QTest::newRow("no post") << QJsonValue(QJsonObject{{"ok", true}});
    QTest::newRow("a post of the wrong types")
        << QJsonValue(QJsonObject{{"post", QJsonObject{{"room_id", "x"}, {"message", 3}}}});
    QTest::newRow("not an object") << QJsonValue(QJsonArray{1, 2});
  }

  void aReplyOfTheWrongShapeFails()
  {
    QFETCH(QJsonValue, reply);
    ViewerWorld v(1);
    v.loaded();
    // Registered before attach, since attaching is what leads to the request. The path is that of
    // room 20 (kNews) and seq 5, as set below.
    v.w.server.once("GET", u"/api/v1/explore/posts/20/5"_s, TestResponse::json(200, reply));
    ReelRouteModel reel;
    reel.setRoomId(kNews);
    reel.setSeq(5);
    reel.attach(v.w.scope);
    QTRY_COMPARE(reel.phase(), u"failed"_s);
  }

  void aLateReplyForAnotherTargetIsDropped()
  {
    ViewerWorld v(2);
    const qint64 first = v.feed.addPost(kNews, {{"body", "First"}}).value("seq").toInteger();
    const qint64 second = v.feed.addPost(kNews, {{"body", "Second"}}).value("seq").toInteger();
    ExploreNotifier& notifier = v.loaded();
    // Set after the feed has loaded; it holds back the replies for single posts, which gives the
    // target time to change while the first one is still under way.
    v.feed.postDelayMs = 200;
    ReelRouteModel reel;
    reel.setRoomId(kNews);
    reel.setSeq(first);
    reel.attach(v.w.scope);
    // The first request has to have reached the server before the target changes; otherwise no
    // late reply would exist to be dropped.
    QTRY_COMPARE(v.asked(u"/api/v1/explore/posts/20/%1"_s.arg(first)), 1);
    reel.setSeq(second);
    QTRY_COMPARE(reel.phase(), u"viewer"_s);
    QCOMPARE(notifier.state().posts.at(0)->seq(), second);
    // The first reply came and went: it put nothing in the feed.
    v.w.waitUntil([&] { return false; }, 400);
    for (const QSharedPointer<Post>& post : notifier.state().posts)
      QVERIFY(!(post->roomId() == kNews && post->seq() == first));
    // One opening, for the second post; the dropped reply did not open anything.
    QCOMPARE(reel.generation(), 1);
  }

  void theAddressFollowsThePostOnScreen_data()
  {
    // "same" stands for the path of the post being shown, which is not known until the feed has
    // loaded. The address moves just when it is under /reels/ and names another post.
    QTest::addColumn<QString>("at");
    QTest::addColumn<bool>("moves");
    QTest::newRow("under /reels/") << u"/reels/12/1"_s << true;
    QTest::newRow("the same path") << u"same"_s << false;
    QTest::newRow("another path") << u"/explore"_s << false;
  }

  void theAddressFollowsThePostOnScreen()
  {
    QFETCH(QString, at);
    QFETCH(bool, moves);
    ViewerWorld v(4);
    ExploreNotifier& notifier = v.loaded();
    const QSharedPointer<Post> shown = notifier.state().posts.at(2);
    const QString path = u"/reels/%1/%2"_s.arg(shown->roomId()).arg(shown->seq());
    v.w.router().go(at == u"same"_s ? path : at);
    QTRY_VERIFY(!v.w.router().location().isEmpty());
    const QString before = v.w.router().location();
    ReelRouteModel reel;
    reel.attach(v.w.scope);
    // Spied from here on, so the go() above does not count.
    QSignalSpy went(&v.w.router(), &Router::locationChanged);
    reel.shown(QVariant::fromValue(shown));
    // The target is remembered in each row, even where the address stays as it is.
    QCOMPARE(reel.shownTarget(), (ReelRouteModel::Target{shown->roomId(), shown->seq()}));
    if (moves)
      QTRY_COMPARE(v.w.router().location(), path);
    else {
      QCOMPARE(went.size(), 0);
      QCOMPARE(v.w.router().location(), before);
    }
  }

  void theShownPostDoesNotReopen()
  {
    // Guards against a loop: the viewer settles, shown() moves the address, and the address comes
    // back as a new room and seq. Because shown() has already noted that target, it is not opened
    // again, and the viewer is not rebuilt under the user's hand.
    ViewerWorld v(4);
    ExploreNotifier& notifier = v.loaded();
    const QSharedPointer<Post> first = notifier.state().posts.at(0);
    const QSharedPointer<Post> later = notifier.state().posts.at(3);
    ReelRouteModel reel;
    reel.setRoomId(first->roomId());
    reel.setSeq(first->seq());
    reel.attach(v.w.scope);
    QTRY_COMPARE(reel.phase(), u"viewer"_s);
    QCOMPARE(reel.generation(), 1);
    // The viewer settled on a later post; the address (and so the target) followed it.
    reel.shown(QVariant::fromValue(later));
    reel.setRoomId(later->roomId());
    reel.setSeq(later->seq());
    // Opening is put off to the event loop, so a mistaken one would show up only after this.
    QCoreApplication::processEvents();
    QCOMPARE(reel.generation(), 1);
    // Another address opens anew.
    const QSharedPointer<Post> other = notifier.state().posts.at(1);
    // Post 1 was not announced through shown(), so its address counts as a real change: the
    // generation goes to 2 and the viewer opens at index 1.
    reel.setRoomId(other->roomId());
    reel.setSeq(other->seq());
    QTRY_COMPARE(reel.generation(), 2);
    QCOMPARE(reel.index(), 1);
  }

  // ---- a post's page ----

  void whatAPageShows_data()
  {
    // In the expected links "@" stands for the server's base address, which is known once the
    // window is up. `attachments` counts the files listed on a text page, so a video or picture
    // used as the cover leaves it at 0. The body size is 16 with such files and 20 without.
    QTest::addColumn<QSharedPointer<Post>>("post");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("poster");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<int>("attachments");
    QTest::addColumn<int>("bodySize");
    QTest::addColumn<QString>("caption");
    const QJsonObject covered{
        {"id", 7}, {"mime", "video/mp4"}, {"url", "/f/v.mp4"}, {"preview", "pv"}, {"cover", true}};
    // The same video without its cover mark: the poster goes empty while the address and preview
    // stay.
    QJsonObject bare = covered;
    bare.remove("cover");
    // The line break in the body becomes a space in the caption. The poster is the video's own
    // address with a size added, not a second file.
    QTest::newRow("video with its cover")
        << rowPost(kNews, 1, withAttachment(covered, {{"body", "Look\nat this"}})) << u"video"_s
        << u"@/f/v.mp4"_s << u"@/f/v.mp4?size=l"_s << u"pv"_s << 0 << 20 << u"Look at this"_s;
    QTest::newRow("video without a cover: its preview")
        << rowPost(kNews, 2, withAttachment(bare)) << u"video"_s << u"@/f/v.mp4"_s << QString()
        << u"pv"_s << 0 << 20 << QString();
    QTest::newRow("picture")
        << rowPost(kNews, 3,
                   withAttachment({{"mime", "image/jpeg"}, {"url", "/f/a.jpg"}, {"preview", "pa"}},
                                  {{"body", "**Bold** words"}}))
        << u"picture"_s << u"@/f/a.jpg"_s << QString() << u"pa"_s << 0 << 20 << u"Bold words"_s;
    QTest::newRow("a picture without url: its preview only")
        << rowPost(kNews, 4, withAttachment({{"mime", "image/jpeg"}, {"preview", "pa"}}))
        << u"picture"_s << QString() << QString() << u"pa"_s << 0 << 20 << QString();
    QTest::newRow("text with a file")
        << rowPost(kNews, 5,
                   withAttachment({{"mime", "application/pdf"}, {"url", "/f/a.pdf"}, {"name", "a"}},
                                  {{"body", "Read this"}}))
        << u"text"_s << QString() << QString() << QString() << 1 << 16 << QString();
    QTest::newRow("text alone") << rowPost(kNews, 6, {{"body", "Just words"}}) << u"text"_s
                                << QString() << QString() << QString() << 0 << 20 << QString();
    QTest::newRow("attachments without a mime are no cover")
        << rowPost(kNews, 7, withAttachment({{"url", "/f/x"}}, {{"body", "x"}})) << u"text"_s
        << QString() << QString() << QString() << 1 << 16 << QString();
  }

  void whatAPageShows()
  {
    QFETCH(QSharedPointer<Post>, post);
    QFETCH(QString, kind);
    QFETCH(QString, address);
    QFETCH(QString, poster);
    QFETCH(QString, preview);
    QFETCH(int, attachments);
    QFETCH(int, bodySize);
    QFETCH(QString, caption);
    SignedInWindow w;
    // Takes the link by value because replace() works in place. An expected link that is empty has
    // no "@" and stays empty.
    const auto onServer = [&](QString link) { return link.replace(u"@"_s, w.base()); };
    ExplorePostPageModel page;
    page.attach(w.scope);
    page.setPost(post);
    QCOMPARE(page.kind(), kind);
    QCOMPARE(page.address(), onServer(address));
    QCOMPARE(page.poster(), onServer(poster));
    QCOMPARE(page.preview(), preview);
    QCOMPARE(page.attachments().size(), attachments);
    QCOMPARE(page.bodySize(), bodySize);
    QCOMPARE(page.caption(), caption);
    if (kind == u"video"_s)
      QVERIFY(page.videoKey().startsWith(u"explore-video-"_s + post->key() + u'-'));
    // The text page's tint is the tile's, 35 % towards black.
    const QColor tile = exploreTintOf(*post).second;
    QCOMPARE(qRound(page.tintSecond().redF() * 255), qRound(tile.red() * 0.65));
    QCOMPARE(qRound(page.tintSecond().blueF() * 255), qRound(tile.blue() * 0.65));
  }

  void thePillsOfAPost_data()
  {
    QTest::addColumn<QSharedPointer<Post>>("post");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("counts");
    // The order counts: likesAndTheirColours finds the like pill at index 2. Save and forward
    // carry no number, hence the two empty texts at the end of the first two rows.
    const QStringList all{u"explore-comments"_s, u"explore-repost"_s, u"explore-like"_s,
                          u"explore-save"_s, u"explore-forward"_s};
    QTest::newRow("counts") << rowPost(kNews, 1, {{"body", "x"}},
                                       {{"comments", 3}, {"reposts", 1500}, {"likes", 12}})
                            << all << QStringList{u"3"_s, u"1.5K"_s, u"12"_s, QString(), QString()};
    QTest::newRow("counts below 1: no number")
        << rowPost(kNews, 2, {{"body", "x"}}, {{"comments", 0}, {"reposts", -2}, {"likes", 0}})
        << all << QStringList{QString(), QString(), QString(), QString(), QString()};
    // reply_to belongs to the row around the message, so it is passed as the last argument of
    // rowPost.
    QTest::newRow("a reply that stays: no repost, save or forward")
        << rowPost(kNews, 3, {{"body", "x"}},
                   {{"reply_to", QJsonObject{{"id", 4}, {"root_room", kNews}}}, {"likes", 2}})
        << QStringList{u"explore-comments"_s, u"explore-like"_s} << QStringList{QString(), u"2"_s};
  }

  void thePillsOfAPost()
  {
    QFETCH(QSharedPointer<Post>, post);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, counts);
    SignedInWindow w;
    ExplorePostPageModel page;
    page.attach(w.scope);
    page.setPost(post);
    // The keys are compared first; the counts below are matched to them by position.
    QCOMPARE(pillKeys(page), keys);
    QStringList shown;
    for (const QVariant& pill : page.pills())
      shown << pill.toMap().value(u"countText"_s).toString();
    QCOMPARE(shown, counts);
  }

  void likesAndTheirColours()
  {
    ViewerWorld v(2);
    ExploreNotifier& notifier = v.loaded();
    auto vm = v.viewer(0);
    ExplorePostPageModel page;
    page.attach(v.w.scope);
    page.setViewer(vm.get());
    page.setPost(notifier.state().posts.at(0));
    QSignalSpy drawn(&notifier, &ExploreNotifier::stateChanged);
    // A function and not a stored value: each call asks for the pills again and so sees the state
    // after the last tap.
    const auto like = [&] { return page.pills().at(2).toMap(); };
    QCOMPARE(like().value(u"colour"_s).value<QColor>(), QColor(Qt::white));
    // The like shows at once, before the server has answered: the state is checked without a wait,
    // and the request is waited for further down.
    page.doubleTap();
    QVERIFY(notifier.state().posts.at(0)->liked());
    // The value reads alpha, red, green, blue, so the first FF makes the colour opaque.
    QCOMPARE(like().value(u"colour"_s).value<QColor>(), QColor::fromRgba(0xFFF91880));
    QCOMPARE(like().value(u"icon"_s).toString(), u"favorite"_s);
    QVERIFY(drawn.size() >= 1);
    const QString likePath =
        u"/api/v1/rooms/%1/messages/%2/like"_s.arg(page.roomId()).arg(page.seq());
    QTRY_COMPARE(v.w.server.requestsTo("POST", likePath).size(), 1);
    // A second double tap never takes the like back.
    page.doubleTap();
    QVERIFY(notifier.state().posts.at(0)->liked());
    // The pill turns it.
    page.press(u"explore-like"_s);
    // A double tap can only give a like, while the pill switches it either way, so one press after
    // two double taps takes it back.
    QVERIFY(!notifier.state().posts.at(0)->liked());
  }

  void theAuthorRowAndTheFollowButton()
  {
    // No filler posts: two videos from one channel and one from a community are what the test
    // needs, and the rooms are its own.
    ViewerWorld v(0);
    v.feed.addRoom({{"id", 50}, {"type", "channel"}, {"name", "Maps"}, {"username", "maps"}});
    v.feed.addPost(50, video(1));
    v.feed.addPost(50, video(2));
    v.feed.addPost(kPhoto, withAttachment(videoAttachment(3), {{"author_name", "Reza"}}));
    ExploreNotifier& notifier = v.loaded();
    QTRY_COMPARE(notifier.state().posts.size(), 3);
    auto vm = v.viewer(0);
    // The models are QObjects and cannot be copied, and QList needs elements that can be; shared
    // pointers meet both.
    QList<std::shared_ptr<ExplorePostPageModel>> pages;
    for (const QSharedPointer<Post>& post : notifier.state().posts) {
      auto page = std::make_shared<ExplorePostPageModel>();
      page->attach(v.w.scope);
      page->setViewer(vm.get());
      page->setPost(post);
      pages << page;
    }
    // Finds the pages by room, so the test does not depend on the order in which the feed lists
    // the posts.
    const auto of = [&](qint64 room) {
      QList<std::shared_ptr<ExplorePostPageModel>> out;
      for (const auto& page : pages)
        if (page->roomId() == room)
          out << page;
      return out;
    };
    QCOMPARE(of(50).size(), 2);
    // A channel offers Follow and shows its user name below the title; a community offers Join and
    // shows the author of the post.
    QCOMPARE(of(50).at(0)->followText(), u"Follow"_s);
    QCOMPARE(of(50).at(0)->subLine(), u"@maps"_s);
    QCOMPARE(of(kPhoto).at(0)->followText(), u"Join"_s);
    QCOMPARE(of(kPhoto).at(0)->subLine(), u"Reza"_s);
    of(50).at(0)->follow();
    // The second page was not touched: it has to learn of the follow from shared state. An empty
    // text means that the button is gone.
    QTRY_VERIFY(of(50).at(1)->followText().isEmpty());
    QVERIFY(of(50).at(0)->followText().isEmpty());
    // Following one room leaves the button of another as it was.
    QCOMPARE(of(kPhoto).at(0)->followText(), u"Join"_s);
    QVERIFY(v.feed.follows(50));
  }

  void theCaptionOpensTheCommentsEvenWhenTheyAreOff()
  {
    ViewerWorld v(1);
    ExploreNotifier& notifier = v.loaded();
    auto vm = v.viewer(0);
    const QSharedPointer<Post> post = notifier.state().posts.at(0);
    // The premise of the test: comments are off and there are none. Without both the pill would
    // have a reason to open the sheet.
    QVERIFY(!post->commentsEnabled());
    QCOMPARE(post->comments(), 0);
    ExplorePostPageModel page;
    page.attach(v.w.scope);
    page.setViewer(vm.get());
    page.setPost(post);
    ExploreCommentsOpen& open = v.w.scope.read(exploreCommentsOpenProvider);
    // The pill on a post with comments off and none: the toast, no sheet.
    const int depth = v.w.navigator().depth();
    page.press(u"explore-comments"_s);
    QTRY_COMPARE(v.w.scope.read(toastsProvider).message(), u"Comments are off for this channel"_s);
    QVERIFY(!open.value());
    QCOMPARE(v.w.navigator().depth(), depth);
    // The caption opens them, the flag set while their sheet is open.
    page.openComments(true);
    // The flag is set within the call, while the sheet itself may take a turn of the event loop to
    // arrive, so just the depth is waited for.
    QVERIFY(open.value());
    QVERIFY(page.commentsOpen());
    QVERIFY(vm->commentsOpen());
    QTRY_COMPARE(v.w.navigator().depth(), depth + 1);
    v.w.navigator().top()->close();
    QTRY_VERIFY(!open.value());
  }

  // The comments sheet of a page keeps the viewer told while it stands at full height, over a
  // clear barrier; however it closes, the viewer's flag ends false.
  void theSheetsFullHeightReachesTheViewer_data()
  {
    // Closing with a value hands a comment count back, closing without one does not. Both ways
    // have to clear the viewer's flags.
    QTest::addColumn<bool>("answered");
    QTest::newRow("the sheet closes with its count") << true;
    QTest::newRow("it closes without a count") << false;
  }
  void theSheetsFullHeightReachesTheViewer()
  {
    QFETCH(bool, answered);
    ViewerWorld v(2);
    ExploreNotifier& notifier = v.loaded();
    auto vm = v.viewer(0);
    ExplorePostPageModel page;
    page.attach(v.w.scope);
    page.setViewer(vm.get());
    page.setPost(notifier.state().posts.at(0));
    const int depth = v.w.navigator().depth();
    page.openComments(true);
    QTRY_COMPARE(v.w.navigator().depth(), depth + 1);
    NavRoute* sheet = v.w.navigator().top();
    QCOMPARE(sheet->properties().value(u"barrierColor"_s).value<QColor>(), QColor(Qt::transparent));
    // An object passed along with the route, through which the sheet reports its height. The test
    // sets it directly and so needs no sheet drawn on screen.
    auto* full = sheet->properties().value(u"full"_s).value<CommentsSheetFull*>();
    QVERIFY(full);
    QVERIFY(!vm->commentsFull());
    QSignalSpy changed(vm.get(), &ScreenModel::changed);
    // The sheet at full height, back at half, at full again.
    full->setFull(true);
    QVERIFY(vm->commentsFull());
    // The view redraws on `changed`, so the flag must not change silently.
    QVERIFY(!changed.isEmpty());
    full->setFull(false);
    QVERIFY(!vm->commentsFull());
    // Left at full height on purpose: the close itself then has to clear the flag.
    full->setFull(true);
    QVERIFY(vm->commentsFull());
    if (answered)
      sheet->close(0);
    else
      sheet->close();
    QTRY_VERIFY(!vm->commentsOpen());
    QVERIFY(!vm->commentsFull());
  }

  void aDeleteThroughTheMenuClosesTheViewer()
  {
    ViewerWorld v(0);
    v.feed.addRoom({{"id", 60}, {"type", "channel"}, {"name", "Mine"}, {"personal_of", 42}});
    // An ordinary video goes in first, because loaded() waits for a post in the feed and the reply
    // added next is not one.
    v.feed.addPost(60, video(0));
    const qint64 seq =
        v.feed
            .addPost(60, withAttachment(videoAttachment(1), {{"author_id", SignedInWindow::kMe}}),
                     {{"reply_to", QJsonObject{{"id", 77},
                                               {"room_id", 60},
                                               {"seq", 1},
                                               {"root_room", 60},
                                               {"can_hide", true}}}})
            .value("seq")
            .toInteger();
    ExploreNotifier& notifier = v.loaded();
    // A reply is no feed post: it reaches the viewer as the lead of its address.
    notifier.lead(await(v.w.scope.read(exploreApiProvider).one(60, seq)));
    auto vm = v.viewer(0);
    QSignalSpy close(vm.get(), &ExploreViewerModel::closeRequested);
    const int depth = v.w.navigator().depth();
    vm->menu();
    QTRY_COMPARE(v.w.navigator().depth(), depth + 1);
    // Answers the menu as if its delete entry had been picked.
    v.w.navigator().top()->close(u"delete"_s);
    // The question, then the delete.
    QTRY_COMPARE(v.w.navigator().depth(), depth + 1);
    // While the menu stands the depth is depth + 1 as well, so the number alone cannot tell the
    // question from it; the message property does.
    QTRY_VERIFY(v.w.navigator().top()->properties().contains(u"message"_s));
    // A true answer confirms. The viewer asks to close after that, and exactly once.
    v.w.navigator().top()->close(true);
    QTRY_COMPARE(close.size(), 1);
  }

  // ---- on screen ----

  void theViewerOnScreen()
  {
    ViewerWorld v(0);
    fillViewerFeed(v, false);
    // The window is 760 high, and the pixel positions used below are chosen for this size.
    QmlOnScreen shown(v.w, kViewerHost, {700, 760});
    QVERIFY(shown.rootItem());
    ExploreTabModel grid;
    grid.attach(v.w.scope);
    QVERIFY(v.w.waitUntil([&] { return grid.tiles()->rowCount() == 3; }));
    const int depth = v.w.navigator().depth();
    // Opens the viewer through the grid's model, the same way a tap on the first tile would.
    grid.open(0);
    QQuickItem* viewer = nullptr;
    // The assignment inside the condition is meant: it keeps the item once it is found and makes
    // the wait end.
    QVERIFY(
        v.w.waitUntil([&] { return (viewer = itemNamed(shown.rootItem(), u"exploreViewer"_s)); }));
    auto* vm = viewer->property("viewerModel").value<ExploreViewerModel*>();
    QVERIFY(vm);
    QQuickItem* pager = itemNamed(viewer, u"explorePager"_s);
    QVERIFY(v.w.waitUntil([&] { return vm->count() == 3 && vm->attached(); }));
    // The pager has the keys: Down pages on once the step ran.
    QVERIFY(v.w.waitUntil([&] { return pager->hasActiveFocus(); }));
    // Keys go to the item with focus, so a press sent before the pager had it would be lost.
    QTest::keyClick(&shown.window, Qt::Key_Down);
    QVERIFY(v.w.waitUntil([&] {
      // Page 1 starts one pager height down. Both halves are needed: current() names the page,
      // contentY shows that the movement has come to rest within a pixel.
      return vm->current() == 1 &&
             std::abs(pager->property("contentY").toDouble() - pager->height()) < 1;
    }));
    // A wheel turn goes back, but not before 350 ms passed on the window's clock.
    const QPointF middle(350, 380);
    // An angle of +120 is a turn away from the user, and it leads back. The model counts the other
    // way, with positive values leading on.
    QWheelEvent back(middle, shown.window.mapToGlobal(middle), QPoint(0, 0), QPoint(0, 120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(&shown.window, &back);
    // The Down key stepped at this same time on the FakeClock, which has not moved since, however
    // long the animation took.
    QCOMPARE(vm->current(), 1);
    v.w.clock->advance(ExploreViewerModel::stepMs);
    QWheelEvent again(middle, shown.window.mapToGlobal(middle), QPoint(0, 0), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(&shown.window, &again);
    QVERIFY(v.w.waitUntil([&] { return vm->current() == 0; }));
    // A mouse drag up pages on; the spring settles the pager on the page.
    QTest::mousePress(&shown.window, Qt::LeftButton, Qt::NoModifier, QPoint(350, 600));
    // Twenty moves at 16 ms carry the finger 400 px up, more than half of the window's height. The
    // pauses are real time, as the speed of the drag is worked out from it.
    for (int y = 580; y >= 200; y -= 20) {
      QTest::qWait(16);
      QTest::mouseMove(&shown.window, QPoint(350, y));
    }
    QTest::mouseRelease(&shown.window, Qt::LeftButton, Qt::NoModifier, QPoint(350, 200));
    QVERIFY(v.w.waitUntil([&] {
      return vm->current() == 1 &&
             std::abs(pager->property("contentY").toDouble() - pager->height()) < 1;
    }));
    // A short drag back snaps back to the page.
    QTest::mousePress(&shown.window, Qt::LeftButton, Qt::NoModifier, QPoint(350, 300));
    for (int y = 310; y <= 380; y += 10) {
      QTest::qWait(40);
      QTest::mouseMove(&shown.window, QPoint(350, y));
    }
    // The rest before the release lets the speed die away, so the distance alone decides: 80 px of
    // 760 is about 0.11 of a page, the position is near 0.89, and the nearest page is still 1.
    QTest::qWait(200);
    QTest::mouseRelease(&shown.window, Qt::LeftButton, Qt::NoModifier, QPoint(350, 380));
    QVERIFY(v.w.waitUntil([&] {
      return !vm->moving() &&
             std::abs(pager->property("contentY").toDouble() - pager->height()) < 1;
    }));
    QCOMPARE(vm->current(), 1);
    // The last step, by the wheel, was at this clock time; without the advance the Up key would be
    // refused.
    v.w.clock->advance(ExploreViewerModel::stepMs);
    QTest::keyClick(&shown.window, Qt::Key_Up);
    QVERIFY(v.w.waitUntil([&] { return vm->current() == 0; }));
    // The top bar shows Back and the menu; a tap on the picture hides them.
    QQuickItem* topBar = itemNamed(viewer, u"exploreTopBar"_s);
    // Back on page 0 with the chrome never switched off, so the bar has to be there before the
    // tap.
    QVERIFY(topBar->isVisible());
    QVERIFY(itemNamed(viewer, u"exploreMore"_s)->isVisible());
    QTest::mouseClick(&shown.window, Qt::LeftButton, Qt::NoModifier, QPoint(350, 300));
    QVERIFY(v.w.waitUntil([&] { return !topBar->isVisible(); }));
    // Escape closes the viewer.
    QTest::keyClick(&shown.window, Qt::Key_Escape);
    QVERIFY(v.w.waitUntil([&] { return v.w.navigator().depth() == depth; }));
  }

  void theShortVideoPageOnScreen()
  {
    ViewerWorld v(4);
    ExploreNotifier& notifier = v.loaded();
    const QSharedPointer<Post> second = notifier.state().posts.at(1);
    const QString at = u"/reels/%1/%2"_s.arg(second->roomId()).arg(second->seq());
    // The router is put on the post's address first: shown() moves the address only from a place
    // under /reels/.
    v.w.router().go(at);
    // Two pages stand in one window. The second has room 0 and so fails without a request; its
    // opacity of 0 keeps it out of sight, yet isVisible() still answers true, as opacity does not
    // change visibility.
    const QByteArray document = R"(
import QtQuick
import Quorel.Features.Explore
Item {
    ReelRoute { objectName: "found"; anchors.fill: parent; roomId: )" +
                                QByteArray::number(second->roomId()) +
                                "; seq: " + QByteArray::number(second->seq()) + R"( }
    ReelRoute { objectName: "missing"; opacity: 0; width: 300; height: 300; roomId: 0; seq: 3 }
}
)";
    QmlOnScreen shown(v.w, document, {700, 760});
    QVERIFY(shown.rootItem());
    QQuickItem* found = itemNamed(shown.rootItem(), u"found"_s);
    QQuickItem* viewer = nullptr;
    // Searched within `found`, so the other page cannot supply the item.
    QVERIFY(v.w.waitUntil([&] { return (viewer = itemNamed(found, u"exploreViewer"_s)); }));
    auto* vm = viewer->property("viewerModel").value<ExploreViewerModel*>();
    QVERIFY(v.w.waitUntil([&] { return vm->attached() && vm->current() == 1; }));
    QQuickItem* missing = nullptr;
    for (QQuickItem* item : itemsNamed(shown.rootItem(), u"missing"_s))
      missing = item;
    QVERIFY(v.w.waitUntil([&] {
      // value(0) gives null while no such item exists, where at(0) would stop the test.
      QQuickItem* failed = itemsNamed(missing, u"reelFailed"_s).value(0);
      return failed && failed->isVisible();
    }));
    // Paging moves the address half a second after the page settled.
    QVERIFY(v.w.waitUntil([&] { return itemNamed(viewer, u"explorePager"_s)->hasActiveFocus(); }));
    // It opened at the post's place.
    QCOMPARE(vm->position(), 1.0);
    QTest::keyClick(&shown.window, Qt::Key_Down);
    QVERIFY(v.w.waitUntil([&] { return vm->current() == 2; }));
    // The address follows the page callback, which waits on the FakeClock; without this advance it
    // would stay on the second post.
    v.w.clock->advance(ExploreViewerModel::pageMs);
    const QSharedPointer<Post> third = notifier.state().posts.at(2);
    QVERIFY(v.w.waitUntil([&] {
      return v.w.router().location() == u"/reels/%1/%2"_s.arg(third->roomId()).arg(third->seq());
    }));
    // Back walks the trail: a run of short-video addresses is one entry.
    QTest::keyClick(&shown.window, Qt::Key_Escape);
    // Escape leaves the short videos altogether, though two of their addresses were visited.
    QVERIFY(v.w.waitUntil([&] { return !v.w.router().location().startsWith(u"/reels/"_s); }));
  }

  void shots_data()
  {
    QTest::addColumn<int>("width");
    QTest::newRow("700") << 700;
    QTest::newRow("1200") << 1200;
  }

  void shots()
  {
    QFETCH(int, width);
    // Five pictures for each mix of language and theme: the three pages, then the comments at half
    // and at full height. Two languages and three themes make 30.
    QList<QImage> sheet;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
        ViewerWorld v(0, 15, false, language);
        // Set before the window is shown, so the first frame already has the theme.
        v.w.scope.read(preferencesProvider).patch([&](Preferences p) {
          p.theme = theme;
          return p;
        });
        fillViewerFeed(v, language == u"fa"_s);
        QmlOnScreen shown(v.w, kViewerHost, {width, 760});
        QVERIFY(shown.rootItem());
        ExploreTabModel grid;
        grid.attach(v.w.scope);
        QVERIFY(v.w.waitUntil([&] { return grid.tiles()->rowCount() == 3; }));
        // The picture, the text with its file, the text alone; then the comments of the
        // picture.
        for (int page = 0; page < 3; ++page) {
          grid.open(page);
          QQuickItem* viewer = nullptr;
          QVERIFY(v.w.waitUntil(
              [&] { return (viewer = itemNamed(shown.rootItem(), u"exploreViewer"_s)); }));
          auto* vm = viewer->property("viewerModel").value<ExploreViewerModel*>();
          QVERIFY(v.w.waitUntil([&] { return vm->current() == page && vm->attached(); }));
          if (page == 0) {
            // Gives the picture up to 3 s to be ready before the window is grabbed; the text pages
            // have none to wait for.
            v.w.waitUntil(
                [&] {
                  for (QQuickItem* picture : itemsNamed(viewer, u"explore-picture"_s))
                    if (picture->property("ready").toBool())
                      return true;
                  return false;
                },
                3000);
          }
          // Animations run on real time, not on the FakeClock, so they need a real pause to
          // finish.
          QTest::qWait(300);
          sheet << shown.window.grabWindow();
          if (page == 0) {
            ExplorePostPageModel* pm = nullptr;
            // The viewer may hold the overlays of neighbouring pages too, so the model is picked
            // by the room and seq of the first post.
            for (QQuickItem* item : itemsNamed(viewer, u"explore-overlay"_s))
              if (auto* model =
                      item->parentItem()->property("pageModel").value<ExplorePostPageModel*>();
                  model && model->roomId() == vm->postAt(0)->roomId() &&
                  model->seq() == vm->postAt(0)->seq())
                pm = model;
            QVERIFY(pm);
            const int depth = v.w.navigator().depth();
            pm->openComments(true);
            QVERIFY(v.w.waitUntil([&] { return v.w.navigator().depth() == depth + 1; }));
            QTest::qWait(500);
            // Kept aside and added after the loop, so the three pages stay next to each other in
            // the sheet.
            commentsShot = shown.window.grabWindow();
            // A tap on the handle: the sheet at full height, the viewer told.
            QQuickItem* handle = itemNamed(shown.rootItem(), u"comments-handle"_s);
            QQuickItem* sheetItem = itemNamed(shown.rootItem(), u"comments-sheet"_s);
            QVERIFY(handle && sheetItem);
            // The middle of the handle is turned into window coordinates, so the click hits it at
            // both widths.
            QTest::mouseClick(&shown.window, Qt::LeftButton, Qt::NoModifier,
                              handle->mapToScene(handle->boundingRect().center()).toPoint());
            // A size of 1.0 is the full height. Both the viewer's flag and the sheet itself are
            // awaited, since one can change before the other.
            QVERIFY(v.w.waitUntil([&] {
              return vm->commentsFull() && sheetItem->property("size").toDouble() == 1.0;
            }));
            QTest::qWait(300);
            fullShot = shown.window.grabWindow();
            // The sheet is closed before Escape is pressed below, so that the key closes the
            // viewer and not the comments.
            v.w.navigator().top()->close();
            QVERIFY(v.w.waitUntil([&] { return !vm->commentsOpen() && !vm->commentsFull(); }));
          }
          QTest::keyClick(&shown.window, Qt::Key_Escape);
          // The old viewer has to be gone before the next tile opens, or the search by name could
          // find it again.
          QVERIFY(v.w.waitUntil([&] { return !itemNamed(shown.rootItem(), u"exploreViewer"_s); }));
        }
        sheet << commentsShot << fullShot;
      }
    }
    // The 5 matches the five pictures of each mix, and the width in the name keeps the two rows
    // from writing to the same sheet.
    keepSheet(sheet, 5, u"explore-viewer-%1"_s.arg(width));
  }

private:
  // Both are filled on page 0 and read once the three pages are done, within the same pass of
  // shots().
  QImage commentsShot;
  QImage fullShot;
};

// Supplies main(). The class with Q_OBJECT is declared in a source file, so the code moc makes for
// it has to be included after the class.
QTEST_MAIN(TestExploreViewer)
#include "tst_explore_viewer.moc"
