// Painted items drawn straight into the window under Qt Quick's software renderer: where the
// item stands, nothing outside its box, through its opacity (blended as a whole, as its
// picture was), a clipping parent and a layer, again after it changes, and drawn at every
// frame that shows it (no picture of its own).

#include "ui/qml/painted_straight.h"

#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace quorel;

namespace {

/// Fills its box with its colour, and tries to fill 20 pixels around it in black.
class Swatch : public QQuickPaintedItem
{
  Q_OBJECT
  Q_PROPERTY(QColor colour MEMBER colour_ WRITE setColour)

public:
  explicit Swatch(QQuickItem* parent = nullptr)
      : QQuickPaintedItem(parent)
  {}

  void setColour(const QColor& colour)
  {
    colour_ = colour;
    update();
  }
  void paint(QPainter* painter) override
  {
    ++paints;
    painter->fillRect(QRectF(-20, -20, width() + 40, height() + 40), Qt::black);
    painter->fillRect(QRectF(0, 0, width(), height()), colour_);
  }
  int paints = 0;

protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override
  {
    if (paintedStraight(this, old))
      return old;
    return QQuickPaintedItem::updatePaintNode(old, data);
  }

private:
  QColor colour_ = Qt::red;
};

struct Scene
{
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<QObject> root;

  explicit Scene(const QByteArray& qml)
  {
    window = std::make_unique<QQuickWindow>();
    window->resize(200, 200);
    window->setColor(Qt::white);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Straight\n" + qml, QUrl());
    root.reset(component.create());
    if (auto* item = qobject_cast<QQuickItem*>(root.get()))
      item->setParentItem(window->contentItem());
    else
      qWarning("%s", qPrintable(component.errorString()));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
      qWarning("the window was not shown");
  }
  Swatch* swatch() const { return root->findChild<Swatch*>(u"swatch"_s); }
  QImage shot() const { return window->grabWindow(); }
};

} // namespace

class TestPaintedStraight : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qmlRegisterType<Swatch>("Straight", 1, 0, "Swatch");
  }

  // Where the item stands, its box only; moved, it is drawn again where it went.
  void drawnInItsBox()
  {
    Scene scene("Item { width: 200; height: 200\n"
                "  Swatch { objectName: 'swatch'; x: 40; y: 50; width: 60; height: 30 } }");
    QImage shot = scene.shot();
    QCOMPARE(shot.pixelColor(70, 65), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(40, 50), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(99, 79), QColor(Qt::red));
    // Nothing of what it paints outside its box.
    for (const QPoint at : {QPoint(39, 65), QPoint(100, 65), QPoint(70, 49), QPoint(70, 80)})
      QCOMPARE(shot.pixelColor(at), QColor(Qt::white));
    Swatch* swatch = scene.swatch();
    const int paints = swatch->paints;
    swatch->setX(120);
    shot = scene.shot();
    QCOMPARE(shot.pixelColor(150, 65), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(70, 65), QColor(Qt::white));
    // Drawn at the frame, not kept as a picture.
    QVERIFY(swatch->paints > paints);
  }

  // A new colour shows at the next frame.
  void drawnAgainWhenChanged()
  {
    Scene scene("Item { width: 200; height: 200\n"
                "  Swatch { objectName: 'swatch'; x: 10; y: 10; width: 50; height: 50 } }");
    QCOMPARE(scene.shot().pixelColor(30, 30), QColor(Qt::red));
    scene.swatch()->setColour(Qt::blue);
    QCOMPARE(scene.shot().pixelColor(30, 30), QColor(Qt::blue));
  }

  // Its own opacity and its parents', a parent that clips, and a parent drawn as a layer.
  void throughItsParents_data()
  {
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<QPoint>("inside");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QPoint>("cut");
    QTest::newRow("half opaque")
        << QByteArray("Item { width: 200; height: 200; opacity: 0.5\n"
                      "  Swatch { objectName: 'swatch'; x: 10; y: 10; width: 50; height: 50 } }")
        << QPoint(30, 30) << QColor(255, 128, 128) << QPoint(-1, -1);
    QTest::newRow("clipped") << QByteArray(
                                    "Item { x: 10; y: 10; width: 30; height: 30; clip: true\n"
                                    "  Swatch { objectName: 'swatch'; width: 80; height: 80 } }")
                             << QPoint(20, 20) << QColor(Qt::red) << QPoint(50, 20);
    QTest::newRow("in a layer")
        << QByteArray("Item { width: 200; height: 200; layer.enabled: true\n"
                      "  Swatch { objectName: 'swatch'; x: 10; y: 10; width: 50; height: 50 } }")
        << QPoint(30, 30) << QColor(Qt::red) << QPoint(65, 30);
  }
  void throughItsParents()
  {
    QFETCH(QByteArray, qml);
    QFETCH(QPoint, inside);
    QFETCH(QColor, colour);
    QFETCH(QPoint, cut);
    Scene scene(qml);
    const QImage shot = scene.shot();
    const QColor got = shot.pixelColor(inside);
    QVERIFY2(std::abs(got.red() - colour.red()) <= 2 &&
                 std::abs(got.green() - colour.green()) <= 2 &&
                 std::abs(got.blue() - colour.blue()) <= 2,
             qPrintable(got.name()));
    if (cut.x() >= 0)
      QCOMPARE(shot.pixelColor(cut), QColor(Qt::white));
  }
};

QTEST_MAIN(TestPaintedStraight)
#include "tst_painted_straight.moc"
