// The avatar initials drawn as one item look as the kit's AvatarInitials do (a gradient
// Rectangle with an outlined Text): Latin, Persian, emoji and empty names at the list's sizes,
// in both languages and every theme.

#include "ui/bundled_fonts.h"
#include "ui/view_shots.h"

#include <QQuickItem>

#include <QtTest>
#include <cmath>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace quorel;

class TestInitialsDisc : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { test::startViewTest(); }

  void drawsAsTheKitsInitials_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<ThemeChoice>("theme");
    for (const QString& language : {u"en"_s, u"fa"_s})
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black})
        QTest::addRow("%s %d", qPrintable(language), int(theme)) << language << theme;
  }

  void drawsAsTheKitsInitials()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    auto host = test::showView(QFINDTESTDATA("InitialsSample.qml"), theme, language);
    QVERIFY(host);
    QTest::qWait(50);
    const QImage shot = host->window->grabWindow();
    keepScreenshot(shot, u"initials-%1-%2"_s.arg(language).arg(int(theme)));
    QQuickItem* kit = test::itemNamed(host->item(), u"asText"_s);
    QQuickItem* disc = test::itemNamed(host->item(), u"asDisc"_s);
    QVERIFY(kit && disc);
    const QList<QQuickItem*> kits = kit->childItems();
    const QList<QQuickItem*> discs = disc->childItems();
    int compared = 0;
    for (QQuickItem* a : kits) {
      if (!a->property("name").isValid())
        continue;
      QQuickItem* b = nullptr;
      for (QQuickItem* d : discs)
        if (d->property("name") == a->property("name"))
          b = d;
      QVERIFY(b);
      const QRect ra = a->mapRectToScene(QRectF(0, 0, a->width(), a->height())).toAlignedRect();
      const QRect rb = b->mapRectToScene(QRectF(0, 0, b->width(), b->height())).toAlignedRect();
      QCOMPARE(ra.size(), rb.size());
      // The same gradient: pixel by pixel over the bands beside the letter, clear of the rim
      // (each draws its anti-aliased circle its own way).
      const qreal radius = ra.width() / 2.0;
      int gradientDiff = 0;
      for (int y = 0; y < ra.height(); ++y) {
        for (int x = 0; x < ra.width(); ++x) {
          const qreal fx = (x + 0.5) / ra.width();
          if (!((fx > 0.08 && fx < 0.26) || (fx > 0.74 && fx < 0.92)) ||
              std::hypot(x + 0.5 - radius, y + 0.5 - radius) > radius - 3)
            continue;
          const QColor ca = shot.pixelColor(ra.topLeft() + QPoint(x, y));
          const QColor cb = shot.pixelColor(rb.topLeft() + QPoint(x, y));
          gradientDiff =
              std::max({gradientDiff, std::abs(ca.red() - cb.red()),
                        std::abs(ca.green() - cb.green()), std::abs(ca.blue() - cb.blue())});
        }
      }
      const QString name = a->property("name").toString();
      QVERIFY2(gradientDiff <= 3, qPrintable(name + u" "_s + QString::number(gradientDiff)));
      // Where the letters stand and how bright they are depends on the fonts the app ships: a
      // build that could not bundle them draws with the system's, where the text item and the
      // painter may each pick another font (an emoji's most of all).
      if (!loadBundledFonts()) {
        ++compared;
        continue;
      }
      // The letters where the kit's stand (their rounding to whole pixels aside), about as bright
      // (glyph edges differ by their anti-aliasing alone).
      const auto letters = [&shot, radius](const QRect& r) {
        double sx = 0, sy = 0, n = 0;
        for (int y = 0; y < r.height(); ++y)
          for (int x = 0; x < r.width(); ++x) {
            if (std::hypot(x + 0.5 - radius, y + 0.5 - radius) > radius - 3)
              continue;
            const QColor c = shot.pixelColor(r.topLeft() + QPoint(x, y));
            if (c.red() > 235 && c.green() > 235 && c.blue() > 235) {
              sx += x;
              sy += y;
              ++n;
            }
          }
        return std::tuple(n > 0 ? sx / n : -1, n > 0 ? sy / n : -1, n);
      };
      const auto [kx, ky, kn] = letters(ra);
      const auto [dx, dy, dn] = letters(rb);
      // (A colour emoji draws no white letters.)
      QVERIFY2(std::abs(dn - kn) <= std::max(8.0, 0.5 * kn),
               qPrintable(name + u" "_s + QString::number(kn) + u" "_s + QString::number(dn)));
      if (kn > 15)
        QVERIFY2(std::hypot(dx - kx, dy - ky) <= 1.5,
                 qPrintable(name + QString::asprintf(" %.2f %.2f %.2f %.2f", kx, ky, dx, dy)));
      ++compared;
    }
    QCOMPARE(compared, 6);
  }
};

QTEST_MAIN(TestInitialsDisc)
#include "tst_initials_disc.moc"
