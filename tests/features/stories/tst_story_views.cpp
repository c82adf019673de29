// A story slide on screen and in pictures: one rich style drawn at 400 and 1080 pixels alike,
// every font and box mode in Persian and English, a sticker, strokes and each filter over a
// photo; the layers stacked as a reader stacks them in both languages, light, dark and black;
// the filter on the graphics card against the one on the processor; the texts layer catching
// the pointer only when handlers are given; the strokes layer painting only when they change.

#include "features/stories/qml/story_strokes_item.h"
#include "features/stories/qml/story_texts_item.h"
#include "features/stories/qml/story_values.h"
#include "features/stories/story_renderer.h"
#include "features/stories/story_style.h"
#include "ui/bundled_fonts.h"
#include "ui/view_shots.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace quorel;

namespace {

/// A photo of a sunset over hills, `size` pixels.
QImage photo(QSize size = {1080, 1920})
{
  // The constructor leaves the pixels unset, so the sky fill has to cover the full rectangle
  // before anything else is drawn.
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = size.width(), h = size.height();
  // The gradient ends at 70% of the height, and the hills, whose edge runs near 60%, hide
  // everything below it.
  QLinearGradient sky(0, 0, 0, h * 0.7);
  sky.setColorAt(0, QColor(38, 70, 140));
  sky.setColorAt(0.6, QColor(240, 140, 90));
  sky.setColorAt(1, QColor(250, 210, 120));
  p.fillRect(image.rect(), sky);
  // The outer stop has zero alpha, so filling the whole rectangle tints only the disc and leaves
  // the rest of the sky as it was.
  QRadialGradient sun(w * 0.62, h * 0.5, w * 0.14);
  sun.setColorAt(0, QColor(255, 245, 200));
  sun.setColorAt(1, QColor(255, 190, 110, 0));
  p.fillRect(image.rect(), sun);
  QPainterPath hills;
  hills.moveTo(0, h * 0.62);
  hills.cubicTo(w * 0.3, h * 0.52, w * 0.55, h * 0.7, w, h * 0.58);
  hills.lineTo(w, h);
  hills.lineTo(0, h);
  p.fillPath(hills, QColor(40, 90, 60));
  QPainterPath near;
  near.moveTo(0, h * 0.8);
  near.cubicTo(w * 0.4, h * 0.72, w * 0.7, h * 0.86, w, h * 0.76);
  near.lineTo(w, h);
  near.lineTo(0, h);
  p.fillPath(near, QColor(22, 55, 38));
  // The painter must let go of the image before the image is handed to the caller.
  p.end();
  return image;
}

/// A slide with Persian and English texts in every font and box mode, a sticker and strokes.
std::shared_ptr<StoryStyle> richStyle(const QString& filter = u"warm"_s)
{
  auto style = std::make_shared<StoryStyle>(true, StoryStyleFields{.filter = filter});
  // Positions are fractions of the slide, so one style fits any size. The sticker is an entry of
  // this list too, which is why layers() counts six texts.
  style->texts = {
      StoryText(u"سلام از کنار رودخانه"_s, {.y = 0.12, .size = 34}),
      StoryText(u"An evening walk"_s,
                {.y = 0.24, .color = 0xFFFFD200, .font = StoryText::regular, .bg = 1}),
      StoryText(u"npm run sunset"_s, {.x = 0.42,
                                      .y = 0.35,
                                      .size = 24,
                                      .color = 0xFF2CB1FF,
                                      .font = StoryText::mono,
                                      .align = StoryText::start,
                                      .bg = 2}),
      StoryText(u"غروب\nروی تپه‌ها"_s, {.x = 0.6,
                                                      .y = 0.5,
                                                      .size = 40,
                                                      .scale = 1.2,
                                                      .rotation = -0.2,
                                                      .font = StoryText::outline,
                                                      .align = StoryText::end}),
      StoryText(u"Persian and English, one box"_s,
                {.y = 0.66, .size = 22, .color = 0xFF232526, .bg = 1}),
      StoryText(u"🌅"_s, {.x = 0.8, .y = 0.8, .size = 40, .sticker = true}),
  };
  // Points are flat x, y pairs. The first stroke has four points, the second a single one, and the
  // third ends with an x that has no y, so tests using this style also draw a dot and an
  // incomplete pair.
  style->strokes = {
      {.color = 0xFFFF5F6D, .width = 8, .points = {0.1, 0.86, 0.2, 0.9, 0.32, 0.85, 0.45, 0.92}},
      {.color = 0xFFFFFFFF, .width = 14, .points = {0.15, 0.75}},
      {.color = 0xFF38EF7D, .width = 4, .points = {0.55, 0.95, 0.9, 0.93, 0.7}},
  };
  return style;
}

/// The mean difference per channel of two pictures of one size.
qreal meanDifference(const QImage& a, const QImage& b)
{
  // Both pictures are brought to one format with plain, not premultiplied, colour. The loops
  // follow the first picture's size, so the second must be at least as large; alpha is not
  // compared.
  const QImage x = a.convertToFormat(QImage::Format_ARGB32);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32);
  // A pixel can add up to 765, so about 2.8 million fully different pixels would overflow a 32-bit
  // sum.
  qint64 sum = 0;
  for (int row = 0; row < x.height(); ++row) {
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
    }
  }
  // All three channels off by 1 everywhere gives 1.0, and so does one channel off by 3. Two empty
  // pictures give 0 / 0, which is NaN and fails the comparisons in the tests.
  return qreal(sum) / (3.0 * x.width() * x.height());
}

