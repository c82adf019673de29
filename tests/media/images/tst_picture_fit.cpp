// Pictures fitted to their boxes: the region shown and where it stands (crop, fit, stretch), the
// fitted picture's pixels (a centred circle stays a circle, rounded corners are transparent,
// opaque pictures stay opaque) and the window's store of fitted pictures (the same picture
// again is the same image, its bound).
#include "media/images/picture_fit.h"

#include <QPainter>
#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

/// White, with a red circle of a third of the shorter side's radius at its centre.
QImage circle(QSize size)
{
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::red);
  const int r = std::min(size.width(), size.height()) / 3;
  painter.drawEllipse(QPointF(size.width() / 2.0, size.height() / 2.0), r, r);
  painter.end();
  return image;
}

/// The extent of the clearly red pixels.
QRect redBox(const QImage& image)
{
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() > 200 && c.red() > 200 && c.green() < 80 && c.blue() < 80)
        box |= QRect(x, y, 1, 1);
    }
  return box;
}

} // namespace

class TestPictureFit : public QObject
{
  Q_OBJECT

private slots:
  void rects_data()
  {
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<int>("fit");
    QTest::addColumn<QRectF>("source");
    QTest::addColumn<QRectF>("target");
    const int crop = int(PictureFit::crop), fit = int(PictureFit::fit);
    const int stretch = int(PictureFit::stretch);
    QTest::newRow("crop, wider picture: its middle")
        << QSizeF(400, 200) << QSizeF(100, 100) << crop << QRectF(100, 0, 200, 200)
        << QRectF(0, 0, 100, 100);
    QTest::newRow("crop, taller picture: its middle")
        << QSizeF(384, 500) << QSizeF(325, 240) << crop
        << QRectF(0, (500 - 240 * 384 / 325.0) / 2, 384, 240 * 384 / 325.0)
        << QRectF(0, 0, 325, 240);
    QTest::newRow("crop, same shape: all of it")
        << QSizeF(650, 480) << QSizeF(325, 240) << crop << QRectF(0, 0, 650, 480)
        << QRectF(0, 0, 325, 240);
    QTest::newRow("fit, wider picture: centred, as high as it needs")
        << QSizeF(400, 200) << QSizeF(100, 100) << fit << QRectF(0, 0, 400, 200)
        << QRectF(0, 25, 100, 50);
    QTest::newRow("stretch: all of it over all of the box")
        << QSizeF(400, 200) << QSizeF(100, 100) << stretch << QRectF(0, 0, 400, 200)
        << QRectF(0, 0, 100, 100);
    QTest::newRow("empty picture")
        << QSizeF(0, 200) << QSizeF(100, 100) << crop << QRectF() << QRectF();
    QTest::newRow("empty box") << QSizeF(400, 200) << QSizeF(100, 0) << fit << QRectF() << QRectF();
  }
  void rects()
  {
    QFETCH(QSizeF, picture);
    QFETCH(QSizeF, box);
    QFETCH(int, fit);
    QFETCH(QRectF, source);
    QFETCH(QRectF, target);
    const QRectF s = fittedSource(picture, box, PictureFit(fit));
    const QRectF t = fittedTarget(picture, box, PictureFit(fit));
    const auto near = [](const QRectF& a, const QRectF& b) {
      return qAbs(a.x() - b.x()) < 1e-9 && qAbs(a.y() - b.y()) < 1e-9 &&
             qAbs(a.width() - b.width()) < 1e-9 && qAbs(a.height() - b.height()) < 1e-9;
    };
    QVERIFY2(
        near(s, source),
        qPrintable(u"source %1,%2 %3x%4"_s.arg(s.x()).arg(s.y()).arg(s.width()).arg(s.height())));
    QVERIFY2(
        near(t, target),
        qPrintable(u"target %1,%2 %3x%4"_s.arg(t.x()).arg(t.y()).arg(t.width()).arg(t.height())));
  }

  // A circle in a picture wider or taller than its box stays a circle, centred, cropped as the
  // box asks; rounded corners leave the circle alone.
  void cropKeepsTheShape_data()
  {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<qreal>("radius");
    QTest::newRow("wide") << QSize(768, 384) << 0.0;
    QTest::newRow("tall") << QSize(384, 768) << 0.0;
    QTest::newRow("wide, rounded") << QSize(768, 384) << 8.0;
  }
  void cropKeepsTheShape()
  {
    QFETCH(QSize, picture);
    QFETCH(qreal, radius);
    const QImage fitted = fittedPicture(circle(picture), QSize(325, 240), PictureFit::crop, radius);
    QCOMPARE(fitted.size(), QSize(325, 240));
    const QRect red = redBox(fitted);
    QVERIFY(!red.isEmpty());
    QVERIFY2(qAbs(red.width() - red.height()) <= 2,
             qPrintable(u"%1×%2"_s.arg(red.width()).arg(red.height())));
    QVERIFY(qAbs(red.center().x() - 162) <= 2 && qAbs(red.center().y() - 120) <= 2);
    // The shorter side of the picture fills the box's side it meets.
    const qreal scale = std::max(325.0 / picture.width(), 240.0 / picture.height());
    const qreal expected = 2 * (std::min(picture.width(), picture.height()) / 3) * scale;
    QVERIFY2(qAbs(red.width() - expected) <= 3,
             qPrintable(u"%1 for %2"_s.arg(red.width()).arg(expected)));
  }

