// The interactive map's state: zoom steps and pinches held within 3 and 19, moveTo at exactly
// the zoom given, drags that wrap across the date line and stop at the poles, wheel steps and
// double taps, and the reports of the centre.

#include "features/places/picker_map_state.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

using namespace quorel;

class TestPickerMap : public QObject
{
  Q_OBJECT

private slots:
  void zoomSteps_data()
  {
    QTest::addColumn<double>("start");
    QTest::addColumn<QList<double>>("steps");
    QTest::addColumn<double>("zoom");
    QTest::newRow("in to the top") << 17.0 << QList<double>{1, 1, 1} << 19.0;
    QTest::newRow("out to the bottom") << 4.0 << QList<double>{-1, -1, -1} << 3.0;
    QTest::newRow("half steps") << 11.0 << QList<double>{0.5, 0.5, -1} << 11.0;
  }
  void zoomSteps()
  {
    QFETCH(double, start);
    QFETCH(QList<double>, steps);
    QFETCH(double, zoom);
    PickerMapState map;
    QSignalSpy moved(&map, &PickerMapState::moved);
    map.start(35.6997, 51.338, start);
    const QPointF centre = map.center();
    for (const double s : steps)
      map.zoomBy(s);
    QCOMPARE(map.zoom(), zoom);
    QCOMPARE(map.center(), centre);
    QCOMPARE(moved.count(), 0);
  }

  void pinch_data()
  {
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("zoom");
    QTest::newRow("twice as big") << 2.0 << 12.0;
    QTest::newRow("far in") << 1e6 << 19.0;
    QTest::newRow("far out") << 1e-6 << 3.0;
  }
  void pinch()
  {
    QFETCH(double, scale);
    QFETCH(double, zoom);
    PickerMapState map;
    map.start(0, 0, 11);
    map.beginPinch();
    map.pinch(scale);
    QCOMPARE(map.zoom(), zoom);
  }

  // moveTo takes the zoom exactly (no bounds) and reports the place.
  void moveTo()
  {
    PickerMapState map;
    QSignalSpy moved(&map, &PickerMapState::moved);
    map.start(35.6997, 51.338, 11);
    map.start(10, 10, 4); // later starts change nothing
    QCOMPARE(map.zoom(), 11.0);
    map.moveTo(48.85, 2.35, 16);
    QCOMPARE(map.zoom(), 16.0);
    QCOMPARE(moved.count(), 1);
    QVERIFY(std::abs(moved[0][0].toDouble() - 48.85) < 1e-9);
    QVERIFY(std::abs(moved[0][1].toDouble() - 2.35) < 1e-9);
    map.moveTo(0, 0, 1);
    QCOMPARE(map.zoom(), 1.0);
  }

  // Dragging moves the centre the other way, wraps east and west, stops at the poles.
  void drag_data()
  {
    QTest::addColumn<double>("lng");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<double>("wantLng");
    QTest::addColumn<double>("wantY"); // -1: not checked
    // At zoom 3 the world is 2048 pixels: 256 pixels is 45 degrees.
    QTest::newRow("east across the date line") << 170.0 << -256.0 << 0.0 << -145.0 << -1.0;
    QTest::newRow("west across the date line") << -170.0 << 256.0 << 0.0 << 145.0 << -1.0;
    QTest::newRow("past the north pole") << 0.0 << 0.0 << 100000.0 << 0.0 << 0.0;
    QTest::newRow("past the south pole") << 0.0 << 0.0 << -100000.0 << 0.0 << 256.0;
  }
  void drag()
  {
    QFETCH(double, lng);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(double, wantLng);
    QFETCH(double, wantY);
    PickerMapState map;
    map.start(0, lng, 3);
    map.pan(dx, dy);
    QVERIFY2(std::abs(map.centerLng() - wantLng) < 1e-9,
             qPrintable(QString::number(map.centerLng())));
    if (wantY >= 0)
      QCOMPARE(map.center().y(), wantY);
  }

  void wheelAndDoubleTap()
  {
    PickerMapState map;
    QSignalSpy moved(&map, &PickerMapState::moved);
    map.start(35.6997, 51.338, 11);
    map.wheel(120); // a delta above 0: out
    QCOMPARE(map.zoom(), 10.5);
    map.wheel(-120);
    map.wheel(0);
    QCOMPARE(map.zoom(), 11.5);
    map.doubleTap();
    QCOMPARE(map.zoom(), 12.5);
    QCOMPARE(moved.count(), 4);
  }

  // The mosaic: tiles of the whole zoom below, larger by the fraction, only those that meet
  // the area; the default place at zoom 11 reports back as itself.
  void tiles()
  {
    PickerMapState map;
    map.start(35.6997, 51.338, 11.5);
    map.setViewSize(520, 380);
    const QVariantList tiles = map.tiles();
    QVERIFY(!tiles.isEmpty() && tiles.size() <= 6);
    const double size = 256 * std::exp2(0.5) + 0.5;
    for (const QVariant& t : tiles) {
      const QVariantMap m = t.toMap();
      QCOMPARE(m.value("z").toInt(), 11);
      QCOMPARE(m.value("size").toDouble(), size);
      QVERIFY(m.value("left").toDouble() < 520 && m.value("left").toDouble() + size > 0);
      QVERIFY(m.value("top").toDouble() < 380 && m.value("top").toDouble() + size > 0);
    }
    QVERIFY(std::abs(map.centerLat() - 35.6997) < 1e-9);
    QVERIFY(std::abs(map.centerLng() - 51.338) < 1e-9);
  }
};

QTEST_APPLESS_MAIN(TestPickerMap)
#include "tst_picker_map.moc"
