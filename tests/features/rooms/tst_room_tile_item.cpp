// A chats-list row as one item: what a tap, a long press, a secondary click and a drag on it
// ask for, in a narrow and a wide window; where its avatar, texts and hairline stand in either
// reading direction; and its surface under the pointer.

#include "features/rooms/qml/room_tile_item.h"
#include "ui/qml/theme_object.h"
#include "ui/view_shots.h"

#include <QQuickItem>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;

namespace {

constexpr int kHeld = 1000; // longer than a press and hold

struct Row
{
  std::unique_ptr<test::ViewHost> host;
  RoomTileItem* tile = nullptr;

  explicit Row(const QString& language, ThemeChoice theme = ThemeChoice::light)
      : host(test::showView(QFINDTESTDATA("TileItemSample.qml"), theme, language))
  {
    if (host)
      tile = qobject_cast<RoomTileItem*>(test::itemNamed(host->item(), u"roomTile:5"_s));
  }
  QQuickWindow* window() const { return host->window.get(); }
  QPoint at(qreal x, qreal y) const { return tile->mapToScene(QPointF(x, y)).toPoint(); }
  int count(const char* name) const { return host->item()->property(name).toInt(); }
  QVariantList menus() const { return host->item()->property("menus").toList(); }
  QColor pixel(qreal x, qreal y) const { return window()->grabWindow().pixelColor(at(x, y)); }
  const Tokens& tokens() const { return host->scope.read(themeProvider).tokens(); }
  /// The item drawn by the row of class `name` (the first).
  QQuickItem* part(const char* name) const
  {
    for (QQuickItem* item : tile->findChildren<QQuickItem*>())
      if (QByteArray(item->metaObject()->className()).endsWith(name))
        return item;
    return nullptr;
  }
};

bool near(const QColor& a, const QColor& b)
{
  return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
         std::abs(a.blue() - b.blue()) <= 3;
}

} // namespace

