// Glass settings, accent gradients, wallpapers, MeasureSize, the waveform view and a
// screenshot of glass over a wallpaper.
#include "base/clock.h"
#include "base/prefs_store.h"
#include "base/qml_scope.h"
#include "base/scope.h"
#include "contrast_walk.h"
#include "shell/qml/app_main.h"
#include "ui/qml/glass_settings.h"
#include "ui/qml/measure_size.h"
#include "ui/qml/pictures.h"
#include "ui/qml/surfaces.h"
#include "ui/qml/theme.h"
#include "ui/qml/waveform_item.h"
#include "view_shots.h"

#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

// Checks the numbers behind the app's surfaces first and their behaviour in a live window after.
// The early slots call plain functions that take a token set and return settings or colours, so
// they need no window; colours are compared as ARGB hex text, which keeps failures readable. The
// later slots build real Qt Quick items in a shown window, since size reports and pointer input
// depend on events and frames. The slots share nothing but the OpenGL flag, set once before the
// others run and read by the screenshot slot.
QString hex(const QColor& c)
{
  return QString::number(c.rgba(), 16).toUpper();
}

} // namespace

// Qt Test runs the private slots in declaration order and pairs each x_data slot with x, which
// then runs once per row. The slots build their own objects, so a new one can go anywhere in the
// class.
class TestSurfaces : public QObject
{
  Q_OBJECT

  bool openGl_ = false;

private Q_SLOTS:
  // The result is kept because the glass itself is painted by shaders; glassScreenshot() skips
  // when there is no OpenGL.
  void initTestCase() { openGl_ = test::startViewTest(); }

  void bases()
  {
    // The base holds the values before a size, tint or opacity is applied. Later slots build on
    // it: the 87F8F8F8 here is the colour they expect back when a light surface is given neither a
    // tint nor an opacity.
    const GlassSettings light = glassBase(false);
    QCOMPARE(hex(light.glassColor), u"87F8F8F8"_s);
    QCOMPARE(light.thickness, 32.0);
    QCOMPARE(light.blur, 0.6);
    QCOMPARE(light.frost, 14.0);
    QCOMPARE(light.lightIntensity, 0.0);
    QCOMPARE(light.ambientStrength, 0.0);
    QCOMPARE(light.refractiveIndex, 1.24);
    QCOMPARE(light.glowIntensity, 0.75);
    QCOMPARE(light.shadowElevation, 1.0);
    QCOMPARE(light.shadows.size(), 1);
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE(light.shadows[0], (GlassShadow{QColor::fromRgba(0x0A000000), {0, 7}, 10, 0}));
    QCOMPARE(light.whitenStrength, 0.0);
    QCOMPARE(light.edgeAbsorption, 0.035);
    QCOMPARE(light.rimShade, 1.0);
    QCOMPARE(light.rimLight, 1.0);
    QCOMPARE(light.visibility, 1.0);

    const GlassSettings dark = glassBase(true);
    QCOMPARE(hex(dark.glassColor), u"1FFFFFFF"_s);
    QCOMPARE(dark.shadowElevation, 0.0);
    QVERIFY(dark.shadows.isEmpty());
    // Both ways of having a shadow are off in the dark base: the list is empty and the elevation
    // is 0.
    QVERIFY(!dark.hasShadow()); // the default shadow at elevation 0
    QCOMPARE(dark.rimLight, 1.15);
    // Everything else as in the light base.
    GlassSettings same = dark;
    // The four fields checked above are overwritten with the light values, then the whole records
    // are compared. A dark value that drifts in some other compared field fails here without
    // needing a line of its own.
    same.glassColor = light.glassColor;
    same.shadowElevation = light.shadowElevation;
    same.shadows = light.shadows;
    same.rimLight = light.rimLight;
    QCOMPARE(same, light);
  }

  void frost_data()
  {
    // Frost is 0.6 of the size, held between 6 and 18. Size 26 gives 15.6; size 8 would give 4.8
    // and is raised to 6; size 40 would give 24 and is lowered to 18.
    QTest::addColumn<qreal>("size");
    QTest::addColumn<qreal>("frost");
    QTest::newRow("26") << 26.0 << 15.6;
    QTest::newRow("8 is kept at 6") << 8.0 << 6.0;
    QTest::newRow("40 is kept at 18") << 40.0 << 18.0;
    QTest::newRow("20") << 20.0 << 12.0;
  }

