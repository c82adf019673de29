// The drawn initials of a chats-list row: the kit's Avatar's letters and gradient, pixel for
// pixel in Qt Quick's software renderer but for the faint outline's blending.

#include "features/rooms/qml/room_initials.h"
#include "l10n/format.h"
#include "ui/avatar.h"
#include "ui/view_shots.h"

#include <QQuickItem>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;

// Shows a sample QML page for a language and theme, grabs the window once, and compares each pair
// of items named "kit" and "drawn". The two lists are matched by index, so the sample must yield
// both kinds in the same order. Letters and gradient colours are checked against the shared
// functions first, then the pixels of the two squares within the one grabbed image.
class TestRoomInitials : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    // Comes before initApplication() so that standard paths asked for there already lead to test
    // locations.
    QStandardPaths::setTestModeEnabled(true);
    initApplication();
    // Drawn the same way on every machine.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  }

  void drawsWhatTheAvatarDraws_data() { test::languageThemeRows(); }

  void drawsWhatTheAvatarDraws()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    auto host = test::showView(QFINDTESTDATA("InitialsSample.qml"), theme, language);
    QVERIFY(host);
    QTest::qWait(100);
    const QImage shot = host->window->grabWindow().convertToFormat(QImage::Format_ARGB32);
    QList<QQuickItem*> kits = test::itemsNamed(host->item(), u"kit"_s);
    QList<QQuickItem*> drawn = test::itemsNamed(host->item(), u"drawn"_s);
    QCOMPARE(kits.size(), 16);
    QCOMPARE(drawn.size(), kits.size());
    for (qsizetype i = 0; i < kits.size(); ++i) {
      auto* initials = qobject_cast<RoomInitials*>(drawn.at(i));
      QVERIFY(initials);
      const QString name = initials->name();
      QCOMPARE(initials->initials(), quorel::initials(name));
      const auto colours = avatarGradient(avatarSeed(name));
      QCOMPARE(initials->topColor(), colours[0]);
      QCOMPARE(initials->bottomColor(), colours[1]);
      // The same pixels, but where the outline's four passes blend a little differently.
      const QPoint a = kits.at(i)->mapToScene(QPointF()).toPoint();
      const QPoint b = drawn.at(i)->mapToScene(QPointF()).toPoint();
      const int size = int(drawn.at(i)->width());
      int off = 0;
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
          const QRgb p = shot.pixel(a.x() + x, a.y() + y);
          const QRgb q = shot.pixel(b.x() + x, b.y() + y);
          const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                  std::abs(qBlue(p) - qBlue(q))});
          // A single channel more than 64 apart fails at once; 9 to 64 is only counted, and 8 or
          // less is ignored.
          QVERIFY2(d <= 64, qPrintable(u"%1 at %2,%3"_s.arg(name).arg(x).arg(y)));
          off += d > 8 ? 1 : 0;
        }
      }
      // Fewer than 5% of the pixels may be counted: in a 40 by 40 square, 79 pass (1580 < 1600)
      // and 80 fail.
      QVERIFY2(off * 20 < size * size, qPrintable(u"%1: %2 pixels"_s.arg(name).arg(off)));
    }
    test::keepSheet({shot}, 1, u"room_initials_"_s + language + QString::number(int(theme)));
  }
};

QUOREL_VIEW_TEST_MAIN(TestRoomInitials)
#include "tst_room_initials.moc"
