// The media viewer on screen: arrows, keys and tooltips in both reading directions, one item, a
// narrow window, full mode and Escape, Space and the current video, the zoom bar's clamps and
// "100%", Forward, and screenshots of a picture and a video in both languages, light and dark.

#include "features/media/fake_video_controller.h"
#include "features/media/media_viewer.h"
#include "features/media/qml/media_viewer_model.h"
#include "features/media/video_controller.h"
#include "kit/navigator.h"
#include "support/signed_in_window.h"
#include "ui/view_shots.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// The viewer's player: a clip of 1:35 at 0:41, 16:9, a minute buffered.
std::unique_ptr<FakeVideoController> viewerPlayer()
{
  auto player = std::make_unique<FakeVideoController>();
  player->positionMs = 41'000;
  player->durationMs = 95'000;
  player->bufferedMs = 60'000;
  player->ratio = 16.0 / 9;
  return player;
}

// A colour gradient and not a plain area, so that a drawn picture stands out in a screenshot. Red
// runs from 40 to just below 220 across the width, green from 90 to just below 190 down the
// height.
QByteArray png(int w, int h)
{
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgb(40 + 180 * x / w, 90 + 100 * y / h, 160));
  QByteArray bytes;
  // The buffer writes straight into bytes, so bytes has to be declared before it and outlive it.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// A window with its own QML engine on top of a SignedInWindow's scope. It only refers to that
// SignedInWindow, so the tests create the SignedInWindow first and it is destroyed last.
struct Viewer
{
  QQmlEngine engine;
  std::unique_ptr<QObject> object;
  QQuickWindow window;
  SignedInWindow& w;

  Viewer(SignedInWindow& win, QSize size)
      : w(win)
  {
    // Done before create(), because QML bindings already run while the component is being created.
    attachScope(&engine, &w.scope);
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine);
    // The navigator host fills the window and is declared after the text, so pushed routes are
    // drawn over it. The mirroring is inherited by the children and follows the interface
    // language, not the viewer's rtl argument.
    component.setData("import QtQuick\nimport Quorel.Ui\nimport Quorel.Kit\n"
                      "Rectangle { color: Theme.tokens.background\n"
                      "  LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true\n"
                      "  Text { x: 20; y: 120; text: 'The chat beneath'; font: Theme.ts(24);"
                      "         color: Theme.tokens.text }\n"
                      "  NavigatorHost { anchors.fill: parent }\n}",
                      QUrl());
    object.reset(component.create());
    // A constructor cannot fail a test by itself, so it prints the QML errors and stops before the
    // window is shown.
    if (!root()) {
      qWarning().noquote() << component.errorString();
      return;
    }
    window.resize(size);
    // This sets only the visual parent; the object still belongs to the unique_ptr. Its size is
    // set by hand because resizing the window does not resize the item.
    root()->setParentItem(window.contentItem());
    root()->setSize(QSizeF(size));
    window.show();
    window.requestActivate();
    (void)QTest::qWaitForWindowExposed(&window);
    (void)QTest::qWaitForWindowActive(&window);
  }
  // Members are destroyed in reverse order, the window before the object. The root is therefore
  // taken out of the window first, and then deleted while the window and the engine both still
  // exist.
  ~Viewer()
  {
    if (root())
      root()->setParentItem(nullptr);
    object.reset();
  }
  QQuickItem* root() const { return qobject_cast<QQuickItem*>(object.get()); }
  /// A key pressed and released on the viewer: straight to it, so that another test's
  /// window taking the display's focus cannot swallow it.
  void key(Qt::Key k)
  {
    // sendEvent delivers at once, so the key has been handled when this function returns. Only
    // effects that are animated or delayed need a QTRY check.
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QGuiApplication::sendEvent(item(u"mediaViewer"_s), &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QGuiApplication::sendEvent(item(u"mediaViewer"_s), &release);
  }
  // Finds hidden items too, which lets a test check that an arrow or a button is not visible.
  // Where several pages may hold an item with the same name, shown() picks one that can be seen.
  QQuickItem* item(const QString& name) const
  {
    const QList<QQuickItem*> found = itemsNamed(root(), name);
    return found.isEmpty() ? nullptr : found.first();
  }
  /// The first item named `name` that is shown.
  QQuickItem* shown(const QString& name) const
  {
    for (QQuickItem* i : itemsNamed(root(), name))
      if (i->isVisible())
        return i;
    return nullptr;
  }
  // Returns false when the push is refused, or when the viewer and its model have not both
  // appeared within 3 seconds. Tests check the result first, since model() and item() may return
  // null until then.
  bool open(const QList<MediaItem>& items, int initial, bool rtl)
  {
    if (!pushMediaViewer(w.scope, items, initial, rtl))
      return false;
    return QTest::qWaitFor([&] { return item(u"mediaViewer"_s) && model(); }, 3000);
  }
  MediaViewerModel* model() const
  {
    QQuickItem* viewer = item(u"mediaViewer"_s);
    return viewer ? viewer->property("model").value<MediaViewerModel*>() : nullptr;
  }
  // Clicks the middle of the target through the window, so whatever lies on top there gets the
  // click. The target must not be null.
  void click(QQuickItem* target)
  {
    const QPointF c = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, c.toPoint());
  }
  QString tooltipOf(QQuickItem* arrow) const { return arrow->property("tooltip").toString(); }
  bool viewerOpen() const
  {
    // Asks the navigator and not the item tree, so it tells which route is on top whatever is
    // still drawn.
    NavRoute* top = w.navigator().top();
    return top && top->name() == u"mediaViewer"_s;
  }
};

