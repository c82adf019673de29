// Avatars, presence dots, badges and network pictures in views: the presence table, image
// sources at decode widths, a photo fetched through the window's loader, outside networks'
// names and badges, and screenshots.
#include "account/session_notifier.h"
#include "base/clock.h"
#include "base/qml_scope.h"
#include "l10n/s.h"
#include "media/images/image_loader.h"
#include "shell/qml/app_main.h"
#include "test_server.h"
#include "ui/networks.h"
#include "ui/qml/pictures.h"
#include "ui/qml/presence.h"
#include "view_shots.h"

#include <QBuffer>
#include <QPainter>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// `size` of white with a red circle of a third of the shorter side's radius at its centre, as
/// PNG, or of `colour` alone.
QByteArray pngOf(QSize size, QColor colour = {})
{
  QImage image(size, QImage::Format_RGB32);
  // A default-built QColor is invalid, which is how "no colour given" is told from a real one:
  // pngOf(size) gives the circle on white, pngOf(size, Qt::blue) a plain blue picture.
  image.fill(colour.isValid() ? colour : QColor(Qt::white));
  if (!colour.isValid()) {
    // The painter lives in this block so that it has finished with the image before the image is
    // saved below.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    // Whole-number division: 400 × 200 gives 200 / 3 = 66, so the circle is 132 across.
    const int r = std::min(size.width(), size.height()) / 3;
    painter.drawEllipse(QPointF(size.width() / 2.0, size.height() / 2.0), r, r);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The result is a plain value, so a caller can still change it, as the tests of late replies do
// with withDelay().
TestResponse pngReply(const QByteArray& bytes)
{
  TestResponse reply;
  reply.headers = {{"Content-Type", "image/png"}};
  reply.body = bytes;
  return reply;
}

/// The extent of the clearly red pixels of a window's shot, in logical pixels.
QRectF redIn(const QImage& shot)
{
  // Starts null, and a null rectangle united with a pixel is that pixel's. With no red at all it
  // stays null, so the result's isEmpty() is how callers ask whether any red is on screen.
  QRect box;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      // An edge pixel half blended with white, about (255, 128, 128), does not count, so the box
      // may be slightly smaller than the shape drawn.
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
        box |= QRect(x, y, 1, 1);
    }
  // The loops above run over device pixels. At a ratio of 2, a box 320 of them wide is returned as
  // 160, so callers can compare with sizes in QML units.
  const qreal dpr = shot.devicePixelRatio();
  return QRectF(box.x() / dpr, box.y() / dpr, box.width() / dpr, box.height() / dpr);
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds. Views
// and servers are locals of each test; openGl_ is the one member they share. Where a test has
// both, the server is declared before the view, so the view is destroyed first and its server is
// still there while it goes.
class TestPictures : public QObject
{
  Q_OBJECT

  bool openGl_ = false;

private Q_SLOTS:
  // Runs before the other slots, so openGl_ is settled when they read it. The tests that need
  // shaders skip themselves when it is false.
  void initTestCase() { openGl_ = test::startViewTest(); }

  void presence_data()
  {
    // Each row must stream its values in the order and with the types of these columns. QRgb is an
    // unsigned int, so rgba() fits the uint column.
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("presence");
    QTest::addColumn<uint>("colour");
    QTest::addColumn<bool>("hollow");
    QTest::addColumn<bool>("bar");
    // The online and busy colours are read from the light tokens and follow a change there; the
    // other rows pin fixed values.
    const Tokens t = Tokens::light();
    QTest::newRow("online") << true << u"online"_s << t.presenceOnline().rgba() << false << false;
    // Online with no presence word is expected to look just like "online".
    QTest::newRow("online, no presence")
        << true << QString() << t.presenceOnline().rgba() << false << false;
    QTest::newRow("busy") << true << u"busy"_s << t.presenceBusy().rgba() << false << true;
    QTest::newRow("away") << true << u"away"_s << 0xFFB68D25u << false << false;
    QTest::newRow("invisible") << true << u"invisible"_s << 0xFF6C727Au << true << false;
    // When the account is not online the presence word must not matter: "online" and "busy" both
    // give the hollow look of "invisible", and the busy bar goes too.
    QTest::newRow("not online") << false << u"online"_s << 0xFF6C727Au << true << false;
    QTest::newRow("not online, busy") << false << u"busy"_s << 0xFF6C727Au << true << false;
  }

  void presence()
  {
    QFETCH(bool, online);
    QFETCH(QString, presence);
    QFETCH(uint, colour);
    QFETCH(bool, hollow);
    QFETCH(bool, bar);
    const PresenceLook look = presenceLook(Tokens::light(), online, presence);
    // Compared as packed ARGB, so the alpha counts as well.
    QCOMPARE(look.color.rgba(), colour);
    QCOMPARE(look.hollow, hollow);
    QCOMPARE(look.bar, bar);
  }

  void dotSizes()
  {
    QCOMPARE(presenceDiameter(40), 14);
    QCOMPARE(presenceDiameter(56), 14);
    // Just under the step at 40: a size rounded to 40 before the comparison would wrongly give 14.
    QCOMPARE(presenceDiameter(39.5), 10);
    QCOMPARE(presenceDiameter(32), 10);
  }

  void sources_data()
  {
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("prefix");
    // The number in the address is the decode width. 100 × 2 = 200 device pixels is expected to
    // ask for 256, and 43 × 1.5 = 64.5 for 128: more than is needed, not less.
    QTest::newRow("100 at 2") << 100.0 << 2.0 << u"image://net/256/"_s;
    QTest::newRow("43 at 1.5") << 43.0 << 1.5 << u"image://net/128/"_s;
    // An item with no bound on its width has no size to decode for, and 0 stands for the full
    // size.
    QTest::newRow("unbounded: full size") << qInf() << 1.0 << u"image://net/0/"_s;
  }

  void sources()
  {
    QFETCH(qreal, width);
    QFETCH(qreal, ratio);
    QFETCH(QString, prefix);
    // Nothing is fetched here: the test asks for addresses and compares them. The cache, clock and
    // loader are declared before Pictures, which is built on them, so they outlive it.
    PreviewCache previews;
    FakeClock clock;
    ImageLoader loader(clock, {});
    Pictures pictures(previews, loader);
    const QString address = u"https://s.example/f/1.jpg?exp=1&sig=2"_s;
    const QString source = pictures.sizedNetImage(address, width, ratio).toString();
    // Just the prefix is compared; how the address itself is written after it is left open.
    QVERIFY2(source.startsWith(prefix), qPrintable(source));
    // An empty address must give an empty URL, not a provider address with nothing behind the
    // width.
    QVERIFY(pictures.sizedNetImage(QString(), width, ratio).isEmpty());
    QCOMPARE(pictures.netImage(address), pictures.sizedNetImage(address, 0));
  }

  void avatarsAndBadges()
  {
    TestServer server;
    QVERIFY(server.listen());
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(QColor(0xE0, 0x8A, 0x3C));
    QPainter painter(&photo);
    painter.setBrush(QColor(0x2A, 0x5C, 0xA8));
    painter.drawEllipse(QRect(120, 60, 160, 160));
    // Ended by hand because the painter stays in scope to the end of the test, while the photo is
    // saved a few lines below.
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG");
    TestResponse reply;
    reply.headers = {{"Content-Type", "image/jpeg"}};
    reply.body = jpeg;
    // Registered by its bare path, although the address the view gets carries a query; the
    // requests are counted by the bare path too.
    server.reply("GET", u"/files/photo.jpg"_s, reply);

    const QString source = QFINDTESTDATA("AvatarSample.qml");
    // QFINDTESTDATA gives an empty string when it does not find the file, so a lost sample stops
    // the test here and not later in a view.
    QVERIFY(!source.isEmpty());
    QList<QImage> shots;
    for (const auto& [theme, language] :
         {std::pair{ThemeChoice::light, u"fa"_s}, std::pair{ThemeChoice::dark, u"fa"_s},
          std::pair{ThemeChoice::light, u"en"_s}, std::pair{ThemeChoice::dark, u"en"_s}}) {
      // The view is destroyed at the end of each turn of the loop; the shots stay valid because a
      // QImage holds its own pixels.
      auto host = showView(source, theme, language);
      QVERIFY(host);
      // A fresh cache folder per view: the photo comes over the network each time.
      QVERIFY(host->item()->setProperty(
          "photo", server.url(u"/files/photo.jpg?exp=1&sig=x&v="_s + language).toString()));
      // Waits for the photo's arrival; the fixed wait after it leaves time for the rest of the
      // view to be drawn.
      QTRY_VERIFY(host->item()->property("photoShown").toBool());
      QTest::qWait(150);
      shots << host->window->grabWindow();
    }
    // Kept before the skip below, so the sheet and the check of the request are also made on a
    // machine without OpenGL.
    keepSheet(shots, 2, u"avatars"_s);
    QVERIFY(server.requestsTo("GET", u"/files/photo.jpg"_s).size() >= 1);
    if (!openGl_)
      QSKIP("no OpenGL here: photos and previews are clipped and blurred by shaders");
  }

  // A sticker from the network shows: a PNG with a clear ground, at the sticker's size, from
  // a whole address or one on the account's server (as messages carry them).
  void stickerShows_data()
  {
    QTest::addColumn<bool>("relative");
    QTest::newRow("whole address") << false;
    QTest::newRow("on the account's server") << true;
  }
  void stickerShows()
  {
    QFETCH(bool, relative);
    TestServer server;
    QVERIFY(server.listen());
    // The format needs an alpha channel for the clear ground, and the fill is needed because a new
    // QImage's pixels are uninitialised.
    QImage drawn(256, 256, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setBrush(Qt::red);
    painter.drawEllipse(QRect(20, 20, 216, 216));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    drawn.save(&buffer, "PNG");
    server.reply("GET", u"/media/stickers/wave.png"_s, pngReply(png));
    // The callback puts a signed-in session into the view's scope. In the relative row the address
    // names no host, so the account's server is what can complete it.
    auto host = showView(
        QFINDTESTDATA("StickerSample.qml"), ThemeChoice::light, u"en"_s, [&](Scope& scope) {
          Session session;
          // Without the trailing slash, as the relative address brings a leading one of its own.
          session.server = server.baseUrl().toString(QUrl::StripTrailingSlash);
          session.profile.id = 4;
          // An hour ahead, so the session does not run out during the test.
          session.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600);
          scope.override(initialSessionProvider, std::make_unique<std::optional<Session>>(session));
        });
    QVERIFY(host);
    host->item()->setProperty("url", relative
                                         ? u"/media/stickers/wave.png"_s
                                         : server.url(u"/media/stickers/wave.png"_s).toString());
    QTRY_VERIFY(host->item()->property("shown").toBool());
    // A view that shows no sticker gives a width of 0. The limit is loose because the test asks
    // whether the picture is drawn, not its exact size.
    QVERIFY(redIn(host->window->grabWindow()).width() > 100);
  }

  // Rounded corners crop a picture as a plain cropped one does: a circle stays a circle, in
  // pictures wider and taller than their box.
  void roundImageKeepsTheAspect_data()
  {
    QTest::addColumn<QSize>("picture");
    QTest::newRow("wide") << QSize(400, 200);
    QTest::newRow("tall") << QSize(200, 400);
    QTest::newRow("square") << QSize(300, 300);
  }
  void roundImageKeepsTheAspect()
  {
    // Skipped before a file is written or a view is opened.
    if (!openGl_)
      QSKIP("no OpenGL here: the corners are drawn by a shader");
    QFETCH(QSize, picture);
    // Removes its folder when it is destroyed. Being declared before the view, it goes after it,
    // so the file exists as long as the view may read it.
    QTemporaryDir dir;
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The default pen would add a black outline, which is not counted as red.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    const int r = std::min(picture.width(), picture.height()) / 3;
    painter.drawEllipse(QPoint(picture.width() / 2, picture.height() / 2), r, r);
    painter.end();
    const QString file = dir.filePath(u"circle.png"_s);
    QVERIFY(image.save(file));

    auto host = showView(QFINDTESTDATA("RoundSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    host->item()->setProperty("source", QUrl::fromLocalFile(file).toString());
    // Just the rounded picture is waited for by name; the plain one beside it has the fixed wait
    // below. Had it not been drawn by then, the check for empty boxes would fail.
    QTRY_VERIFY(host->item()->findChild<QQuickItem*>(u"round"_s)->property("ready").toBool());
    QTest::qWait(150);
    const QImage shot = host->window->grabWindow();
    keepScreenshot(shot, u"round-image-"_s + QString::fromLatin1(QTest::currentDataTag()));
    // The red part's extent in each half of the window.
    const auto redBox = [&](int from, int to) {
      // Unlike redIn(), this stays in device pixels and takes a range of columns, so that the two
      // pictures are measured apart.
      QRect box;
      for (int y = 0; y < shot.height(); ++y)
        for (int x = from; x < to; ++x) {
          const QColor c = shot.pixelColor(x, y);
          if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
            box |= QRect(x, y, 1, 1);
        }
      return box;
    };
    const qreal dpr = shot.devicePixelRatio();
    // The two pictures are split at 340 logical pixels, which at a ratio of 2 is column 680 of the
    // shot.
    const QRect round = redBox(0, int(340 * dpr));
    const QRect plain = redBox(int(340 * dpr), shot.width());
    // Needed before the comparison: two empty boxes have equal sizes and would pass with nothing
    // drawn.
    QVERIFY(!round.isEmpty() && !plain.isEmpty());
    // Measured against the plain picture and not against fixed numbers, so the sample's box may
    // change size without breaking the test. A stretched circle would differ in one direction.
    QVERIFY2(std::abs(round.width() - plain.width()) <= 2 &&
                 std::abs(round.height() - plain.height()) <= 2,
             qPrintable(u"rounded %1×%2, plain %3×%4"_s.arg(round.width())
                            .arg(round.height())
                            .arg(plain.width())
                            .arg(plain.height())));
  }

  // A layer under the rounded mask loses its corners and keeps the rest.
  void roundMaskRoundsALayer()
  {
    if (!openGl_)
      QSKIP("no OpenGL here: the corners are drawn by a shader");
    auto host = showView(QFINDTESTDATA("RoundMaskSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    QTest::qWait(150);
    const QImage shot = host->window->grabWindow();
    const qreal dpr = shot.devicePixelRatio();
    // The points below are in logical pixels and the shot is in device pixels.
    const auto at = [&](int x, int y) { return shot.pixelColor(int(x * dpr), int(y * dpr)); };
    const auto red = [](const QColor& c) {
      return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    for (const QPoint corner : {QPoint(11, 11), QPoint(108, 11), QPoint(11, 68), QPoint(108, 68)})
      QVERIFY2(!red(at(corner.x(), corner.y())),
               qPrintable(u"%1,%2"_s.arg(corner.x()).arg(corner.y())));
    // (60, 11) and (11, 40) lie on the same row and column as the corner points. They must stay
    // red, which shows that the corners alone are cut and not a whole edge.
    for (const QPoint inside : {QPoint(60, 40), QPoint(60, 11), QPoint(11, 40), QPoint(30, 20)})
      QVERIFY2(red(at(inside.x(), inside.y())),
               qPrintable(u"%1,%2"_s.arg(inside.x()).arg(inside.y())));
  }

  // A network picture drawn by one item: fetched through the window's loader, cropped to its
  // box (a circle stays a circle, centred); another one of the same address and width is shown
  // in the frame it is made in (the loader's memory cache), before the event loop runs.
  void netPictureDraws()
  {
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/p/circle.png"_s, pngReply(pngOf(QSize(400, 200))));
    auto host = showView(QFINDTESTDATA("NetPictureSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    QQuickItem* picture = host->item()->findChild<QQuickItem*>(u"picture"_s);
    QVERIFY(picture);
    // Not ready before it has an address, so the wait below can be ended by this picture alone.
    QVERIFY(!picture->property("ready").toBool());
    host->item()->setProperty("url", server.url(u"/p/circle.png"_s).toString());
    QTRY_VERIFY(picture->property("ready").toBool());
    QVERIFY(!picture->property("failed").toBool());
    // The circle is 132 across in the picture sent, 105.6 when decoded at 320 × 160 and 158.4 on
    // screen, which the tolerance of 3 around 160 allows for.
    const QRectF red = redIn(host->window->grabWindow());
    // 400 × 200 decoded at 320 × 160, 1.5 times as large in the box: the circle is 160 across.
    QVERIFY2(
        qAbs(red.width() - 160) <= 3 && qAbs(red.height() - 160) <= 3 &&
            qAbs(red.center().x() - 170) <= 2 && qAbs(red.center().y() - 130) <= 2,
        qPrintable(u"%1,%2 %3×%4"_s.arg(red.x()).arg(red.y()).arg(red.width()).arg(red.height())));

    // Made with the view's own engine, so that the second item reaches the same loader and its
    // memory cache.
    QQmlComponent again(host->engine.get());
    // The decode width matches the first item's while the box is smaller: the hit must depend on
    // the address and decodeFor, not on the item's size.
    again.setData("import QtQuick\nimport Quorel.Ui\nNetPicture { width: 100; height: 100; "
                  "decodeFor: 320 }",
                  QUrl());
    // The address is given as an initial property so that it is already set when creation ends.
    // The new object has no parent, so the unique_ptr owns it, and it is destroyed before the view
    // and its engine.
    std::unique_ptr<QObject> second(
        again.createWithInitialProperties({{u"url"_s, server.url(u"/p/circle.png"_s).toString()}}));
    QVERIFY(second);
    // QVERIFY and not QTRY_VERIFY: the latter would run the event loop and also accept a picture
    // that came later.
    QVERIFY(second->property("ready").toBool());
    // Still one request after two items, so the second picture did not come from the server.
    QCOMPARE(server.requestsTo("GET", u"/p/circle.png"_s).size(), 1);
  }

  // A new address keeps the old picture on screen until its own has arrived.
  void netPictureKeepsTheOldOne()
  {
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/p/circle.png"_s, pngReply(pngOf(QSize(400, 200))));
    // The delay leaves a stretch of time in which the new address is set and its picture cannot be
    // there yet.
    server.reply("GET", u"/p/blue.png"_s,
                 pngReply(pngOf(QSize(400, 200), Qt::blue)).withDelay(300));
    auto host = showView(QFINDTESTDATA("NetPictureSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    QQuickItem* picture = host->item()->findChild<QQuickItem*>(u"picture"_s);
    host->item()->setProperty("url", server.url(u"/p/circle.png"_s).toString());
    QTRY_VERIFY(picture->property("ready").toBool());
    host->item()->setProperty("url", server.url(u"/p/blue.png"_s).toString());
    // Checked with no wait in between: changing the address must not clear "ready" while the old
    // picture is still shown.
    QVERIFY(picture->property("ready").toBool());
    QVERIFY(!redIn(host->window->grabWindow()).isEmpty());
    // Shows that the new address was really asked for while the red picture stood.
    QVERIFY(server.waitForRequest("GET", u"/p/blue.png"_s));
    // QTRY_COMPARE evaluates its expression anew at each try, so each one grabs a fresh shot. PNG
    // loses nothing, so the blue can be compared exactly.
    QTRY_COMPARE(host->window->grabWindow().pixelColor(170, 130), QColor(Qt::blue));
    QVERIFY(picture->property("ready").toBool());
  }

  // An address that cannot be loaded fails and shows nothing; the old picture goes with it.
  void netPictureFails_data()
  {
    QTest::addColumn<QString>("path");
    // Whether the path is put behind the test server's address or given to the picture as it
    // stands.
    QTest::addColumn<bool>("http");
    // No reply is registered for this path; the next row does get a reply, but its body cannot be
    // decoded as an image.
    QTest::newRow("missing") << u"/p/missing.png"_s << true;
    QTest::newRow("not a picture") << u"/p/text"_s << true;
    QTest::newRow("not http") << u"file:///etc/hostname"_s << false;
  }
  void netPictureFails()
  {
    QFETCH(QString, path);
    QFETCH(bool, http);
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/p/circle.png"_s, pngReply(pngOf(QSize(400, 200))));
    TestResponse text;
    text.headers = {{"Content-Type", "text/plain"}};
    text.body = "no picture";
    server.reply("GET", u"/p/text"_s, text);
    auto host = showView(QFINDTESTDATA("NetPictureSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    QQuickItem* picture = host->item()->findChild<QQuickItem*>(u"picture"_s);
    host->item()->setProperty("url", server.url(u"/p/circle.png"_s).toString());
    // A picture must be on screen first, or the checks below could not tell that a failure takes
    // it away.
    QTRY_VERIFY(picture->property("ready").toBool());
    host->item()->setProperty("url", http ? server.url(path).toString() : path);
    QTRY_VERIFY(picture->property("failed").toBool());
    QVERIFY(!picture->property("ready").toBool());
    QVERIFY(redIn(host->window->grabWindow()).isEmpty());
    // The middle of the picture's place shows the white page, so no picture of another colour is
    // left there either.
    QCOMPARE(host->window->grabWindow().pixelColor(170, 130), QColor(Qt::white));
    // An empty address is neither shown nor failed.
    host->item()->setProperty("url", QString());
    // Checked at once, without waiting: clearing the address must reset both states by itself.
    QVERIFY(!picture->property("failed").toBool());
    QVERIFY(!picture->property("ready").toBool());
  }

  // An item gone before its picture arrives: the reply lands nowhere.
  void netPictureGoneBeforeItsReply()
  {
    TestServer server;
    QVERIFY(server.listen());
    server.reply("GET", u"/p/late.png"_s, pngReply(pngOf(QSize(400, 200))).withDelay(150));
    auto host = showView(QFINDTESTDATA("NetPictureSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    QQuickItem* picture = host->item()->findChild<QQuickItem*>(u"picture"_s);
    host->item()->setProperty("url", server.url(u"/p/late.png"_s).toString());
    // Makes sure that the request is under way; deleting the item earlier could test nothing but
    // an item that never asked.
    QVERIFY(server.waitForRequest("GET", u"/p/late.png"_s));
    // Deleting a QObject takes it out of its parent, so the view does not delete it a second time.
    delete picture;
    // Longer than the reply's delay of 150, so the reply arrives while the item is gone. Nothing
    // is compared: the test passes if this and the grab below run through.
    QTest::qWait(300);
    (void)host->window->grabWindow();
  }

  void networkNames_data()
  {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("fa");
    QTest::newRow("telegram") << u"telegram"_s << u"Telegram"_s << u"تلگرام"_s;
    QTest::newRow("instagram") << u"instagram"_s << u"Instagram Direct"_s << u"دایرکت اینستاگرام"_s;
    QTest::newRow("splus") << u"splus"_s << u"Soroush Plus"_s << u"سروش پلاس"_s;
    // With no name of its own, the id with a capital first letter is expected, in both languages.
    QTest::newRow("a style without a name") << u"slack"_s << u"Slack"_s << u"Slack"_s;
    QTest::newRow("outside the table") << u"matrix"_s << u"Matrix"_s << u"Matrix"_s;
    // The Persian column tells the cases apart: an id matched without regard to case would give
    // the Persian name here.
    QTest::newRow("exact case") << u"Telegram"_s << u"Telegram"_s << u"Telegram"_s;
    QTest::newRow("empty") << QString() << QString() << QString();
  }

  void networkNames()
  {
    QFETCH(QString, id);
    QFETCH(QString, en);
    QFETCH(QString, fa);
    QCOMPARE(networkName(SEn(), id), en);
    QCOMPARE(networkName(SFa(), id), fa);
  }

  void networkStyles_data()
  {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("logo");
    QTest::newRow("telegram") << u"telegram"_s << QRgb(0xFF2AABEE) << u"send"_s << true;
    QTest::newRow("slack") << u"slack"_s << QRgb(0xFF4A154B) << u"tag"_s << false;
    // The same grey and icon as an unknown network, and yet a logo: having a logo does not depend
    // on having a colour.
    QTest::newRow("bale: a logo on grey") << u"bale"_s << QRgb(0xFF8E8E93) << u"link"_s << true;
    QTest::newRow("unknown") << u"matrix"_s << QRgb(0xFF8E8E93) << u"link"_s << false;
    QTest::newRow("empty") << QString() << QRgb(0xFF8E8E93) << u"link"_s << false;
  }

  void networkStyles()
  {
    QFETCH(QString, id);
    QFETCH(QRgb, colour);
    QFETCH(QString, icon);
    QFETCH(bool, logo);
    const NetworkStyle style = networkStyle(id);
    QCOMPARE(style.colour.rgba(), colour);
    QCOMPARE(style.icon.name, icon);
    // Checked in each row, so even an unknown or empty id must get a mark to show.
    QVERIFY(!style.mark.isEmpty());
    QCOMPARE(!networkLogo(id).isEmpty(), logo);
    // A picture that cannot be loaded gives a null QImage of width 0, so this catches a wrong path
    // as well as a logo that is too small.
    if (logo)
      QVERIFY2(QImage(networkLogo(id)).width() >= 64, qPrintable(networkLogo(id)));
  }

  void networkBadges_data()
  {
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<bool>("ringed");
    QTest::addColumn<bool>("logoShown");
    QTest::addColumn<QRgb>("disc");
    QTest::addColumn<QString>("icon");
    QTest::newRow("bale: its logo on grey")
        << u"bale"_s << QString() << false << true << QRgb(0xFF8E8E93) << QString();
    // The address leads to no picture, so the badge must fall back to its icon on the same grey
    // disc.
    QTest::newRow("bale without its picture")
        << u"bale"_s << u"qrc:/quorel/assets/networks/none.png"_s << false << false
        << QRgb(0xFF8E8E93) << u"link"_s;
    QTest::newRow("slack") << u"slack"_s << QString() << false << false << QRgb(0xFF4A154B)
                           << u"tag"_s;
    QTest::newRow("unknown") << u"matrix"_s << QString() << false << false << QRgb(0xFF8E8E93)
                             << u"link"_s;
    QTest::newRow("slack ringed") << u"slack"_s << QString() << true << false << QRgb(0xFF4A154B)
                                  << u"tag"_s;
  }

  void networkBadges()
  {
    QFETCH(QString, network);
    QFETCH(QString, logo);
    QFETCH(bool, ringed);
    QFETCH(bool, logoShown);
    QFETCH(QRgb, disc);
    QFETCH(QString, icon);
    auto host = showView(QFINDTESTDATA("NetworkBadgeSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    QQuickItem* probe = itemNamed(host->item(), u"probe"_s);
    QVERIFY(probe);
    probe->setProperty("network", network);
    // Set just when the row names one, since an empty string would overwrite the badge's own
    // choice of logo.
    if (!logo.isEmpty())
      probe->setProperty("logo", logo);
    if (ringed)
      probe->setProperty("ring", QColor(Qt::red));
    // Looked up below the probe, so that the parts of another badge in the view are not taken for
    // its own.
    QQuickItem* logoItem = itemNamed(probe, u"networkLogo"_s);
    QQuickItem* iconItem = itemNamed(probe, u"networkIcon"_s);
    QQuickItem* discItem = itemNamed(probe, u"networkDisc"_s);
    QVERIFY(logoItem && iconItem && discItem);
    // The logo loads in its own time, so its outcome is awaited before the icon is checked. Rows
    // that neither show nor name a logo have nothing to wait for.
    if (logoShown)
      QTRY_VERIFY(logoItem->property("ready").toBool());
    else if (!logo.isEmpty())
      QTRY_VERIFY(logoItem->property("failed").toBool());
    QCOMPARE(probe->property("logoShown").toBool(), logoShown);
    // Either the logo or the icon is seen, not both.
    QCOMPARE(iconItem->isVisible(), !logoShown);
    if (!logoShown) {
      QCOMPARE(iconItem->property("name").toString(), icon);
      QCOMPARE(iconItem->property("color").value<QColor>(), QColor(Qt::white));
      QCOMPARE(iconItem->width(), 64 * 0.58);
    }
    QCOMPARE(discItem->property("color").value<QColor>().rgba(), disc);
    // A ring is drawn inside the badge's own size.
    QCOMPARE(probe->width(), 64.0);
    QCOMPARE(probe->height(), 64.0);
    // The ring takes 2 pixels on each side: 64 - 2 × 2 = 60.
    QCOMPARE(discItem->width(), ringed ? 60.0 : 64.0);

    QTest::qWait(100);
    const QImage shot = host->window->grabWindow();
    // Within a few levels: the edges are smoothed.
    const auto near = [](QRgb got, QRgb want) {
      // Channel by channel, so a difference in one colour cannot be made up for by another.
      return qAbs(qRed(got) - qRed(want)) < 12 && qAbs(qGreen(got) - qGreen(want)) < 12 &&
             qAbs(qBlue(got) - qBlue(want)) < 12;
    };
    // 8 pixels below the top edge lies on the disc with or without a ring; half a pixel below it
    // falls within the ring's 2 pixels.
    const QPoint at = probe->mapToScene(QPointF(32, 8)).toPoint();
    const QPoint ring = probe->mapToScene(QPointF(32, 0.5)).toPoint();
    // With a logo shown this pixel may belong to the logo, so the disc's colour is checked by its
    // property alone.
    if (!logoShown)
      QVERIFY(near(shot.pixel(at), disc));
    if (ringed)
      QVERIFY(qRed(shot.pixel(ring)) > 180 && qGreen(shot.pixel(ring)) < 90);
  }

  // Every badge at the sizes of its callers, plain and ringed, beside its name.
  void networkBadgeShots()
  {
    const QString source = QFINDTESTDATA("NetworkBadgeSample.qml");
    QList<QImage> shots;
    for (const auto& [theme, language] :
         {std::pair{ThemeChoice::light, u"en"_s}, std::pair{ThemeChoice::dark, u"en"_s},
          std::pair{ThemeChoice::light, u"fa"_s}, std::pair{ThemeChoice::dark, u"fa"_s}}) {
      auto host = showView(source, theme, language);
      QVERIFY(host);
      QQuickItem* probe = itemNamed(host->item(), u"probe"_s);
      probe->setProperty("network", u"instagram"_s);
      // Waits for the probe's logo; the fixed wait below gives the sample's other badges time to
      // appear.
      QTRY_VERIFY(itemNamed(probe, u"networkLogo"_s)->property("ready").toBool());
      QTest::qWait(150);
      shots << host->window->grabWindow();
    }
    // The sheet is kept for looking at: no pixels are compared in this test.
    keepSheet(shots, 4, u"network-badges"_s);
  }
};

// The test class is declared in a .cpp with Q_OBJECT, so the moc output has to be included after
// it, or its meta-object would have no definition.
QUOREL_VIEW_TEST_MAIN(TestPictures)
#include "tst_pictures.moc"