class TestRoomTileItem : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { test::startViewTest(); }

  void input_data()
  {
    QTest::addColumn<bool>("wide");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<qreal>("x");
    QTest::addColumn<int>("taps");
    QTest::addColumn<int>("peeks");
    QTest::addColumn<int>("menus");
    for (const bool wide : {false, true}) {
      const QString w = wide ? u"wide "_s : u"narrow "_s;
      QTest::newRow(qPrintable(w + u"tap"_s)) << wide << u"tap"_s << 200.0 << 1 << 0 << 0;
      QTest::newRow(qPrintable(w + u"long press"_s))
          << wide << u"hold"_s << 200.0 << 0 << (wide ? 0 : 1) << 0;
      QTest::newRow(qPrintable(w + u"secondary"_s)) << wide << u"right"_s << 200.0 << 0 << 0 << 1;
      QTest::newRow(qPrintable(w + u"drag"_s)) << wide << u"drag"_s << 200.0 << 0 << 0 << 0;
      // A wide window's row is a card inset from the sides: its edge is not the row.
      QTest::newRow(qPrintable(w + u"edge"_s))
          << wide << u"tap"_s << 2.0 << (wide ? 0 : 1) << 0 << 0;
    }
  }

  void input()
  {
    QFETCH(bool, wide);
    QFETCH(QString, gesture);
    QFETCH(qreal, x);
    QFETCH(int, taps);
    QFETCH(int, peeks);
    QFETCH(int, menus);
    Row row(u"en"_s);
    QVERIFY(row.tile);
    row.tile->setWide(wide);
    const QPoint at = row.at(x, 35);
    if (gesture == u"tap") {
      QTest::mouseClick(row.window(), Qt::LeftButton, {}, at);
    } else if (gesture == u"hold") {
      QTest::mousePress(row.window(), Qt::LeftButton, {}, at);
      QTest::qWait(kHeld);
      QTest::mouseRelease(row.window(), Qt::LeftButton, {}, at, kHeld);
    } else if (gesture == u"right") {
      QTest::mouseClick(row.window(), Qt::RightButton, {}, at);
    } else {
      QTest::mousePress(row.window(), Qt::LeftButton, {}, at);
      for (int dx = 5; dx <= 40; dx += 5)
        QTest::mouseMove(row.window(), at + QPoint(dx, 0), 10);
      QTest::mouseRelease(row.window(), Qt::LeftButton, {}, at + QPoint(40, 0), 10);
    }
    QCOMPARE(row.count("taps"), taps);
    QCOMPARE(row.count("peeks"), peeks);
    QCOMPARE(row.menus().size(), menus);
    // The menu opens where the pointer was (window coordinates).
    if (menus)
      QCOMPARE(row.menus().first().toPointF().toPoint(), at);
  }

  void mirrors_data()
  {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << u"en"_s;
    QTest::newRow("fa") << u"fa"_s;
  }

  // The avatar stands at the start side, 12 in; the texts 12 after it; the hairline under the
  // texts runs to the end side.
  void mirrors()
  {
    QFETCH(QString, language);
    Row row(language);
    QVERIFY(row.tile);
    const bool rtl = language == u"fa";
    const qreal w = row.tile->width();
    const auto start = [&](const QRectF& r) { return rtl ? w - r.right() : r.left(); };
    const auto box = [&](QQuickItem* item) {
      return item->mapRectToItem(row.tile, QRectF(0, 0, item->width(), item->height()));
    };
    QQuickItem* initials = row.part("InitialsDisc");
    QQuickItem* texts = row.part("RoomTileTexts");
    QQuickItem* line = test::itemNamed(row.tile, u"hairline"_s);
    QVERIFY(initials && texts && line);
    QCOMPARE(start(box(initials)), 12.0);
    QCOMPARE(box(initials).size(), QSizeF(52, 52));
    QCOMPARE(start(box(texts)), 12.0 + 52 + 12);
    QCOMPARE(box(initials).center().y(), 35.0);
    QVERIFY(line->isVisible());
    QCOMPARE(start(box(line)), 12.0 + 52 + 12);
    QCOMPARE(box(line).right() - box(line).left(), w - (12.0 + 52 + 12));
    // The hairline goes with the last row, and under the accent fill of the open room.
    row.tile->setLast(true);
    QVERIFY(!line->isVisible());
    row.tile->setLast(false);
    row.tile->setWide(true);
    row.tile->setSelected(true);
    QVERIFY(!line->isVisible());
  }

  void surface_data()
  {
    QTest::addColumn<ThemeChoice>("theme");
    QTest::newRow("light") << ThemeChoice::light;
    QTest::newRow("dark") << ThemeChoice::dark;
    QTest::newRow("black") << ThemeChoice::black;
  }

  // Under the pointer the row takes the hover tint, selected the selection's, open in a wide
  // window the accent; it fades back to the background.
  void surface()
  {
    QFETCH(ThemeChoice, theme);
    Row row(u"en"_s, theme);
    QVERIFY(row.tile);
    const QColor background = row.tokens().background();
    const QPointF blank(300, 6); // above the texts, beside nothing
    QVERIFY(near(row.pixel(blank.x(), blank.y()), background));
    QTest::mouseMove(row.window(), row.at(200, 35));
    QTRY_VERIFY(near(row.pixel(blank.x(), blank.y()), row.tokens().hover()));
    QTest::mouseMove(row.window(), QPoint(200, 95));
    QTRY_VERIFY(near(row.pixel(blank.x(), blank.y()), background));
    row.tile->setSelected(true);
    QTRY_VERIFY(near(row.pixel(blank.x(), blank.y()), row.tokens().selection()));
    row.tile->setWide(true);
    QTRY_VERIFY(near(row.pixel(blank.x(), blank.y()), row.tokens().accent()));
  }
};

QTEST_MAIN(TestRoomTileItem)
#include "tst_room_tile_item.moc"