// The id is part of the served path, so pictures of one test need different ids. Without a seq the
// item cannot be forwarded, which is what most tests want.
MediaItem picture(SignedInWindow& w, int id, int width = 1200, int height = 800,
                  std::optional<qint64> seq = std::nullopt)
{
  const QString path = u"/pics/"_s + QString::number(id) + u".png"_s;
  const QByteArray body = png(width, height);
  // The bytes are captured by value because the server calls this handler after the function has
  // returned.
  w.server.route("GET", path, [body](const TestRequest&) {
    return TestResponse{200, {{"Content-Type", "image/png"}}, body};
  });
  // The sizes in the record are those of the served PNG, so the box worked out before loading fits
  // the picture.
  return MediaItem{.attachment = {{u"id"_s, id},
                                  {u"mime"_s, u"image/png"_s},
                                  {u"name"_s, QString::number(id) + u".png"_s},
                                  {u"width"_s, width},
                                  {u"height"_s, height}},
                   .url = w.base() + path,
                   .roomId = 0,
                   .seq = seq,
                   .authorName = u"Sara"_s,
                   .createdAt = QDateTime(QDate(2024, 5, 2), QTime(10, 30))};
}

// Carries no width, height, seq or time. The address is only a placeholder: the fake players
// ignore it, and realVideo puts its own in its place.
MediaItem video(int id)
{
  return MediaItem{
      .attachment = {{u"id"_s, id}, {u"mime"_s, u"video/mp4"_s}, {u"name"_s, u"clip.mp4"_s}},
      .url = u"https://v.example/clip.mp4"_s,
      .roomId = 0,
      .authorName = u"Kian"_s};
}

// Call this before the viewer is opened, so that the video page gets its player from here. Tests
// reach the players through FakeVideoController::made.
void useFakePlayers(SignedInWindow& w)
{
  w.scope.override(
      videoControllerFactoryProvider,
      std::make_unique<VideoControllerFactory>(VideoControllerFactory{
          [](const QUrl&) -> std::unique_ptr<VideoController> { return viewerPlayer(); }}));
}

} // namespace