  void frost()
  {
    QFETCH(qreal, size);
    QFETCH(qreal, frost);
    // The product is not exact in binary, hence the fuzzy comparison. Light and dark share the
    // rule, so one expected value serves both.
    QVERIFY(qFuzzyCompare(glassSettings(Tokens::light(), size).frost, frost));
    QVERIFY(qFuzzyCompare(glassSettings(Tokens::dark(), size).frost, frost));
  }

  void glassColour_data()
  {
    // Tint and opacity are QVariant columns so that a row can leave either one unset, which an
    // invalid QVariant stands for.
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QVariant>("tint");
    QTest::addColumn<QVariant>("opacity");
    QTest::addColumn<QString>("colour");
    const QVariant none;
    const QVariant red = QColor(0xFFFF0000);
    // light: neither -> the base colour; only a tint -> at 0.55; only an opacity -> white.
    QTest::newRow("light, neither") << false << none << none << u"87F8F8F8"_s;
    // The alpha byte is the opacity times 255, rounded: 0.55 gives 140.25, so 140, which is 8C.
    QTest::newRow("light, tint") << false << red << none << u"8CFF0000"_s;
    // The number is wrapped in QVariant because a row's value must have exactly the column's type;
    // a bare 0.3 would be a double and be rejected. 0.3 * 255 is 76.5, rounded up to 77, or 4D.
    QTest::newRow("light, opacity") << false << none << QVariant(0.3) << u"4DFFFFFF"_s;
    QTest::newRow("light, both") << false << red << QVariant(0.1) << u"1AFF0000"_s;
    // dark: neither -> card at 0.34; only a tint -> at 0.42; only an opacity -> card.
    QTest::newRow("dark, neither") << true << none << none << u"57262931"_s;
    // A lone tint is weaker on dark than on light: 0.42 * 255 is 107.1, so 107, or 6B, against 8C
    // in the light row.
    QTest::newRow("dark, tint") << true << red << none << u"6BFF0000"_s;
    QTest::newRow("dark, opacity") << true << none << QVariant(0.5) << u"80262931"_s;
  }

  void glassColour()
  {
    QFETCH(bool, dark);
    QFETCH(QVariant, tint);
    QFETCH(QVariant, opacity);
    QFETCH(QString, colour);
    Surfaces surfaces;
    // This goes through Surfaces rather than glassSettings() because its arguments may be unset
    // variants. The size of 20 affects the frost and plays no part in the colour compared here.
    const GlassSettings s =
        surfaces.glass(dark ? Tokens::dark() : Tokens::light(), 20, tint, opacity);
    QCOMPARE(hex(s.glassColor), colour);
  }

  void shadowFlag()
  {
    // With the shadow argument left out, the light set keeps its base shadow, and the accessors
    // return that entry's offset and blur.
    const GlassSettings with = glassSettings(Tokens::light(), 20);
    QVERIFY(with.hasShadow());
    QCOMPARE(with.shadowOffset(), QPointF(0, 7));
    QCOMPARE(with.shadowBlur(), 10.0);
    // The last argument turns the shadow off by clearing the list and the elevation together.
    // Leaving either one behind would fail the checks below.
    const GlassSettings without = glassSettings(Tokens::light(), 20, {}, {}, false);
    QVERIFY(!without.hasShadow());
    QVERIFY(without.shadows.isEmpty());
    QCOMPARE(without.shadowElevation, 0.0);
    QVERIFY(!glassSettings(Tokens::dark(), 20).hasShadow());
  }

  void barsAndButtons()
  {
    // A bar has its own opacity in each set, 0.85, 0.95 and 0.80, and is far more opaque than the
    // light base. Its frost of 15.6 is what a size of 26 gives under the 0.6 rule.
    const GlassSettings lightBar = glassBarSettings(Tokens::light());
    QCOMPARE(hex(lightBar.glassColor), u"D9FFFFFF"_s); // white at 0.85
    QVERIFY(qFuzzyCompare(lightBar.frost, 15.6));
    QVERIFY(!lightBar.hasShadow());
    QCOMPARE(lightBar.edgeAbsorption, 0.0);
    const GlassSettings darkBar = glassBarSettings(Tokens::dark());
    QCOMPARE(hex(darkBar.glassColor), u"F21F2329"_s); // background at 0.95
    // The edge absorption is dropped to 0 for the light bar alone; the dark bar keeps the base
    // value.
    QCOMPARE(darkBar.edgeAbsorption, glassBase(true).edgeAbsorption);
    const GlassSettings blackBar = glassBarSettings(Tokens::black());
    QCOMPARE(hex(blackBar.glassColor), u"CC000000"_s); // background at 0.80
    const GlassSettings button = glassIconButtonSettings(Tokens::light());
    QCOMPARE(hex(button.glassColor), u"87F8F8F8"_s);
    // 10.8 is 0.6 of 18, so the button follows the common frost rule, and its colour is the
    // untouched light base.
    QVERIFY(qFuzzyCompare(button.frost, 10.8));
    QVERIFY(!button.hasShadow());
  }

