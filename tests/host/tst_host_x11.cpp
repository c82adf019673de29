// Window positions on a real X11 server (Xvfb, 1440 x 900, no window manager): the offscreen
// platform places windows wherever it likes, and Wayland ignores positions altogether.

#include "base/method_channel.h"
#include "shell/qml/app_main.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtTest>

#include "spawn.h"

#include "host_fixture.h"

using namespace quorel;
using namespace quorel::host;
using namespace Qt::StringLiterals;

namespace {

QRect frameOf(QWindow* window)
{
  return window->geometry();
}

} // namespace

class TestHostX11 : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void initTestCase()
  {
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1440, 900));
    QStandardPaths::setTestModeEnabled(true);
    initApplication();
  }

  void firstStartThenRemembered()
  {
    HostFixture f;
    QVERIFY(f.start());
    QWindow* window = f.host->mainQWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(frameOf(window), QRect(208, 66, 1024, 768));
    QCOMPARE(window->minimumSize(), QSize(420, 560));

    window->setGeometry(100, 50, 800, 600);
    QTRY_COMPARE(frameOf(window), QRect(100, 50, 800, 600));
    f.host.reset(); // the frame is remembered when the program ends

    QVERIFY(f.start());
    window = f.host->mainQWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(frameOf(window), QRect(100, 50, 800, 600));
  }

  void extraWindowsCascade()
  {
    HostFixture f;
    QVERIFY(f.start());
    QWindow* main = f.host->mainQWindow();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    MethodChannel& windows = f.mainChannel(channel_names::multiWindow);
    QList<QWindow*> made;
    for (int i = 0; i < 7; ++i) {
      windows.invoke(u"create"_s, u"--quorel-room="_s + QString::number(i));
      made << f.host->extraAppWindows().constLast()->window();
      QVERIFY(QTest::qWaitForWindowExposed(made.last()));
    }
    // Centred on the main window, 60 right and 20 down, a step of 26 per visible window;
    // the bottom edge stops the fifth and sixth; the seventh starts again.
    const QList<QRect> expected{{530, 120, 500, 700}, {556, 146, 500, 700}, {582, 172, 500, 700},
                                {608, 198, 500, 700}, {634, 200, 500, 700}, {660, 200, 500, 700},
                                {530, 120, 500, 700}};
    for (int i = 0; i < made.size(); ++i)
      QCOMPARE(frameOf(made[i]), expected[i]);
    QCOMPARE(made.first()->minimumSize(), QSize(360, 480));

    // With the main window hidden to the tray, the screen area is the reference.
    f.mainChannel(channel_names::tray).invoke(u"setup"_s);
    main->setGeometry(0, 0, 600, 600);
    main->close();
    QVERIFY(!main->isVisible());
    for (QWindow* window : made)
      window->close();
    QTRY_VERIFY(f.host->extraAppWindows().isEmpty());
    windows.invoke(u"create"_s, u"x"_s);
    QWindow* lone = f.host->extraAppWindows().constLast()->window();
    QVERIFY(QTest::qWaitForWindowExposed(lone));
    QCOMPARE(frameOf(lone), QRect(530, 120, 500, 700));
    QCOMPARE(f.exits, 0);
  }
};

int main(int argc, char* argv[])
{
  const auto [xvfb, display] = quorel::test::startXvfb("1440x900x24");
  if (!xvfb) {
    std::puts("SKIP: Xvfb is not installed");
    return 0;
  }
  qputenv("DISPLAY", ":" + QByteArray::fromStdString(display));
  qputenv("QT_QPA_PLATFORM", "xcb");
  int rc = 0;
  {
    QGuiApplication app(argc, argv);
    TestHostX11 test;
    rc = QTest::qExec(&test, argc, argv);
  }
  quorel::test::stopChild(xvfb);
  return rc;
}

#include "tst_host_x11.moc"