class TstMediaViews : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { startViewTest(); }

  // Arrows and their tooltips, the arrow keys: a left-to-right list, a right-to-left gallery
  // and room mode in Persian (never reversed).
  void arrows_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<int>("initial");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("leftTip");
    QTest::addColumn<QString>("rightTip");
    // The index after a click on the right arrow, or the start index when that arrow is hidden and
    // cannot be clicked.
    QTest::addColumn<int>("afterRight");
    // The index after the Left key, pressed from the start index again.
    QTest::addColumn<int>("afterLeftKey");
    QTest::newRow("ltr first") << u"en"_s << false << 0 << false << true << u"Previous"_s
                               << u"Next"_s << 1 << 0;
    // On the last page of three the right arrow is gone, so the index stays 2, and the Left key
    // leads to 1.
    QTest::newRow("ltr last") << u"en"_s << false << 2 << true << false << u"Previous"_s
                              << u"Next"_s << 2 << 1;
    // In the mirrored gallery the left side means "next": its tooltip says so, and the Left key
    // goes from 0 to 1. There is nothing before index 0, so the right arrow is hidden.
    QTest::newRow("rtl gallery first")
        << u"fa"_s << true << 0 << true << false << u"بعدی"_s << u"قبلی"_s << 0 << 1;
    // The words are Persian, but the sides are those of the left-to-right rows: left is "previous"
    // and cannot move from 0.
    QTest::newRow("rtl room mode")
        << u"fa"_s << false << 0 << false << true << u"قبلی"_s << u"بعدی"_s << 1 << 0;
  }
  void arrows()
  {
    QFETCH(QString, language);
    QFETCH(bool, rtl);
    QFETCH(int, initial);
    SignedInWindow w({.language = language});
    Viewer v(w, QSize(1000, 700));
    QVERIFY(v.open({picture(w, 1), picture(w, 2), picture(w, 3)}, initial, rtl));
    QQuickItem* left = v.item(u"viewerLeftArrow"_s);
    QQuickItem* right = v.item(u"viewerRightArrow"_s);
    QVERIFY(left && right);
    QTEST(left->isVisible(), "left");
    QTEST(right->isVisible(), "right");
    QTEST(v.tooltipOf(left), "leftTip");
    QTEST(v.tooltipOf(right), "rightTip");
    // U+06F1 is the Persian digit one, so adding the start index gives the page's position: index
    // 0 shows as one, index 2 as three. This works for single digits, which is enough for three
    // pages.
    QCOMPARE(v.item(u"viewerCounter"_s)->property("text").toString(),
             language == u"fa"_s ? QString(u"%1 / ۳"_s).arg(QChar(0x06F1 + initial))
                                 : QString::number(initial + 1) + u" / 3"_s);
    QFETCH(int, afterRight);
    if (right->isVisible())
      v.click(right);
    QTRY_COMPARE(v.model()->index(), afterRight);
    // Back to the start, then the Left key.
    QQuickItem* pager = v.item(u"mediaPager"_s);
    // Written to the pager directly, so that the key test does not depend on where the click
    // ended. The model's index has to follow it.
    pager->setProperty("currentIndex", initial);
    QTRY_COMPARE(v.model()->index(), initial);
    v.key(Qt::Key_Left);
    QFETCH(int, afterLeftKey);
    QTRY_COMPARE(v.model()->index(), afterLeftKey);
  }

  void oneItem()
  {
    SignedInWindow w;
    Viewer v(w, QSize(1000, 700));
    QVERIFY(v.open({picture(w, 1)}, 0, false));
    QVERIFY(!v.item(u"viewerCounter"_s)->isVisible());
    QVERIFY(!v.item(u"viewerLeftArrow"_s)->isVisible());
    QVERIFY(!v.item(u"viewerRightArrow"_s)->isVisible());
    // With one page both keys have no target, so the index must stay 0.
    v.key(Qt::Key_Right);
    v.key(Qt::Key_Left);
    QCOMPARE(v.model()->index(), 0);
    // No seq: no Forward.
    QVERIFY(!v.item(u"viewerForward"_s)->isVisible());
    // The item also has a file name, 1.png; the author's name comes first.
    QCOMPARE(v.item(u"viewerTitle"_s)->property("text").toString(), u"Sara"_s);
    QVERIFY(v.item(u"viewerDate"_s)->isVisible());
  }

  void narrowWindow()
  {
    SignedInWindow w;
    Viewer v(w, QSize(600, 700));
    QVERIFY(v.open({picture(w, 1), picture(w, 2), picture(w, 3)}, 0, false));
    // There is a next page, yet the arrow is hidden: at 600 wide there are no arrows, while the
    // tests at 1000 wide show them. The keys must go on working without them.
    QVERIFY(!v.item(u"viewerRightArrow"_s)->isVisible());
    v.key(Qt::Key_Right);
    QTRY_COMPARE(v.model()->index(), 1);
    v.key(Qt::Key_Left);
    QTRY_COMPARE(v.model()->index(), 0);
    // Holding the key moves one page at most: its repeats count for nothing.
    for (bool repeat : {false, true, true}) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), repeat);
      QGuiApplication::sendEvent(v.item(u"mediaViewer"_s), &press);
    }
    // A fixed wait on purpose. QTRY_COMPARE would be content as soon as the index was 1 and would
    // miss a second move arriving later.
    QTest::qWait(300);
    QCOMPARE(v.model()->index(), 1);
  }

  void escapeInFullMode()
  {
    SignedInWindow w;
    Viewer v(w, QSize(1000, 700));
    QVERIFY(v.open({picture(w, 1), picture(w, 2)}, 0, false));
    // Full mode hides the top bar and the arrows, although there is a next page here.
    v.model()->toggleFull();
    QVERIFY(!v.item(u"viewerTopBar"_s)->isVisible());
    QVERIFY(!v.item(u"viewerRightArrow"_s)->isVisible());
    // The first Escape only leaves full mode and keeps the viewer open; the second one closes it.
    v.key(Qt::Key_Escape);
    QVERIFY(!v.model()->full());
    QVERIFY(v.viewerOpen());
    QVERIFY(v.item(u"viewerTopBar"_s)->isVisible());
    v.key(Qt::Key_Escape);
    QTRY_VERIFY(!v.viewerOpen());
  }

  // Space plays and pauses the current video only.
  void spaceKey()
  {
    SignedInWindow w;
    useFakePlayers(w);
    Viewer v(w, QSize(1000, 700));
    QVERIFY(v.open({video(1), picture(w, 2)}, 0, false));
    // The player is created by the page, perhaps a moment after the viewer opens, so wait for it
    // before using first().
    QTRY_COMPARE(FakeVideoController::made.size(), 1);
    FakeVideoController* player = FakeVideoController::made.first();
    player->settle(true);
    QVERIFY(player->isPlaying); // current when ready: plays by itself
    v.key(Qt::Key_Space);
    QVERIFY(!player->isPlaying);
    QVERIFY(v.shown(u"videoPlayButton"_s));
    v.key(Qt::Key_Space);
    QVERIFY(player->isPlaying);
    v.key(Qt::Key_Right);
    QTRY_COMPARE(v.model()->index(), 1);
    // Once its page is left the player may be gone, so it is looked up again and the earlier
    // pointer is not used. The count is taken before Space, so a start on the hidden page would
    // show up as a difference.
    const int plays =
        FakeVideoController::made.isEmpty() ? 0 : FakeVideoController::made.first()->plays;
    v.key(Qt::Key_Space);
    if (!FakeVideoController::made.isEmpty()) {
      QVERIFY(!FakeVideoController::made.first()->isPlaying);
      QCOMPARE(FakeVideoController::made.first()->plays, plays);
    }
  }

  // A video that cannot play: the error icon; a double click still toggles full mode.
  void failedVideo()
  {
    SignedInWindow w;
    useFakePlayers(w);
    Viewer v(w, QSize(1000, 700));
    QVERIFY(v.open({video(1)}, 0, false));
    QTRY_COMPARE(FakeVideoController::made.size(), 1);
    // Ends the preparation with a failure; the spinner must give way to the error icon.
    FakeVideoController::made.first()->settle(false);
    QVERIFY(v.shown(u"videoError"_s));
    QVERIFY(!v.shown(u"videoSpinner"_s));
    QQuickItem* area = v.item(u"videoArea"_s);
    const QPoint c = area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint();
    QTest::mouseDClick(&v.window, Qt::LeftButton, Qt::NoModifier, c);
    QTRY_VERIFY(v.model()->full());
    // The double click must not try to start a player that failed.
    QCOMPARE(FakeVideoController::made.first()->plays, 0);
  }

  // A start that fails is tried again without sound; the mute button then offers "Unmute".
  void mutedRetry()
  {
    SignedInWindow w;
    useFakePlayers(w);
    Viewer v(w, QSize(1000, 700));
    QVERIFY(v.open({video(1)}, 0, false));
    QTRY_COMPARE(FakeVideoController::made.size(), 1);
    QQuickItem* mute = v.item(u"videoMute"_s);
    // Set before settle(), because becoming ready already starts the current video. The 1 makes
    // the first start fail and lets the next one through.
    FakeVideoController::made.first()->failingStarts = 1;
    FakeVideoController::made.first()->settle(true);
    // Two starts: the failed one and the silent one after it.
    QCOMPARE(FakeVideoController::made.first()->plays, 2);
    QVERIFY(FakeVideoController::made.first()->isPlaying);
    QCOMPARE(FakeVideoController::made.first()->level, 0.0);
    QCOMPARE(mute->property("tooltip").toString(), u"Unmute"_s);
    QCOMPARE(mute->property("icon").toString(), u"volume_off"_s);
    // A click brings the sound back to full level, and the button then offers the opposite action.
    v.click(mute);
    QCOMPARE(FakeVideoController::made.first()->level, 1.0);
    QCOMPARE(mute->property("tooltip").toString(), u"Mute"_s);
  }

  // The zoom buttons stay between the fitted scale and 8 times it; actual size reads "100%".
  void zoomBar()
  {
    SignedInWindow w;
    Viewer v(w, QSize(1000, 700));
    QVERIFY(v.open({picture(w, 1, 2000, 1000)}, 0, false));
    QQuickItem* page = v.item(u"imagePage"_s);
    // The base scale depends on the loaded picture, so nothing below may be read earlier.
    QTRY_VERIFY_WITH_TIMEOUT(page->property("loaded").toBool(), 5000);
    QQuickItem* percent = v.item(u"zoomPercent"_s);
    const double base = page->property("base").toDouble();
    // The width decides: 1000 / 2000 is 0.5, while the height alone would allow 700 / 1000 = 0.7.
    QCOMPARE(base, 0.5); // 2000 wide in 1000
    QCOMPARE(percent->property("text").toString(), u"50%"_s);
    // Already at the lower limit, so the click changes nothing.
    v.click(v.item(u"zoomOut"_s));
    QCOMPARE(page->property("zoom").toDouble(), base);
    // More clicks than are needed to reach the limit; the extra ones must leave the zoom at 8 *
    // 0.5 = 4, shown as 400%.
    for (int i = 0; i < 8; ++i)
      v.click(v.item(u"zoomIn"_s));
    QCOMPARE(page->property("zoom").toDouble(), 8 * base);
    QCOMPARE(percent->property("text").toString(), u"400%"_s);
    v.click(v.item(u"zoomActual"_s));
    QCOMPARE(page->property("zoom").toDouble(), 1.0);
    QCOMPARE(percent->property("text").toString(), u"100%"_s);
    v.click(v.item(u"zoomFit"_s));
    QCOMPARE(page->property("zoom").toDouble(), base);
  }

  void forwardNeedsSeq()
  {
    SignedInWindow w;
    Viewer v(w, QSize(1000, 700));
    // Only the first picture has a seq, 12. The button must follow the current page and not the
    // list as a whole.
    QVERIFY(v.open({picture(w, 1, 800, 600, 12), picture(w, 2)}, 0, false));
    QTRY_VERIFY(v.item(u"viewerForward"_s)->isVisible());
    v.key(Qt::Key_Right);
    QTRY_COMPARE(v.model()->index(), 1);
    QVERIFY(!v.item(u"viewerForward"_s)->isVisible());
  }

  // A real clip (H.264 in MP4, made by ffmpeg) through Qt Multimedia: its picture is drawn.
  void realVideo()
  {
    const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
    // The clip is made on the spot, so the test is skipped where the tool is missing and does not
    // fail there.
    if (ffmpeg.isEmpty())
      QSKIP("ffmpeg is not installed");
    QTemporaryDir dir;
    QProcess p;
    // Two seconds of a 320 by 180 test pattern, in the widely supported yuv420p pixel format.
    p.start(ffmpeg, {u"-loglevel"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                     u"testsrc=duration=2:size=320x180:rate=15"_s, u"-c:v"_s, u"libx264"_s,
                     u"-pix_fmt"_s, u"yuv420p"_s, dir.filePath(u"c.mp4"_s)});
    // waitForFinished is also false when the process could not start or took longer than a minute.
    QVERIFY(p.waitForFinished(60'000) && p.exitCode() == 0);
    QFile f(dir.filePath(u"c.mp4"_s));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray body = f.readAll();
    SignedInWindow w;
    // Answers range requests, which media players use to read parts of a file. Without a Range
    // header the whole clip is sent with 200, and Accept-Ranges tells the player that it may ask
    // for parts.
    w.server.route("GET", u"/clips/c.mp4"_s, [body](const TestRequest& r) {
      const QByteArray range = r.header("Range");
      if (!range.startsWith("bytes="))
        return TestResponse{200, {{"Content-Type", "video/mp4"}, {"Accept-Ranges", "bytes"}}, body};
      // The start lies between "bytes=" and the dash: for "bytes=100-" the dash is at 9, so three
      // characters are taken and from is 100. The reply runs from there to the last byte, and
      // Content-Range states exactly that.
      const qint64 from = range.mid(6, range.indexOf('-') - 6).toLongLong();
      return TestResponse{206,
                          {{"Content-Type", "video/mp4"},
                           {"Content-Range", "bytes " + QByteArray::number(from) + '-' +
                                                 QByteArray::number(body.size() - 1) + '/' +
                                                 QByteArray::number(body.size())}},
                          body.mid(from)};
    });
    // No fake players in this test: the default factory has to open the address.
    Viewer v(w, QSize(900, 600));
    MediaItem clip = video(1);
    clip.url = w.base() + u"/clips/c.mp4"_s;
    QVERIFY(v.open({clip}, 0, false));
    QTRY_VERIFY_WITH_TIMEOUT(v.shown(u"videoControls"_s), 20'000);
    // Gives the decoder time to deliver some frames, while staying well inside the clip's two
    // seconds.
    QTest::qWait(700);
    v.click(v.item(u"videoToggle"_s)); // pause where it is
    QTest::qWait(300);
    const QImage shot = v.window.grabWindow();
    keepScreenshot(shot, u"media_viewer_real_video"_s);
    // The test picture's colour bars are drawn in the middle of the page.
    QSet<QRgb> colours;
    // Twenty points along the middle row, given in window units for a width of 900. The shot may
    // have more pixels than that on a high-density display, so x is scaled: 200 becomes 400 in a
    // shot 1800 wide.
    for (int x = 200; x < 700; x += 25)
      colours << shot.pixel(x * shot.width() / 900, shot.height() / 2);
    // A plain background or an empty player area would give only a few colours; the pattern's bars
    // give more.
    QVERIFY2(colours.size() > 3, "the video's picture is not drawn");
  }

  void shots_data() { languageThemeRows(); }
  void shots()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    SignedInWindow w({.language = language});
    useFakePlayers(w);
    // The theme is set before a viewer exists, so both shots are drawn in it from the start.
    w.scope.read(preferencesProvider).patch([&](Preferences p) {
      p.theme = theme;
      return p;
    });
    QList<QImage> shots;
    {
      // Each viewer lives in its own block, so the first window is gone before the second one
      // opens.
      Viewer v(w, QSize(900, 600));
      // The seq of 5 brings the Forward button into the shot, and the second picture brings the
      // counter and an arrow.
      QVERIFY(v.open({picture(w, 1, 1600, 900, 5), picture(w, 2)}, 0, language == u"fa"_s));
      QQuickItem* page = v.item(u"imagePage"_s);
      QTRY_VERIFY_WITH_TIMEOUT(page->property("loaded").toBool(), 5000);
      // Lets animations come to rest, so that the sheet looks the same from run to run.
      QTest::qWait(400);
      shots << v.window.grabWindow();
      // Both viewers share one navigator, so this route has to be closed or it would still be
      // there for the second viewer.
      w.navigator().top()->close();
    }
    {
      Viewer v(w, QSize(900, 600));
      QVERIFY(v.open({picture(w, 3), video(4)}, 1, false));
      QTRY_COMPARE(FakeVideoController::made.size(), 1);
      // Being ready starts the video, so it is paused at once to show the controls in a steady
      // state.
      FakeVideoController::made.first()->settle(true);
      FakeVideoController::made.first()->pause();
      QTest::qWait(400);
      shots << v.window.grabWindow();
    }
    // The row's tag becomes part of the file name, with spaces turned into underscores, so the
    // rows do not overwrite each other's sheets.
    keepSheet(shots, 2,
              u"media_viewer_"_s +
                  QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
  }
};

QUOREL_VIEW_TEST_MAIN(TstMediaViews)
#include "tst_media_views.moc"
