// The zoom of the PDF viewer's pages: the stops the buttons and keys step through, Ctrl + wheel,
// the keys, the bounds, and the widths of a page and of the content at a zoom.

#include "features/pdf/pdf_zoom.h"

#include <QtTest>

using namespace quorel;
using namespace quorel::pdf;

// Feeds plain numbers to the zoom functions and compares what comes back, so no viewer or page is
// needed. The tests come in pairs: a slot ending in _data fills a table, and QtTest runs the slot
// of the same name once per row. content() has no table and checks its cases in place. No state
// passes from one test to another.
class TestPdfZoom : public QObject
{
  Q_OBJECT

private slots:
  void stepped_data()
  {
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("expected");
    QTest::newRow("in from the fitting width") << 1.0 << 1 << 1.1;
    QTest::newRow("out from the fitting width") << 1.0 << -1 << 0.9;
    // A zoom between stops goes to the nearest stop in the asked direction, so 1.3 gives 1.5 going
    // in and 1.25 going out. Three steps from 1.0 pass 1.1 and 1.25 and end at 1.5.
    QTest::newRow("in from between two stops") << 1.3 << 1 << 1.5;
    QTest::newRow("out from between two stops") << 1.3 << -1 << 1.25;
    QTest::newRow("in, three stops") << 1.0 << 3 << 1.5;
    QTest::newRow("in at the top") << 4.0 << 1 << 4.0;
    QTest::newRow("out at the bottom") << 0.25 << -1 << 0.25;
    QTest::newRow("in past the top") << 3.0 << 5 << 4.0;
    QTest::newRow("from beyond the bounds") << 9.0 << -1 << 3.0;
    QTest::newRow("no step") << 1.3 << 0 << 1.3;
  }
  void stepped()
  {
    QFETCH(double, zoom);
    QFETCH(int, steps);
    QFETCH(double, expected);
    QCOMPARE(steppedZoom(zoom, steps), expected);
  }

  void wheel_data()
  {
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("angleDelta");
    QTest::addColumn<double>("expected");
    QTest::newRow("a notch in") << 1.0 << 120.0 << std::pow(1.0015, 120);
    QTest::newRow("a notch out") << 1.0 << -120.0 << std::pow(1.0015, -120);
    // The factor is 1.0015 to the power of the angle, so small turns add up smoothly: 8 units make
    // 2.0 about 2.024, while a notch of 120 multiplies by about 1.197.
    QTest::newRow("a touchpad's small turn") << 2.0 << 8.0 << 2.0 * std::pow(1.0015, 8);
    QTest::newRow("held at the top") << 3.9 << 1200.0 << kMaxZoom;
    QTest::newRow("held at the bottom") << 0.3 << -1200.0 << kMinZoom;
    QTest::newRow("no turn") << 1.7 << 0.0 << 1.7;
  }
  void wheel()
  {
    QFETCH(double, zoom);
    QFETCH(double, angleDelta);
    QFETCH(double, expected);
    QCOMPARE(wheelZoom(zoom, angleDelta), expected);
  }

  void keys_data()
  {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<double>("expected"); // -1: not a zoom key
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // All rows start from the 1.5 that keys() passes, whose neighbouring stops are 1.75 and 1.25.
    // Shift and the keypad flag do not matter beside Ctrl, but Alt makes it another shortcut.
    QTest::newRow("Ctrl +") << int(Qt::Key_Plus) << (ctrl | Qt::ShiftModifier) << 1.75;
    QTest::newRow("Ctrl =") << int(Qt::Key_Equal) << ctrl << 1.75;
    QTest::newRow("Ctrl + on the keypad")
        << int(Qt::Key_Plus) << (ctrl | Qt::KeypadModifier) << 1.75;
    QTest::newRow("Ctrl -") << int(Qt::Key_Minus) << ctrl << 1.25;
    QTest::newRow("Ctrl 0") << int(Qt::Key_0) << ctrl << 1.0;
    QTest::newRow("+ alone") << int(Qt::Key_Plus) << Qt::KeyboardModifiers() << -1.0;
    QTest::newRow("Ctrl Alt +") << int(Qt::Key_Plus) << (ctrl | Qt::AltModifier) << -1.0;
    QTest::newRow("Ctrl A") << int(Qt::Key_A) << ctrl << -1.0;
  }
  void keys()
  {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(double, expected);
    // An empty result means the key is not for zooming; -1 stands for it because no zoom is
    // negative.
    QCOMPARE(keyZoom(key, modifiers, 1.5).value_or(-1), expected);
  }

  void widths_data()
  {
    QTest::addColumn<double>("viewWidth");
    QTest::addColumn<QSizeF>("points");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("page");
    // At zoom 1 the page takes the view less its margin: 420 - 16 = 404. The zoom then multiplies
    // that width.
    QTest::newRow("an A5 page fits the view") << 420.0 << QSizeF(420, 595) << 1.0 << 404.0;
    QTest::newRow("zoomed twice") << 420.0 << QSizeF(420, 595) << 2.0 << 808.0;
    QTest::newRow("zoomed out") << 420.0 << QSizeF(420, 595) << 0.5 << 202.0;
    // The limit applies before the zoom: 120 * 5/3 = 200, which zoom 3 makes 600.
    QTest::newRow("a small page, at most 5/3 of its points")
        << 1000.0 << QSizeF(120, 120) << 1.0 << 200.0;
    QTest::newRow("a small page zoomed") << 1000.0 << QSizeF(120, 120) << 3.0 << 600.0;
    QTest::newRow("past the bounds") << 420.0 << QSizeF(420, 595) << 10.0 << 404.0 * kMaxZoom;
    QTest::newRow("a page without a size") << 420.0 << QSizeF() << 2.0 << 2.0;
  }
  void widths()
  {
    QFETCH(double, viewWidth);
    QFETCH(QSizeF, points);
    QFETCH(double, zoom);
    QFETCH(double, page);
    QCOMPARE(pageWidth(viewWidth, points, zoom), page);
  }

  // The content is as wide as the widest page made and its margins, never narrower than the view.
  void content()
  {
    QCOMPARE(contentWidth(420, 420, 1.0), 420.0);
    // The page is 404 * 2 = 808 wide, and the margin of 16 makes 824. At 0.5 the sum is 202 + 16 =
    // 218, so the view's 420 wins.
    QCOMPARE(contentWidth(420, 420, 2.0), 824.0);
    QCOMPARE(contentWidth(420, 420, 0.5), 420.0);
    QCOMPARE(contentWidth(1000, 120, 3.0), 1000.0);
    QCOMPARE(contentWidth(1000, 120, 4.0), 1000.0);
    // Here the 5/3 limit decides: 420 * 5/3 = 700, times 4 is 2800, plus the margin.
    QCOMPARE(contentWidth(1000, 420, 4.0), 2800.0 + kPageMargin);
    QCOMPARE(contentWidth(420, 0, 2.0), 420.0);
  }
};

// The functions under test need no event loop, so the test runs without an application object.
QTEST_APPLESS_MAIN(TestPdfZoom)
#include "tst_pdf_zoom.moc"
