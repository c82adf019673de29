// The explore grid: what each tile shows (pictures, previews, text on its tint, the bare tint),
// the tint of every post, the tiles' model under the model tester, the next page once per
// approach to the end, a tile's tap in both grids, and the grid on screen (classic 3:4, short
// videos 9:16, empty and failed) at 700 and 1200 px in both languages, light and dark.

#include "chat/api/post_records.h"
#include "features/explore/explore_feed.h"
#include "features/explore/explore_tiles.h"
#include "features/explore/qml/explore_grid_model.h"
#include "features/home/home_rules.h"
#include "features/home/home_state.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "support/qml_on_screen.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"
#include "ui/view_shots.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QJsonArray>
#include <QPainter>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// Which of the two a grid asks depends on the classic switch of the server and not on the grid
// itself: the short videos and a tab without the switch use kForYou.
const QString kForYou = u"/api/v1/explore/for-you"_s;
const QString kFeed = u"/api/v1/explore/feed"_s;

// Extra fields go to two places: `message` into the message (body, attachments), `row` beside it
// (views). Anything put in the wrong one would not be where the tile looks for it.
QSharedPointer<Post> post(qint64 room, qint64 seq, const QJsonObject& message = {},
                          const QJsonObject& row = {})
{
  QJsonObject m{{"seq", seq}};
  for (auto it = message.begin(); it != message.end(); ++it)
    m.insert(it.key(), it.value());
  QJsonObject json{{"room_id", room}, {"message", m}};
  for (auto it = row.begin(); it != row.end(); ++it)
    json.insert(it.key(), it.value());
  return Post::fromJson(json, QDateTime::currentDateTimeUtc());
}

QJsonObject attachments(const QJsonObject& attachment)
{
  return {{"attachments", QJsonArray{attachment}}};
}

// Stands in for the client's way of making a link absolute, and gives the tests the same text to
// expect.
QString onServer(const QString& link)
{
  return u"https://q.example"_s + link;
}