  // Rounded corners: the corner pixel is transparent, the edges' middles and the centre opaque;
  // only the corners asked for are rounded. Without a radius an opaque picture stays opaque.
  void corners()
  {
    const QImage picture = circle(QSize(400, 300));
    const QImage plain = fittedPicture(picture, QSize(200, 150), PictureFit::crop);
    QCOMPARE(plain.format(), QImage::Format_RGB32);
    QVERIFY(!plain.hasAlphaChannel());

    const QImage round = fittedPicture(picture, QSize(200, 150), PictureFit::crop, 8);
    QVERIFY(round.hasAlphaChannel());
    for (const QPoint p : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 149), QPoint(199, 149)})
      QCOMPARE(qAlpha(round.pixel(p)), 0);
    for (const QPoint p : {QPoint(100, 0), QPoint(0, 75), QPoint(199, 75), QPoint(100, 149),
                           QPoint(100, 75), QPoint(8, 8)})
      QCOMPARE(qAlpha(round.pixel(p)), 255);

    const QImage top = fittedPicture(picture, QSize(200, 150), PictureFit::crop, 8,
                                     topLeftCorner | topRightCorner);
    QCOMPARE(qAlpha(top.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(top.pixel(199, 0)), 0);
    QCOMPARE(qAlpha(top.pixel(0, 149)), 255);
    QCOMPARE(qAlpha(top.pixel(199, 149)), 255);
  }

  // Fitted inside: only as large as the picture's shape in the box. A picture made for a pixel
  // ratio carries it (it is drawn at its logical size).
  void fitIsAsLargeAsThePicture()
  {
    const QImage fitted = fittedPicture(circle(QSize(400, 200)), QSize(100, 100), PictureFit::fit);
    QCOMPARE(fitted.size(), QSize(100, 50));
    QCOMPARE(fitted.devicePixelRatio(), 1.0);
    const QImage sharp =
        fittedPicture(circle(QSize(400, 200)), QSize(200, 200), PictureFit::fit, 0, allCorners, 2);
    QCOMPARE(sharp.size(), QSize(200, 100));
    QCOMPARE(sharp.deviceIndependentSize(), QSizeF(100, 50));
  }

  void nothingToFit()
  {
    QVERIFY(fittedPicture(QImage(), QSize(10, 10), PictureFit::crop).isNull());
    QVERIFY(fittedPicture(circle(QSize(10, 10)), QSize(0, 10), PictureFit::crop).isNull());
    FittedPictures store;
    QVERIFY(store.fitted(QImage(), QSize(10, 10), PictureFit::crop).isNull());
    QCOMPARE(store.count(), 0);
  }

  // The same decoded picture with the same values comes from the store, the same image; other
  // values make another. The store keeps only as many bytes as it is given.
  void store()
  {
    FittedPictures store(1 << 20);
    const QImage picture = circle(QSize(400, 300));
    const QImage first = store.fitted(picture, QSize(200, 150), PictureFit::crop);
    QCOMPARE(store.fitted(picture, QSize(200, 150), PictureFit::crop).cacheKey(), first.cacheKey());
    QVERIFY(store.fitted(picture, QSize(200, 150), PictureFit::crop, 8).cacheKey() !=
            first.cacheKey());
    QVERIFY(store.fitted(picture, QSize(201, 150), PictureFit::crop).cacheKey() !=
            first.cacheKey());
    QCOMPARE(store.fitted(picture, QSize(200, 150), PictureFit::crop, 0, allCorners, 2)
                 .devicePixelRatio(),
             2.0);
    // A copy of the picture is the same picture; a new decode is another.
    const QImage copy = picture;
    QCOMPARE(store.fitted(copy, QSize(200, 150), PictureFit::crop).cacheKey(), first.cacheKey());
    QVERIFY(store.fitted(circle(QSize(400, 300)), QSize(200, 150), PictureFit::crop).cacheKey() !=
            first.cacheKey());

    for (int w = 300; w < 340; ++w)
      (void)store.fitted(picture, QSize(w, 240), PictureFit::crop);
    QVERIFY2(store.bytes() <= (1 << 20), qPrintable(QString::number(store.bytes())));
    QVERIFY(store.count() < 8);
  }
};

QTEST_GUILESS_MAIN(TestPictureFit)
#include "tst_picture_fit.moc"
