/*
 * Checks the pure functions that place windows: the main window's first frame, the cascade step
 * and frame of an extra window, and the frame restored from a stored one. They take rectangles and
 * return rectangles, so no window or screen is needed. cascadeIndex() yields the index that
 * extraWindowFrame() takes.
 */
#include "host/window_geometry.h"

#include <QtTest>

using namespace quorel::host;

// Rectangles are Qt's: y grows downwards.
class TestHostGeometry : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  // The size is 1024x768, cut to the area where that is smaller, then centred including the area's
  // own offset. Below the panel: x = (1920 - 1024) / 2 = 448, y = 30 + (1050 - 768) / 2 = 171.
  void firstStart_data()
  {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("frame");
    QTest::newRow("1440x900 centres 1024x768")
        << QRect(0, 0, 1440, 900) << QRect(208, 66, 1024, 768);
    QTest::newRow("900x600 fills the area") << QRect(0, 0, 900, 600) << QRect(0, 0, 900, 600);
    QTest::newRow("below a 30 pixel panel")
        << QRect(0, 30, 1920, 1050) << QRect(448, 171, 1024, 768);
    QTest::newRow("second screen on the right")
        << QRect(1920, 0, 1280, 1024) << QRect(2048, 128, 1024, 768);
    QTest::newRow("wide but low") << QRect(0, 0, 2560, 700) << QRect(768, 0, 1024, 700);
  }
  void firstStart()
  {
    QFETCH(QRect, area);
    QFETCH(QRect, frame);
    QCOMPARE(firstStartFrame(area), frame);
  }

  // Counts wrap after six steps, so 13 gives 1. A negative count is treated as 0, where a bare %
  // would give -1.
  void cascade_data()
  {
    QTest::addColumn<int>("visibleOthers");
    QTest::addColumn<int>("index");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("two") << 2 << 2;
    QTest::newRow("five") << 5 << 5;
    QTest::newRow("six starts again") << 6 << 0;
    QTest::newRow("thirteen") << 13 << 1;
    QTest::newRow("negative") << -1 << 0;
  }
  void cascade()
  {
    QFETCH(int, visibleOthers);
    QFETCH(int, index);
    QCOMPARE(cascadeIndex(visibleOthers), index);
  }

  void extraWindow_data()
  {
    QTest::addColumn<QRect>("reference");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("frame");
    const QRect area(0, 0, 1440, 900);
    const QRect main(208, 66, 1024, 768); // centre (720, 450)
    // Centred on the main window, 60 right and 20 down.
    QTest::newRow("first") << main << area << 0 << QRect(530, 120, 500, 700);
    // Each step moves 26 right and down: 530 + 52 = 582 and 120 + 52 = 172.
    QTest::newRow("two others visible") << main << area << 2 << QRect(582, 172, 500, 700);
    // Pushed back inside at the bottom (y-down: the window's bottom meets the area's).
    QTest::newRow("five others, past the bottom") << main << area << 5 << QRect(660, 200, 500, 700);
    // The centre (1400, 300) leads to (1210, -30). The right edge limits x to 1440 - 500 = 940,
    // and the top limits y to 0.
    QTest::newRow("reference near the right edge")
        << QRect(1200, 100, 400, 400) << area << 0 << QRect(940, 0, 500, 700);
    QTest::newRow("reference past the left and top edges")
        << QRect(-900, -800, 400, 400) << area << 0 << QRect(0, 0, 500, 700);
    // Too small an area: the left and top edges win.
    QTest::newRow("area narrower and lower than the window")
        << QRect(0, 0, 400, 500) << QRect(0, 0, 400, 500) << 3 << QRect(0, 0, 500, 700);
    QTest::newRow("area offset by a panel")
        << QRect(0, 0, 1440, 900) << QRect(0, 30, 1440, 870) << 0 << QRect(530, 120, 500, 700);
  }
  void extraWindow()
  {
    QFETCH(QRect, reference);
    QFETCH(QRect, area);
    QFETCH(int, index);
    QFETCH(QRect, frame);
    QCOMPARE(extraWindowFrame(reference, area, index), frame);
  }

  void restored_data()
  {
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("result"); // a null rectangle: no frame restored
    const QRect area(0, 0, 1440, 900);
    const QList<QRect> one{area};
    QTest::newRow("inside stays") << QRect(100, 50, 800, 600) << one << QRect(100, 50, 800, 600);
    QTest::newRow("nothing stored") << QRect() << one << QRect();
    // The minimum is 420x560; the position stays, as the grown frame still fits.
    QTest::newRow("below the minimum grows")
        << QRect(10, 10, 200, 200) << one << QRect(10, 10, 420, 560);
    QTest::newRow("half past the right edge moves in")
        << QRect(1000, 100, 800, 600) << one << QRect(640, 100, 800, 600);
    QTest::newRow("larger than the screen shrinks")
        << QRect(-50, -50, 3000, 2000) << one << QRect(0, 0, 1440, 900);
    // No screen overlaps the frame, so the fallback area passed by the test is used, and x becomes
    // 1440 - 800 = 640.
    QTest::newRow("on a screen that is gone")
        << QRect(2000, 100, 800, 600) << one << QRect(640, 100, 800, 600);
    const QList<QRect> two{area, QRect(1440, 0, 1920, 1080)};
    QTest::newRow("on the second screen stays")
        << QRect(2000, 100, 800, 600) << two << QRect(2000, 100, 800, 600);
    // 140 pixels of the width lie on the first screen and 660 on the second, so the frame moves
    // fully onto the second.
    QTest::newRow("across two screens goes to the larger share")
        << QRect(1300, 100, 800, 600) << two << QRect(1440, 100, 800, 600);
  }
  void restored()
  {
    QFETCH(QRect, stored);
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, result);
    const std::optional<QRect> frame = restoredFrame(stored, screens, QRect(0, 0, 1440, 900));
    // An empty optional becomes a null rectangle, which is how the table writes "no frame".
    QCOMPARE(frame.value_or(QRect()), result);
  }
};

QTEST_GUILESS_MAIN(TestHostGeometry)
#include "tst_host_geometry.moc"