/// A picture of `w` × `h` in `colour`, as PNG.
QByteArray pngOf(const QColor& colour, int w, int h)
{
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  QPainter painter(&image);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(h / 4);
  painter.setFont(font);
  painter.drawText(image.rect(), Qt::AlignCenter, u"m"_s);
  // The painter has to let go of the image before it is saved.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

/// The server's pictures under /media/<name>, each in a colour of its own; the size asked is
/// kept in `sizes`.
void servePictures(TestServer& server, QStringList* sizes = nullptr)
{
  // The route keeps the pointer and writes through it on each request, so a list passed in has to
  // outlive the server's use of it. Null means that no sizes are kept.
  server.route("GET", u"/media/<name>"_s, [sizes](const TestRequest& r) {
    if (sizes)
      *sizes << r.query.queryItemValue(u"size"_s);
    const QString name = r.params.value(u"name"_s);
    // The hue comes from the name, so a picture has the same colour each time it is fetched; the
    // remainder keeps it within 0 to 359.
    const QColor colour = QColor::fromHsv(int(qHash(name) % 360), 120, 190);
    // text() is used for its content type; the empty body is then replaced by the PNG bytes. At
    // 360 × 480 the picture is 3:4, the shape of a classic tile.
    TestResponse response = TestResponse::text(200, QString(), "image/png");
    response.body = pngOf(colour, 360, 480);
    return response;
  });
}

/// A feed of every kind of tile in `language`, views from 0 to 1 500 000.
void fillGrid(ExploreWorld& feed, bool fa)
{
  feed.addRoom({{"id", 12}, {"type", "channel"}, {"name", fa ? u"لیلا"_s : u"Leila"_s}});
  feed.addRoom({{"id", 30}, {"type", "community"}, {"name", fa ? u"عکاسی"_s : u"Photo"_s}});
  const QStringList texts =
      fa ? QStringList{u"صبح کنار رودخانه طرح زدم و نور عصر را دیدم"_s, u"سلام به همه"_s,
                       u"یک متن بلند که در چند خط می‌شکند تا جایی که جا دارد و بعد با سه نقطه تمام می‌شود، چون شش خط بیشتر جا نمی‌شود و بقیه‌اش پنهان می‌ماند تا کسی پست را باز کند و همه را بخواند"_s}
         : QStringList{u"Morning sketch by the river, then the evening light"_s, u"Hello all"_s,
                       u"A long text that breaks over several lines as far as the tile lets it "
                       u"and then ends with an ellipsis, since no more than six lines fit and "
                       u"the rest stays hidden until someone opens the post to read it all"_s};
  // The six values are dealt out in turn over the twelve posts: the first round gets 0, 12, 1500
  // and 48 000, the second 1 500 000, 999, 0 and 12. The same kind of tile thus appears with short
  // and long counts.
  const QList<qint64> views{0, 12, 1500, 48'000, 1'500'000, 999};
  int n = 0;
  // Each round adds a picture, a text, a video with a cover and a video without one. That makes
  // twelve posts for the classic grid and six for the short videos, a number the paging test
  // relies on. Rounds 0 and 2 go to room 12, round 1 to room 30.
  for (int round = 0; round < 3; ++round) {
    const qint64 room = round % 2 ? 30 : 12;
    const QString name = u"pic%1.png"_s.arg(round);
    feed.addPost(
        room, attachments({{"id", 10 + round}, {"mime", "image/png"}, {"url", "/media/" + name}}),
        {{"views", views.at(n++ % views.size())}});
    feed.addPost(room, {{"body", texts.at(round)}}, {{"views", views.at(n++ % views.size())}});
    // With "cover" set, the url names a picture and not the video, so the tile can show it like an
    // image.
    feed.addPost(room,
                 attachments({{"id", 20 + round},
                              {"mime", "video/mp4"},
                              {"url", u"/media/cover%1.png"_s.arg(round)},
                              {"cover", true}}),
                 {{"views", views.at(n++ % views.size())}});
    // Neither cover nor preview: this one leaves the tile with its bare tint.
    feed.addPost(room,
                 attachments({{"id", 30 + round}, {"mime", "video/mp4"}, {"url", "/media/v.mp4"}}),
                 {{"views", views.at(n++ % views.size())}});
  }
}

/// The explore tab over a navigator host, mirrored in Persian.
QByteArray tabDocument(bool reels)
{
  // The document is cut in two so that the value of `reels` can be put in between. The first part
  // is made a QByteArray because two plain literals cannot be joined with +.
  return QByteArray(R"(
import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Explore
Rectangle {
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    NavigatorHost {
        anchors.fill: parent
        initialPage: Component { ExploreTab { reels: )") +
         (reels ? "true" : "false") + R"( } }
    }
}
)";
}

// Returns a window of its own for each picture taken, with language and theme settled before a
// page is loaded into it. Just the theme is changed in the preferences; patch() hands in the
// current ones and takes back the edited copy.
std::unique_ptr<SignedInWindow> gridWorld(const QString& language,
                                          ThemeChoice theme = ThemeChoice::light)
{
  auto w = std::make_unique<SignedInWindow>(
      SignedInWindow::Options{.language = language, .openers = true});
  w->scope.read(preferencesProvider).patch([&](Preferences p) {
    p.theme = theme;
    return p;
  });
  return w;
}

// Called before a tab or a home screen exists, so the first page is already that of the wanted
// mode; a feed that is running would start over.
void setClassic(SignedInWindow& w, bool on)
{
  SessionNotifier& session = w.scope.read(sessionProvider);
  ServerInfo info = session.session()->info;
  info.features.insert(u"explore_classic"_s, on);
  session.updateInfo(info);
}

} // namespace

// The tests climb from plain functions to the screen: exploreTile() and the tint need no window,
// the tab model needs a signed-in window and its feed server, and the last ones load QML. Posts,
// pages and scrolling pass through ExploreTabModel to the same shared notifier that the feed tests
// use.
class TestExploreGrid : public QObject
{
  Q_OBJECT

private slots:
  // QTest runs this once ahead of all tests, so the choice is made before the first window is
  // created.
  void initTestCase() { useOpenGlWhenAvailable(); }

  // The rows follow the order in which a tile chooses. A picture comes first, if there is a client
  // to make its link absolute; then a video's preview, then the text, and the bare tint when
  // nothing else is left.
  void whatATileShows_data()
  {
    QTest::addColumn<QSharedPointer<Post>>("post");
    QTest::addColumn<bool>("client");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rightToLeft");
    const QJsonObject video{{"mime", "video/mp4"}, {"url", "/files/v.mp4"}, {"preview", "p1"}};
    // A copy of the video whose url now names the cover, while the mime type still says video: the
    // tile shows a picture and keeps its play icon.
    QJsonObject covered = video;
    covered.insert("url", "/files/v.jpg");
    covered.insert("cover", true);
    const QJsonObject image{{"mime", "image/jpeg"}, {"url", "/files/a.jpg"}, {"preview", "p2"}};
    // The link is made absolute and asks for the medium size with "?size=m"; the preview is passed
    // along with the picture.
    QTest::newRow("video with a server cover")
        << post(12, 1, attachments(covered)) << true << u"picture"_s << true
        << onServer(u"/files/v.jpg?size=m"_s) << u"p1"_s << QString() << false;
    QTest::newRow("image") << post(12, 2, attachments(image)) << true << u"picture"_s << false
                           << onServer(u"/files/a.jpg?size=m"_s) << u"p2"_s << QString() << false;
    // Without "cover" the url is the video file itself, which cannot be drawn as a picture, so
    // `picture` stays empty.
    QTest::newRow("video without a cover: its preview")
        << post(12, 3, attachments(video)) << true << u"preview"_s << true << QString() << u"p1"_s
        << QString() << false;
    QTest::newRow("covered video without a client: its preview")
        << post(12, 4, attachments(covered)) << false << u"preview"_s << true << QString()
        << u"p1"_s << QString() << false;
    // The marks of the bold text are removed and the line break becomes a space, so the tile gets
    // one run of plain words.
    QTest::newRow("text on its tint")
        << post(12, 5, {{"body", "**Hello** there\nfriends"}}) << true << u"text"_s << false
        << QString() << QString() << u"Hello there friends"_s << false;
    // The direction is taken from the text: the tile is built with the English setting and still
    // reads from right to left.
    QTest::newRow("Persian text") << post(12, 6, {{"body", u"سلام دوستان"_s}}) << true << u"text"_s
                                  << false << QString() << QString() << u"سلام دوستان"_s << true;
    // The image has a preview too, yet the tile falls back to the text and leaves `preview` empty;
    // it is videos that stand on their preview alone.
    QTest::newRow("image without a client: its text on the tint")
        << post(12, 7, QJsonObject{{"body", "Look"}, {"attachments", QJsonArray{image}}}) << false
        << u"text"_s << false << QString() << QString() << u"Look"_s << false;
    QJsonObject bare = video;
    bare.remove("preview");
    QTest::newRow("bare tint with the play icon")
        << post(12, 8, attachments(bare)) << true << u"tint"_s << true << QString() << QString()
        << QString() << false;
  }

  void whatATileShows()
  {
    QFETCH(QSharedPointer<Post>, post);
    QFETCH(bool, client);
    QFETCH(QString, kind);
    QFETCH(bool, video);
    QFETCH(QString, picture);
    QFETCH(QString, preview);
    QFETCH(QString, text);
    QFETCH(bool, rightToLeft);
    // An empty function is how a missing client is passed to exploreTile().
    const ExploreAbsolute absolute =
        client ? ExploreAbsolute([](const QString& link) { return onServer(link); })
               : ExploreAbsolute();
    const ExploreTile tile = exploreTile(post, absolute, false);
    QCOMPARE(tile.kind, kind);
    QCOMPARE(tile.video, video);
    QCOMPARE(tile.picture, picture);
    QCOMPARE(tile.preview, preview);
    QCOMPARE(tile.text, text);
    QCOMPARE(tile.rightToLeft, rightToLeft);
    // The tint is set for all kinds, also where a picture will cover it.
    QCOMPARE(tile.tint, exploreTintOf(*post));
  }

  // The rows are named after room + seq, and the index is that sum modulo 5, never negative: 7 + 9
  // = 16 gives 1, and -3 + 1 = -2 gives 3. The plain % of C++ would give -2 there, an index
  // outside the colour lists.
  void theTintOfAPost_data()
  {
    QTest::addColumn<qint64>("room");
    QTest::addColumn<qint64>("seq");
    QTest::addColumn<int>("index");
    QTest::newRow("0") << qint64(0) << qint64(0) << 0;
    QTest::newRow("16") << qint64(7) << qint64(9) << 1;
    QTest::newRow("-2") << qint64(-3) << qint64(1) << 3;
    QTest::newRow("-10") << qint64(-10) << qint64(0) << 0;
    QTest::newRow("-1") << qint64(-1) << qint64(0) << 4;
  }

  void theTintOfAPost()
  {
    QFETCH(qint64, room);
    QFETCH(qint64, seq);
    QFETCH(int, index);
    QCOMPARE(exploreTintIndex(room, seq), index);
    // The two lists are read side by side: entry i of both makes the pair of colours for index i.
    const QList<QRgb> firsts{0xFF5B8DEF, 0xFFEF5B8D, 0xFF2BB5A0, 0xFFB55BEF, 0xFFE8A13A};
    const QList<QRgb> seconds{0xFF7B5BEF, 0xFFEF8D5B, 0xFF2B8DB5, 0xFFEF5BC8, 0xFFE85D3A};
    const ExploreTint tint = exploreTintOf(*post(room, seq));
    QCOMPARE(tint.first.rgba(), firsts.at(index));
    QCOMPARE(tint.second.rgba(), seconds.at(index));
  }

  void theViewCount_data()
  {
    QTest::addColumn<qint64>("views");
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1 500") << qint64(1500) << false << u"1.5K"_s;
    // Persian changes the digits alone; the point and the K stay as they are.
    QTest::newRow("1 500 in Persian") << qint64(1500) << true << u"۱.۵K"_s;
    QTest::newRow("none") << qint64(0) << false << u"0"_s;
    // A count below zero is shown as 0 and not with a minus sign.
    QTest::newRow("negative") << qint64(-4) << false << u"0"_s;
  }

  void theViewCount()
  {
    QFETCH(qint64, views);
    QFETCH(bool, fa);
    QFETCH(QString, shown);
    QCOMPARE(exploreTile(post(12, 1, {}, {{"views", views}}), {}, fa).views, shown);
  }

  void theTilesModel()
  {
    ExploreGridModel model;
    // The tester follows the model's signals during all the changes below and reports a broken one
    // as a failure of this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QSharedPointer<Post> a = post(12, 1, {{"body", "a"}});
    const QSharedPointer<Post> b = post(12, 2, {{"body", "b"}});
    // A post twice in the list is two tiles.
    model.setTiles(exploreTiles({a, b, a}, {}, false));
    QCOMPARE(model.rowCount(), 3);
    // The number behind # counts earlier tiles of the same post: 12/1 at positions 0 and 2 gets #0
    // and #1. Keys therefore stay unique although the post repeats.
    QCOMPARE(model.data(model.index(0), ExploreGridModel::KeyRole).toString(), u"12/1#0"_s);
    QCOMPARE(model.data(model.index(2), ExploreGridModel::KeyRole).toString(), u"12/1#1"_s);
    QCOMPARE(model.data(model.index(1), ExploreGridModel::TextRole).toString(), u"b"_s);
    QCOMPARE(model.data(model.index(1), ExploreGridModel::KindRole).toString(), u"text"_s);
    QCOMPARE(model.data(model.index(1), ExploreGridModel::TintFirstRole).value<QColor>(),
             exploreTintOf(*b).first);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QSharedPointer<Post> c = post(30, 5, {{"body", "c"}}, {{"views", 1500}});
    // From a, b, a to b, a, c one tile goes, one comes and the rest move, all with the row count
    // still at 3. The count alone would not show a mistake, hence the look at the new last tile.
    model.setTiles(exploreTiles({b, a, c}, {}, false));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.data(model.index(2), ExploreGridModel::ViewsRole).toString(), u"1.5K"_s);
    model.setTiles({});
    QCOMPARE(model.rowCount(), 0);
  }

  void theNextPageOncePerApproachToTheEnd()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world, {.explorePageSize = 2});
    fillGrid(feed, false);
    ExploreTabModel tab;
    // The mode is set before attach(), which connects the tab to the shared feed and so gets the
    // first page loaded.
    tab.setReels(false);
    tab.attach(w.scope);
    ExploreNotifier& notifier = w.scope.read(exploreProvider);
    QTRY_COMPARE(notifier.state().posts.size(), 2);
    QCOMPARE(tab.phase(), u"grid"_s);
    QCOMPARE(tab.tiles()->rowCount(), 2);
    // more() marks the feed loading at once.
    const auto asked = [&] { return w.server.requestsTo("POST", kForYou).size(); };
    QCOMPARE(asked(), 1);
    // The end counts as near within 600 of the length: 1399 of 2000 is 601 away and asks nothing,
    // 1401 is 599 away and asks.
    tab.scrolled(0, 2000);
    tab.scrolled(1399, 2000);
    QVERIFY(!notifier.state().loading);
    tab.scrolled(1401, 2000);
    QVERIFY(notifier.state().loading);
    QTRY_COMPARE(notifier.state().posts.size(), 4);
    // The new tiles moved the end.
    tab.scrolled(1500, 4000);
    QVERIFY(!notifier.state().loading);
    // 500 from the new end, so this is a fresh approach and the third request.
    tab.scrolled(3500, 4000);
    QVERIFY(notifier.state().loading);
    QTRY_VERIFY(!notifier.state().loading);
    QCOMPARE(asked(), 3);
    // A page of posts held moves nothing: staying near the end asks no more, leaving it and
    // coming back asks again.
    const QJsonObject repeat{{"post", feed.postObject(notifier.state().posts.at(0)->roomId(),
                                                      notifier.state().posts.at(0)->seq())}};
    // This page holds one post that is already in the list, so the list stays at six and the
    // length of the grid does not change.
    w.server.once("POST", kForYou,
                  TestResponse::json(200, QJsonObject{{"items", QJsonArray{repeat}}}));
    // 2400 from the end is far enough to count as having left it; the next call, 500 away, is then
    // a new approach.
    tab.scrolled(3600, 6000);
    tab.scrolled(5500, 6000);
    QVERIFY(notifier.state().loading);
    QTRY_VERIFY(!notifier.state().loading);
    QCOMPARE(notifier.state().posts.size(), 6);
    // Both positions are still near the same end, and the request for this approach has been made.
    // Asking again here would repeat without end against a server that sends nothing new.
    tab.scrolled(5600, 6000);
    tab.scrolled(5900, 6000);
    QVERIFY(!notifier.state().loading);
    tab.scrolled(1000, 6000);
    tab.scrolled(5900, 6000);
    QVERIFY(notifier.state().loading);
    // These are the first page, two that brought posts, the one with the repeat and the one after
    // coming back. The wait is needed because the feed is marked loading before the request
    // reaches the server.
    QTRY_COMPARE(asked(), 5);
  }

  void aTileOpensItsPost()
  {
    SignedInWindow w({.openers = true});
    ExploreWorld feed(w.world);
    fillGrid(feed, false);
    ExploreTabModel reels;
    reels.setReels(true);
    reels.attach(w.scope);
    ExploreNotifier& notifier = w.scope.read(exploreProvider);
    QTRY_VERIFY(!notifier.state().posts.isEmpty());
    const QSharedPointer<Post> first = notifier.state().posts.at(0);
    reels.open(0);
    // A short video opens as an address made of its room and seq, so the router is asked and not
    // the navigator.
    QTRY_COMPARE(w.router().location(), u"/reels/%1/%2"_s.arg(first->roomId()).arg(first->seq()));
    // The classic grid opens the explore viewer above the home screen.
    ExploreTabModel classic;
    classic.attach(w.scope);
    // Taken after the short video was opened, so that the test counts just what the classic grid
    // adds.
    const int depth = w.navigator().depth();
    classic.open(0);
    // The viewer is pushed before open() returns, so no waiting is needed. It gets the position in
    // the feed and not the post itself.
    QCOMPARE(w.navigator().depth(), depth + 1);
    QCOMPARE(w.navigator().top()->name(), u"over"_s);
    QCOMPARE(w.navigator().top()->kind(), NavRoute::Kind::Overlay);
    QCOMPARE(w.navigator().top()->content().toUrl(),
             QUrl(u"qrc:/Quorel/Features/Explore/ExploreViewer.qml"_s));
    QCOMPARE(w.navigator().top()->properties().value(u"index"_s).toInt(), 0);
    // Out of range: nothing.
    classic.open(500);
    QCOMPARE(w.navigator().depth(), depth + 1);
  }

  void theEmptyAndFailedTexts_data()
  {
    QTest::addColumn<bool>("reels");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("no posts") << false << false << u"en"_s
                              << u"No posts yet. When public channels post, they appear here."_s;
    QTest::newRow("no videos") << true << false << u"en"_s
                               << u"No videos here yet. Videos posted in Explore show up here."_s;
    QTest::newRow("failed") << true << true << u"en"_s << u"Something went wrong"_s;
    QTest::newRow("failed in Persian") << false << true << u"fa"_s << u"مشکلی پیش آمد"_s;
    // The joiners that keep parts of a Persian word apart have no width, so they are written as
    // escapes to be visible here.
    QTest::newRow("no videos in Persian")
        << true << false << u"fa"_s
        << u"هنوز ویدیویی نیست. ویدیوهایی که در «شبکه» منتشر می\u200cشوند اینجا می\u200cآیند."_s;
  }

  void theEmptyAndFailedTexts()
  {
    QFETCH(bool, reels);
    QFETCH(bool, fails);
    QFETCH(QString, language);
    QFETCH(QString, text);
    SignedInWindow w({.language = language});
    ExploreWorld feed(w.world);
    // The tab without short videos reads the classic feed, and the feed takes that route once the
    // server's switch is on.
    if (!reels)
      setClassic(w, true);
    // reply() stays in force, unlike once(), so the refresh at the end fails as well.
    if (fails)
      w.server.reply("POST", reels ? kForYou : kFeed,
                     TestResponse::error(500, u"oops"_s, u"Broken"_s));
    ExploreTabModel tab;
    tab.setReels(reels);
    tab.attach(w.scope);
    // No event has been handled since attach(), so the first reply cannot be in yet.
    QCOMPARE(tab.phase(), u"loading"_s);
    // A failed first page ends in the same phase as an empty feed; the text is what tells them
    // apart.
    QTRY_COMPARE(tab.phase(), u"empty"_s);
    QCOMPARE(tab.emptyText(), text);
    // Pulling down asks again.
    w.server.clearRequests();
    // The requests were cleared, so the one expected now is the refresh. The indicator has to go
    // away even when that request fails.
    tab.refresh();
    QTRY_COMPARE(w.server.requestsTo("POST", reels ? kForYou : kFeed).size(), 1);
    QTRY_VERIFY(!tab.refreshing());
  }

  // A row without an address picks the explore tab through the scope, the others open the short
  // videos by their address. The last row leaves the classic switch off, and then the tab has its
  // own layout and no grid.
  void theHomeScreenShowsTheGrids_data()
  {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("classic");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<bool>("reels");
    QTest::newRow("short videos, narrow") << u"/reels"_s << false << 700 << true << true;
    QTest::newRow("short videos, wide") << u"/reels"_s << false << 1200 << true << true;
    QTest::newRow("classic tab, narrow") << QString() << true << 700 << true << false;
    QTest::newRow("classic tab, wide") << QString() << true << 1200 << true << false;
    QTest::newRow("the tab without the switch") << QString() << false << 700 << false << false;
  }

  void theHomeScreenShowsTheGrids()
  {
    QFETCH(QString, address);
    QFETCH(bool, classic);
    QFETCH(int, width);
    QFETCH(bool, grid);
    QFETCH(bool, reels);
    SignedInWindow w({.openers = true});
    ExploreWorld feed(w.world);
    fillGrid(feed, false);
    // Both the switch and the chosen tab are set before the home screen is created, so it comes up
    // in its final state.
    setClassic(w, classic);
    if (address.isEmpty())
      w.scope.read(tabProvider).set(home::ExploreTab);
    // `explore` gets the address in quotes, or a bare null when there is none; an empty text would
    // be a different value.
    const QByteArray document =
        R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Home
Rectangle {
    color: Theme.tokens.background
    HomeScreen { objectName: "home"; anchors.fill: parent; explore: )" +
        (address.isEmpty() ? QByteArray("null") : "\"" + address.toUtf8() + "\"") +
        R"( }
}
)";
    QmlOnScreen shown(w, document, {width, 760});
    QVERIFY(shown.rootItem());
    // Looks through all items of that name, since one may exist without being shown. The return
    // type is spelled out because the two returns, a pointer and nullptr, would not agree on one.
    const auto visibleTab = [&]() -> QQuickItem* {
      for (QQuickItem* item : itemsNamed(shown.rootItem(), u"explore-tab"_s))
        if (item->isVisible())
          return item;
      return nullptr;
    };
    if (grid) {
      QVERIFY(w.waitUntil([&] { return visibleTab() != nullptr; }));
      QCOMPARE(visibleTab()->property("reels").toBool(), reels);
      QVERIFY(w.waitUntil([&] { return itemsNamed(visibleTab(), u"explore-tile"_s).size() >= 3; }));
      // A placeholder may still be in the tree, but it must not be seen together with the grid.
      for (QQuickItem* item :
           itemsNamed(shown.rootItem(), reels ? u"placeholder:reels"_s : u"placeholder:explore"_s))
        QVERIFY(!item->isVisible());
    } else {
      // The explore tab's own layout, For you.
      QVERIFY(w.waitUntil([&] {
        for (QQuickItem* item : itemsNamed(shown.rootItem(), u"exploreSwitch"_s))
          if (item->isVisible())
            return true;
        return false;
      }));
      QVERIFY(!visibleTab());
    }
    // The picture is named after the row: "short videos, narrow" becomes
    // explore-home-short-videos-narrow, with spaces turned into dashes and the comma removed.
    keepScreenshot(
        shown.window.grabWindow(),
        u"explore-home-%1"_s.arg(
            QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u',')));
  }

  void shots_data()
  {
    QTest::addColumn<int>("width");
    QTest::newRow("700") << 700;
    QTest::newRow("1200") << 1200;
  }

  // Takes pictures for the eye and checks just that something has come up. Each picture has a
  // fresh window, so that feed, language and theme of one cannot reach the next.
  void shots()
  {
    QFETCH(int, width);
    QList<QImage> classic;
    QList<QImage> reels;
    QList<QImage> empty;
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark}) {
      for (const QString& language : {u"en"_s, u"fa"_s}) {
        const bool fa = language == u"fa"_s;
        for (const bool shortVideos : {false, true}) {
          auto w = gridWorld(language, theme);
          // Fifteen a page is more than the twelve posts there are, so one request fills the grid.
          ExploreWorld feed(w->world, {.explorePageSize = 15});
          servePictures(w->server);
          fillGrid(feed, fa);
          if (!shortVideos)
            setClassic(*w, true);
          QmlOnScreen shown(*w, tabDocument(shortVideos), {width, 760});
          QVERIFY(shown.rootItem());
          QVERIFY(w->waitUntil(
              [&] { return itemsNamed(shown.rootItem(), u"explore-tile"_s).size() >= 3; }));
          // That the tiles exist says nothing about their pictures, which are fetched separately,
          // so they get some time before the window is grabbed.
          QTest::qWait(400);
          (shortVideos ? reels : classic) << shown.window.grabWindow();
        }
        // No videos, and a failed first page.
        for (const bool fails : {false, true}) {
          auto w = gridWorld(language, theme);
          // The world gets no posts, so without the scripted error the first page is empty; both
          // cases end at the same text item.
          ExploreWorld feed(w->world);
          if (fails)
            w->server.reply("POST", kForYou, TestResponse::error(500, u"oops"_s, u"Broken"_s));
          QmlOnScreen shown(*w, tabDocument(true), {width, 760});
          QVERIFY(shown.rootItem());
          QVERIFY(w->waitUntil([&] {
            QQuickItem* text = itemNamed(shown.rootItem(), u"explore-empty-text"_s);
            return text && text->isVisible();
          }));
          QTest::qWait(200);
          empty << shown.window.grabWindow();
        }
      }
    }
    // The number is how many pictures each theme adds: two languages for the filled grids, and two
    // languages times empty and failed for the last sheet. The loops go through themes outermost,
    // so changing their order would mix up the sheets.
    keepSheet(classic, 2, u"explore-grid-classic-%1"_s.arg(width));
    keepSheet(reels, 2, u"explore-grid-reels-%1"_s.arg(width));
    keepSheet(empty, 4, u"explore-grid-empty-%1"_s.arg(width));
  }
};

// Painting text and showing QML need a GUI application, which the guiless main does not make.
QTEST_MAIN(TestExploreGrid)
#include "tst_explore_grid.moc"
