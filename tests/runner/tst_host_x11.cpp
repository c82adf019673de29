// Window positions on a real X11 server (Xvfb, 1440 x 900, no window manager): the offscreen
// platform places windows wherever it likes, and Wayland ignores positions altogether.

#include "core/method_channel.h"
#include "main/app_main.h"

#include <QApplication>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "host_fixture.h"

using namespace quorel;
using namespace quorel::host;
using namespace Qt::StringLiterals;

namespace {

// Starts Xvfb on a free display; gives its pid and display number, or pid 0.
std::pair<pid_t, int> startXvfb()
{
  int fds[2];
  if (pipe(fds) != 0)
    return {0, 0};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1440x900x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(fds[0]);
  if (pid <= 0 || number.empty()) {
    if (pid > 0)
      kill(pid, SIGTERM);
    return {0, 0};
  }
  return {pid, std::stoi(number)};
}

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
  const auto [xvfb, display] = startXvfb();
  if (!xvfb) {
    std::puts("SKIP: Xvfb is not installed");
    return 0;
  }
  qputenv("DISPLAY", ":" + QByteArray::number(display));
  qputenv("QT_QPA_PLATFORM", "xcb");
  int rc = 0;
  {
    QApplication app(argc, argv);
    TestHostX11 test;
    rc = QTest::qExec(&test, argc, argv);
  }
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  return rc;
}

#include "tst_host_x11.moc"