// The names go into the row tags of layers(); any theme other than dark and black counts as light.
const char* themeName(ThemeChoice theme)
{
  switch (theme) {
  case ThemeChoice::dark:
    return "dark";
  case ThemeChoice::black:
    return "black";
  default:
    return "light";
  }
}

} // namespace

// Runs the drawing code directly for the picture tests and opens QML samples for the on-screen
// ones. The tests share the photo file and the OpenGL flag from initTestCase(), and the rows of
// layers() gather their frames in one list; otherwise each test builds its own styles and view.
class TestStoryViews : public QObject
{
  Q_OBJECT

private slots:
  // Qt Test runs this once before the other slots and skips them if a check here fails, so they
  // can rely on the photo being on disk.
  void initTestCase()
  {
    openGl_ = test::startViewTest();
    QVERIFY(dir_.isValid());
    photoPath_ = dir_.filePath(u"photo.png"_s);
    // The QML samples load pictures by URL, hence a file. It has half the sides of the default
    // photo and the same 9:16 shape.
    QVERIFY(photo({540, 960}).save(photoPath_));
  }

  // ---- the one drawing ----

  void sameLookAt400And1080()
  {
    const QImage media = photo();
    const std::shared_ptr<StoryStyle> style = richStyle();
    const QImage small = StoryRenderer::render(*style, media, {400, 711});
    const QImage large = StoryRenderer::render(*style, media, {1080, 1920});
    QCOMPARE(small.size(), QSize(400, 711));
    QCOMPARE(large.size(), QSize(1080, 1920));
    // The aspect ratio is ignored on purpose: keeping it would give 711 * 1080 / 1920 = 399 pixels
    // of width, one short of the small picture, and the comparison needs equal sizes.
    const QImage scaled =
        large.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const qreal difference = meanDifference(small, scaled);
    // Smoothing after drawing and drawing small directly never agree exactly at the edges, so a
    // mean of up to 4 steps out of 255 is allowed.
    QVERIFY2(difference < 4, qPrintable(QString::number(difference)));
    test::keepSheet({small, scaled}, 2, u"story_rich_400_and_1080"_s);
    keepScreenshot(large, u"story_rich_1080"_s);
  }