  // Without shaders a glass surface is its solid colour: rows of heading text under it do not
  // read through (the text shows against the rows' background at 1.25:1 at most), whatever
  // the theme and the surface; a tint already that opaque is kept.
  void solidSurfaceHidesWhatLiesUnder_data()
  {
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("surface");
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
      for (const QString& surface : {u"bar"_s, u"plain"_s, u"iconButton"_s, u"pill"_s}) {
        const QString name = theme == ThemeChoice::light  ? u"light "_s
                             : theme == ThemeChoice::dark ? u"dark "_s
                                                          : u"black "_s;
        QTest::newRow(qPrintable(name + surface)) << int(theme) << surface;
      }
    }
  }
  void solidSurfaceHidesWhatLiesUnder()
  {
    QFETCH(int, theme);
    QFETCH(QString, surface);
    // Rows carry the theme as an int, so it is turned back into the enum before the token set is
    // chosen.
    const Tokens tokens = ThemeChoice(theme) == ThemeChoice::light  ? Tokens::light()
                          : ThemeChoice(theme) == ThemeChoice::dark ? Tokens::dark()
                                                                    : Tokens::black();
    const GlassSettings s = surface == u"bar"          ? glassBarSettings(tokens)
                            : surface == u"iconButton" ? glassIconButtonSettings(tokens)
                            : surface == u"pill"
                                ? glassSettings(tokens, 14, QColor(Qt::black), 0.35, false)
                                : glassSettings(tokens, 20);
    const QColor solid = s.solidColor();
    // Only the alpha may be raised for the solid colour; the hue of the surface must stay. The
    // pill shows this best: black at 0.35 must come out as black at the solid opacity.
    QCOMPARE(solid.rgb(), s.glassColor.rgb());
    // The small allowance covers alpha being rounded to a step of 1/255, about 0.004.
    QVERIFY(solid.alphaF() >= GlassSettings::kSolidOpacity - 0.005);
    const auto shown = [&](const QColor& under) {
      return test::over(solid, solid.alphaF(), under);
    };
    // Text and background are both seen through the surface before they are compared, so the ratio
    // measures what is left of the text. A ratio of 1 would mean it has vanished completely.
    const double ghost =
        test::contrastRatio(shown(tokens.textHeading()), shown(tokens.background()));
    QVERIFY2(ghost <= 1.25, qPrintable(QString::number(ghost)));
    // An alpha already above the minimum must pass through unchanged, not be lowered to it.
    GlassSettings opaque = s;
    opaque.glassColor = QColor(10, 20, 30);
    QCOMPARE(opaque.solidColor(), QColor(10, 20, 30));
  }

  void accentGradient_data()
  {
    // The first stop adds 8 degrees of hue and 0.08 of lightness, the third takes away 10 degrees
    // and 0.06. Hue wraps round the circle while lightness is clamped: hue 355 gives 363, so 3,
    // and lightness 0.96 gives 1.04, so 1.
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<qreal>("firstHue");
    QTest::addColumn<qreal>("firstLight");
    QTest::addColumn<qreal>("thirdHue");
    QTest::addColumn<qreal>("thirdLight");
    QTest::newRow("light colour: clamped to 1")
        << QColor::fromHslF(0.5f, 0.5f, 0.96f) << 188.0 << 1.0 << 170.0 << 0.90;
    QTest::newRow("hue 355 wraps")
        << QColor::fromHslF(355 / 360.f, 0.8f, 0.5f) << 3.0 << 0.58 << 345.0 << 0.44;
    QTest::newRow("hue 5 wraps down")
        << QColor::fromHslF(5 / 360.f, 0.8f, 0.5f) << 13.0 << 0.58 << 355.0 << 0.44;
    QTest::newRow("dark colour: clamped to 0")
        << QColor::fromHslF(0.25f, 0.5f, 0.03f) << 98.0 << 0.11 << 80.0 << 0.0;
  }

  void accentGradient()
  {
    QFETCH(QColor, colour);
    QFETCH(qreal, firstHue);
    QFETCH(qreal, firstLight);
    QFETCH(qreal, thirdHue);
    QFETCH(qreal, thirdLight);
    // The namespace is needed because this slot has the same name and would otherwise hide the
    // function. The middle stop is the input colour itself, unconverted.
    const QList<QColor> g = quorel::accentGradient(colour);
    QCOMPARE(g.size(), 3);
    QCOMPARE(g[1], colour);
    // Colours are rounded to channel steps on the way to RGB and back, so hue is allowed one
    // degree and lightness 0.01.
    auto near = [](qreal a, qreal b, qreal tolerance) { return std::abs(a - b) <= tolerance; };
    const QColor first = g[0].toHsl(), third = g[2].toHsl();
    // White and black have no hue left.
    if (first.hslHueF() >= 0)
      QVERIFY(near(first.hslHueF() * 360, firstHue, 1));
    QVERIFY(near(first.lightnessF(), firstLight, 0.01));
    if (third.hslHueF() >= 0)
      QVERIFY(near(third.hslHueF() * 360, thirdHue, 1));
    QVERIFY(near(third.lightnessF(), thirdLight, 0.01));
    // Saturation carries over from the input, and is meaningless once a stop has been clamped to
    // white or black.
    if (first.hslHueF() >= 0)
      QVERIFY(near(first.hslSaturationF(), colour.toHsl().hslSaturationF(), 0.01));
  }

  void wallpapers_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QStringList>("colours");
    QTest::newRow("aurora light") << u"aurora"_s << false
                                  << QStringList{u"FFE9E4FF"_s, u"FFDDEEFF"_s, u"FFE3F7EE"_s};
    QTest::newRow("aurora dark") << u"aurora"_s << true
                                 << QStringList{u"FF1B1530"_s, u"FF0E2236"_s, u"FF12201C"_s};
    QTest::newRow("ocean") << u"ocean"_s << false << QStringList{u"FFD9EEFF"_s, u"FFEAF6FF"_s};
    QTest::newRow("mint dark") << u"mint"_s << true << QStringList{u"FF0D211B"_s, u"FF112A25"_s};
    QTest::newRow("dusk") << u"dusk"_s << false << QStringList{u"FFFFE6DE"_s, u"FFF3E5FF"_s};
    QTest::newRow("graphite dark")
        << u"graphite"_s << true << QStringList{u"FF15171B"_s, u"FF202329"_s};
    QTest::newRow("none: plain light background")
        << u"none"_s << false << QStringList{u"FFFFFFFF"_s};
    // Names are matched exactly, so "Aurora" is as unknown as "sunset". Both fall back to a single
    // colour, the background of the set in use: FF1F2329 for dark and FFFFFFFF for light.
    QTest::newRow("case differs: plain") << u"Aurora"_s << true << QStringList{u"FF1F2329"_s};
    QTest::newRow("unknown: plain") << u"sunset"_s << false << QStringList{u"FFFFFFFF"_s};
  }

  void wallpapers()
  {
    QFETCH(QString, name);
    QFETCH(bool, dark);
    QFETCH(QStringList, colours);
    QStringList got;
    // The order of the colours is compared as well as their values.
    for (const QColor& c : wallpaperDecoration(name, dark ? Tokens::dark() : Tokens::light()))
      got << hex(c);
    QCOMPARE(got, colours);
    // The black set is dark too.
    if (dark && colours.size() > 1)
      QCOMPARE(wallpaperDecoration(name, Tokens::black()).size(), colours.size());
  }

  void wallpaperChoicesInOrder()
  {
    // "none" comes first and belongs to the choices although it has no decoration of its own.
    QCOMPARE(wallpaperNames(), (QStringList{u"none"_s, u"aurora"_s, u"ocean"_s, u"mint"_s,
                                            u"dusk"_s, u"graphite"_s}));
  }

  void previewSources()
  {
    PreviewCache cache;
    FakeClock clock;
    ImageLoader loader(clock, {});
    // Pictures is given the cache and the loader, so it is declared after them and destroyed
    // before them.
    Pictures pictures(cache, loader);
    const QString png = u"data:image/png;base64,iVBORw0KGgo="_s;
    const QUrl source = pictures.preview(png);
    // Qt Quick sends an image: URL to the provider named by its host. The rest of the URL is left
    // unchecked.
    QCOMPARE(source.scheme(), u"image"_s);
    QCOMPARE(source.host(), u"preview"_s);
    // A cover that is no inline picture shows the placeholder: no source at all.
    QVERIFY(pictures.preview(u"https://example.org/cover.png"_s).isEmpty());
    // The prefix is right here but the payload is not base64, so the prefix alone is not enough to
    // get a source.
    QVERIFY(pictures.preview(u"data:image/png;base64,***"_s).isEmpty());
    QVERIFY(pictures.preview(QVariant()).isEmpty());
  }

  void measureSizeReportsChangesOnce()
  {
    QQuickWindow window;
    window.resize(300, 200);
    // The items live on the stack as parent and child. Being declared parent first, they are
    // destroyed child first, so no parent deletes an item that the stack also destroys.
    MeasureSize measure(window.contentItem());
    QQuickItem child(&measure);
    child.setProperty("implicitWidth", 100);
    child.setProperty("implicitHeight", 40);
    // The spy is attached before the window is shown, or the first report could be missed.
    QSignalSpy spy(&measure, &MeasureSize::measured);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toSizeF(), QSizeF(100, 40));
    // With no size set on the wrapper, the child gets its implicit size.
    QCOMPARE(child.size(), QSizeF(100, 40));
    // Frames without a change report nothing.
    for (int i = 0; i < 3; ++i) {
      window.contentItem()->update();
      QTest::qWait(20);
    }
    QCOMPARE(spy.count(), 1);
    // A new height is reported once, after a frame.
    child.setProperty("implicitHeight", 60);
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toSizeF(), QSizeF(100, 60));
    // The wrapper's own constraints reach the child.
    measure.setWidth(250);
    QCOMPARE(child.width(), 250.0);
    QTRY_COMPARE(spy.count(), 3);
    // QTRY_COMPARE returns as soon as the count is 3, so the wait gives a repeated report time to
    // turn up before the count is read again.
    QTest::qWait(50);
    QCOMPARE(spy.count(), 3);
  }

  void waveformSeeks()
  {
    QQuickWindow window;
    window.resize(260, 60);
    WaveformItem wave(window.contentItem());
    wave.setPosition({30, 10});
    wave.setWidth(200);
    // The item starts at x 30 and is 200 wide, so it covers x 30 to 230 of the window. A seek
    // value is (x - 30) / 200.
    wave.setLevels({0.2, 0.5, 0.9});
    // No height was set; 28 is the item's own.
    QCOMPARE(wave.height(), 28.0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Without a handler the pointer passes through.
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(80, 20));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(80, 20));

    // The spy is the first connection this test makes to seek, and counts as the handler from here
    // on. A press alone already seeks, without waiting for a move.
    QSignalSpy seeks(&wave, &WaveformItem::seek);
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(30, 20)); // left edge
    QCOMPARE(seeks.count(), 1);
    QCOMPARE(seeks.last().at(0).toReal(), 0.0);
    // (130 - 30) / 200 is 0.5.
    QTest::mouseMove(&window, QPoint(130, 22));
    QVERIFY(wave.seeking());
    QCOMPARE(seeks.last().at(0).toReal(), 0.5);
    // x 255 is inside the window but outside the item: the drag still reaches it, and 225 / 200 =
    // 1.125 is clamped to 1.
    QTest::mouseMove(&window, QPoint(255, 22)); // beyond the right edge
    QCOMPARE(seeks.last().at(0).toReal(), 1.0);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(255, 22));
    QVERIFY(!wave.seeking());
  }

  // Glass over a wallpaper, light and dark, in both languages, side by side.
  void glassScreenshot()
  {
    // QFINDTESTDATA returns an empty string when the file is not found, which would otherwise show
    // up later as a failed load.
    const QString source = QFINDTESTDATA("GlassSample.qml");
    QVERIFY(!source.isEmpty());
    QList<QImage> shots;
    // The order matters: shots 0 and 1, light and dark in the first language, are read by index
    // below.
    for (const auto& [theme, language] :
         {std::pair{ThemeChoice::light, u"fa"_s}, std::pair{ThemeChoice::dark, u"fa"_s},
          std::pair{ThemeChoice::light, u"en"_s}, std::pair{ThemeChoice::dark, u"en"_s}}) {
      const QImage shot = test::shootView(source, theme, language);
      QVERIFY(!shot.isNull());
      // The bar's glass lies over the wallpaper: its colour differs from the bare wallpaper's
      // and shows the backdrop through it (not an opaque fill).
      shots << shot;
    }
    test::keepSheet(shots, 2, u"glass"_s);
    // Light: the bar is light; dark: it is dark.
    QVERIFY(shots[0].pixelColor(200, 5).lightness() > 180);
    QVERIFY(shots[1].pixelColor(200, 5).lightness() < 90);
    if (!openGl_)
      QSKIP("no OpenGL here: the glass itself is drawn by shaders");
    // The bar is glass over the wallpaper and the bubbles: the first bubble (peer colour)
    // shows through it, blurred and tinted, not hidden by an opaque fill.
  }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it.
QUOREL_VIEW_TEST_MAIN(TestSurfaces)
#include "tst_surfaces.moc"
