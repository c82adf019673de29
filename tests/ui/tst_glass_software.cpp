// Glass surfaces where the glass cannot be drawn (Qt Quick's software renderer runs no
// shaders): a bar and a round surface over lines of heading text hide them, in the light,
// dark and black themes; what reads through them stays below 1.3:1 against the bare page.

#include "contrast_walk.h"
#include "shell/qml/app_main.h"
#include "view_shots.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;

class TestGlassSoftware : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    QStandardPaths::setTestModeEnabled(true);
    initApplication();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  }

  void surfacesHideWhatLiesUnder_data()
  {
    QTest::addColumn<ThemeChoice>("theme");
    QTest::newRow("light") << ThemeChoice::light;
    QTest::newRow("dark") << ThemeChoice::dark;
    QTest::newRow("black") << ThemeChoice::black;
  }
  void surfacesHideWhatLiesUnder()
  {
    QFETCH(ThemeChoice, theme);
    auto host = test::showView(QFINDTESTDATA("GlassUnderSample.qml"), theme, u"en"_s);
    QVERIFY(host);
    QCOMPARE(host->window->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    QTest::qWait(100);
    const QImage with = host->window->grabWindow();
    host->item()->setProperty("linesShown", false);
    QTest::qWait(100);
    const QImage without = host->window->grabWindow();
    host->item()->setProperty("linesShown", true);
    // The lines do read on the bare page.
    double onPage = 1;
    for (int x = 8; x < 300; ++x)
      onPage =
          std::max(onPage, test::contrastRatio(with.pixelColor(x, 16), without.pixelColor(x, 16)));
    QVERIFY(onPage > 4);
    for (const QString& name : {u"bar"_s, u"round"_s}) {
      QQuickItem* surface = test::itemNamed(host->item(), name);
      QVERIFY(surface);
      const QRect box = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()))
                            .toRect()
                            .adjusted(2, 2, -2, -2);
      // Inside the shape: past the round ends.
      const int ends = int(surface->height() / 2) + 2;
      double worst = 1;
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left() + ends; x <= box.right() - ends; ++x)
          worst =
              std::max(worst, test::contrastRatio(with.pixelColor(x, y), without.pixelColor(x, y)));
      QVERIFY2(worst <= 1.3, qPrintable(name + u": "_s + QString::number(worst)));
    }
    keepScreenshot(with, u"glass_software_"_s + QString::fromLatin1(QTest::currentDataTag()));
  }
};

QTEST_MAIN(TestGlassSoftware)
#include "tst_glass_software.moc"