  void everyFontAndBoxMode()
  {
    // Rows: the four fonts; columns: the three box modes; each in English and Persian.
    QList<QImage> shots;
    for (const QString& words : {u"Story text"_s, u"متن استوری"_s}) {
      for (int font = 0; font < 4; ++font) {
        for (int box = 0; box < 3; ++box) {
          // The background number equals the cell's place within its language: font 2 with box 1
          // gives 7. The check below relies on this to rebuild the matching bare slide.
          StoryStyle style(true, {.bg = font * 3 + box});
          // A white and a dark text share the cell, so a background close to one of the colours
          // still leaves the other to be seen.
          style.texts.append(
              StoryText(words, {.y = 0.4, .color = 0xFFFFFFFF, .font = font, .bg = box}));
          style.texts.append(
              StoryText(words, {.y = 0.6, .color = 0xFF232526, .font = font, .bg = box}));
          shots << StoryRenderer::render(style, {}, {240, 240});
        }
      }
    }
    // Every cell drew its letters: it differs from its bare background.
    int i = 0;
    // This loop must keep the order of the one above. The index runs on through all 24 pictures
    // while the cell restarts at 0 for Persian, so Persian font 2, box 1 is picture 12 + 7 = 19.
    for (const QString& words : {u"Story text"_s, u"متن استوری"_s}) {
      Q_UNUSED(words);
      for (int cell = 0; cell < 12; ++cell, ++i) {
        const QImage bare = StoryRenderer::render(StoryStyle(true, {.bg = cell}), {}, {240, 240});
        QVERIFY2(meanDifference(shots[i], bare) > 1, qPrintable(QString::number(i)));
      }
    }
    test::keepSheet(shots, 3, u"story_fonts_and_boxes"_s);
  }

  void eachFilterOverAPhoto()
  {
    const QImage media = photo({540, 960});
    // The pictures keep the order of storyFilterNames(), so one index serves both lists and the
    // first name's picture is the reference. Texts and strokes are the same in each, which leaves
    // the filter as the only difference.
    QList<QImage> shots;
    for (const QString& filter : storyFilterNames())
      shots << StoryRenderer::render(*richStyle(filter), media, {270, 480});
    // Each filter its own look; the strokes and texts on top stay as drawn.
    for (qsizetype i = 1; i < shots.size(); ++i)
      QVERIFY2(meanDifference(shots[0], shots[i]) > 1, qPrintable(storyFilterNames()[i]));
    test::keepSheet(shots, int(shots.size()), u"story_filters"_s);
  }

  // ---- the layers on screen ----

  void layers_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<ThemeChoice>("theme");
    // Two languages by three themes make six rows, tagged like "fa dark". layers() waits for
    // exactly six frames before it saves its sheet, so change both together.
    for (const QString& language : {u"en"_s, u"fa"_s})
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black})
        QTest::newRow(qPrintable(language + u' ' + QLatin1StringView(themeName(theme))))
            << language << theme;
  }
  void layers()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    auto host = test::showView(QFINDTESTDATA("StorySlideSample.qml"), theme, language);
    QVERIFY(host);
    host->item()->setProperty("photo", QUrl::fromLocalFile(photoPath_));
    host->item()->setProperty("slide", QVariant::fromValue(StoryStyleValue(richStyle())));
    auto* texts = qobject_cast<StoryTextsItem*>(test::itemNamed(host->item(), u"texts"_s));
    QVERIFY(texts);
    QCOMPARE(texts->texts().count(), 6);
    // Gives the photo time to load and a frame time to be drawn before the window is grabbed.
    QTest::qWait(200);
    const QImage shot = host->window->grabWindow();
    // The texts layer drew: the frame differs from the photo alone.
    const QImage withTexts = shot.copy(20, 20, 300, 533);
    // The new slide keeps the filter and the photo and drops only the texts and strokes, so a
    // difference between the two cuts can come only from those layers.
    host->item()->setProperty(
        "slide", QVariant::fromValue(StoryStyleValue(
                     std::make_shared<StoryStyle>(true, StoryStyleFields{.filter = u"warm"_s}))));
    QTest::qWait(100);
    const QImage bare = host->window->grabWindow().copy(20, 20, 300, 533);
    QVERIFY2(meanDifference(withTexts, bare) > 2, "the texts and strokes did not draw");
    // The list outlives a single row. A row that fails returns before this line, and running one
    // row alone never reaches six, so no sheet is kept then.
    shots_ << shot;
    if (shots_.size() == 6)
      test::keepSheet(shots_, 6, u"story_layers"_s);
  }

  void shaderMatchesTheProcessor_data()
  {
    // The test dereferences the matrix of each name given a row, so a new filter name needs a
    // matrix as well.
    QTest::addColumn<QString>("filter");
    for (const QString& filter : storyFilterNames())
      if (filter != u"none")
        QTest::newRow(qPrintable(filter)) << filter;
  }
  void shaderMatchesTheProcessor()
  {
    if (!openGl_)
      QSKIP("no OpenGL: Qt Quick's software renderer draws no shader effects");
    QFETCH(QString, filter);
    // Four different colours, some close to 0 or 255 where a result may need clamping. PNG is
    // lossless, so the card and the processor start from the same numbers.
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgb(100, 150, 200));
    picture.setPixel(1, 0, qRgb(250, 20, 10));
    picture.setPixel(0, 1, qRgb(5, 240, 128));
    picture.setPixel(1, 1, qRgb(30, 30, 30));
    const QString path = dir_.filePath(u"two.png"_s);
    QVERIFY(picture.save(path));
    auto host = test::showView(QFINDTESTDATA("StoryFilterSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    host->item()->setProperty("picture", QUrl::fromLocalFile(path));
    host->item()->setProperty("filter", filter);
    QTest::qWait(150);
    QImage shot = host->window->grabWindow();
    shot.setDevicePixelRatio(1);
    const QImage expected = applyStoryFilter(picture, *storyFilterMatrix(filter));
    // The sample is 80 units wide and shows each picture pixel 40 units wide, so the middles lie
    // at 20 and 60. On a screen with ratio 1.5 the second is read at 90. Reading the middle avoids
    // edges where neighbours may blend.
    const qreal ratio = shot.width() / 80.0;
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) {
        const QRgb gpu = shot.pixel(int((20 + 40 * x) * ratio), int((20 + 40 * y) * ratio));
        const QRgb cpu = expected.pixel(x, y);
        // The two calculations may round differently, so one step per channel is accepted: 100
        // against 101 passes, 100 against 102 fails.
        QVERIFY2(std::abs(qRed(gpu) - qRed(cpu)) <= 1 && std::abs(qGreen(gpu) - qGreen(cpu)) <= 1 &&
                     std::abs(qBlue(gpu) - qBlue(cpu)) <= 1,
                 qPrintable(u"%1,%2: %3 on the card, %4 on the processor"_s.arg(x).arg(y).arg(
                     QColor(gpu).name(), QColor(cpu).name())));
      }
    }
  }

  void noGestureItemsWithoutHandlers()
  {
    auto host = test::showView(QFINDTESTDATA("StorySlideSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    host->item()->setProperty("slide", QVariant::fromValue(StoryStyleValue(richStyle())));
    auto* texts = qobject_cast<StoryTextsItem*>(test::itemNamed(host->item(), u"texts"_s));
    QVERIFY(texts);
    // The checks below expect nothing to be there, so the event loop runs first to let any late
    // item appear.
    QTest::qWait(50);
    QVERIFY(!texts->interactive());
    QVERIFY(texts->handles().isEmpty());
    QVERIFY(texts->childItems().isEmpty());
    // An item that accepts no buttons lets presses through to whatever lies beneath it.
    QCOMPARE(texts->acceptedMouseButtons(), Qt::NoButton);
    auto* strokes = qobject_cast<StoryStrokesItem*>(test::itemNamed(host->item(), u"strokes"_s));
    QVERIFY(strokes);
    QCOMPARE(strokes->acceptedMouseButtons(), Qt::NoButton);
  }

  void handlersGetAnItemPerBox()
  {
    auto host = test::showView(QFINDTESTDATA("StoryEditSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    // The test keeps its own pointer to the style because it shortens the list later on.
    auto style = std::make_shared<StoryStyle>(true);
    style->texts = {StoryText(u"first"_s, {.x = 0.5, .y = 0.3}),
                    StoryText(u"second"_s, {.x = 0.5, .y = 0.7, .bg = 1})};
    host->item()->setProperty("slide", QVariant::fromValue(StoryStyleValue(style)));
    auto* texts = qobject_cast<StoryTextsItem*>(test::itemNamed(host->item(), u"texts"_s));
    QVERIFY(texts);
    QTRY_COMPARE(texts->handles().size(), 2);
    QVERIFY(texts->interactive());

    // A tap on the second text selects it; a drag on the first moves it.
    const QPoint second = texts->mapToScene(QPointF(200, 0.7 * 711)).toPoint();
    QTest::mouseClick(host->window.get(), Qt::LeftButton, {}, second);
    QTRY_COMPARE(host->item()->property("taps").toInt(), 1);
    QCOMPARE(texts->selected(), 1);
    // A plain click must not count as the start of a drag.
    QCOMPARE(host->item()->property("starts").toInt(), 0);

    const QPoint first = texts->mapToScene(QPointF(200, 0.3 * 711)).toPoint();
    QTest::mousePress(host->window.get(), Qt::LeftButton, {}, first);
    // Five steps of 8, 4 end at 40, 20, where the button is released, so the item sees a gradual
    // drag and not a jump.
    for (int i = 1; i <= 5; ++i)
      QTest::mouseMove(host->window.get(), first + QPoint(8 * i, 4 * i));
    QTest::mouseRelease(host->window.get(), Qt::LeftButton, {}, first + QPoint(40, 20));
    QCOMPARE(host->item()->property("starts").toInt(), 1);
    // How many of the moves are reported is left open, but the drag must start exactly once and
    // must not add a tap.
    QVERIFY(host->item()->property("transforms").toInt() >= 1);
    QCOMPARE(host->item()->property("taps").toInt(), 1);

    QTest::qWait(50);
    test::keepSheet({host->window->grabWindow()}, 1, u"story_texts_selected"_s);

    // Fewer texts, fewer items.
    style->texts.removeLast();
    // Removing a text in place sends no signal, so the shorter list is handed to the item
    // directly.
    texts->setTexts(StoryStyleValue(style).texts());
    QTRY_COMPARE(texts->handles().size(), 1);
  }

  void strokesPaintOnlyWhenTheyChange()
  {
    auto host = test::showView(QFINDTESTDATA("StorySlideSample.qml"), ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    auto style = std::make_shared<StoryStyle>(true);
    style->strokes = {{.width = 6, .points = {0.1, 0.1, 0.5, 0.5}},
                      {.color = 0xFFFF0000, .width = 6, .points = {0.2, 0.8, 0.3, 0.7}}};
    // The value shares the style object, so a later change to the style shows in the next
    // value.strokes().
    const StoryStyleValue value(style);
    host->item()->setProperty("slide", QVariant::fromValue(value));
    auto* strokes = qobject_cast<StoryStrokesItem*>(test::itemNamed(host->item(), u"strokes"_s));
    QVERIFY(strokes);
    QTRY_VERIFY(strokes->paints() >= 1);
    QTest::qWait(100);
    // The count is taken after a pause, so paints from opening the view are not mistaken for a
    // reaction to the steps below.
    const int settled = strokes->paints();

    // The same list with the same numbers: no paint.
    strokes->setStrokes(value.strokes());
    // Asks for a new frame. Without it an unchanged count could merely mean that nothing had been
    // drawn at all.
    host->window->update();
    QTest::qWait(100);
    QCOMPARE(strokes->paints(), settled);

    // A point appended in place to the last stroke: painted again.
    style->strokes.last().points << 0.4 << 0.75;
    strokes->setStrokes(value.strokes());
    QTRY_COMPARE(strokes->paints(), settled + 1);
  }

private:
  bool openGl_ = false;
  // Removes the folder and the pictures in it when the test object is destroyed.
  QTemporaryDir dir_;
  QString photoPath_;
  QList<QImage> shots_;
};

// The moc include has to follow the class, because a Q_OBJECT class defined in a .cpp file needs
// its generated code compiled in the same file.
QUOREL_VIEW_TEST_MAIN(TestStoryViews)
#include "tst_story_views.moc"
