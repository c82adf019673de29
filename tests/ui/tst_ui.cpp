#include "base/qml_scope.h"
#include "base/scope.h"
#include "shell/qml/app_main.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtTest>

#include "screenshot.h"

using namespace Qt::StringLiterals;

class TestUi : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void initTestCase()
  {
    QStandardPaths::setTestModeEnabled(true);
    quorel::initApplication();
  }

  void mainWindowOpens()
  {
    quorel::AppWindow w({});
    QVERIFY(w.load());
    QQuickWindow* window = w.window();
    QVERIFY(window);
    // The application's title in its language (Persian by default).
    QCOMPARE(window->title(), u"کورل"_s);
    window->show();
    QVERIFY(window->isVisible());
    QVERIFY(window->width() >= 360 && window->height() >= 480);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QImage shot = window->grabWindow();
    QVERIFY(!shot.isNull());
    keepScreenshot(shot, u"main-window"_s);
  }

  void severalWindowsInOneProcess()
  {
    quorel::AppWindow a({});
    quorel::AppWindow b({u"--quorel-room=5"_s});
    QVERIFY(a.load() && b.load());
    QVERIFY(&a.scope() != &b.scope());
    QVERIFY(&a.engine() != &b.engine());
    // QML finds each window's own scope through its engine.
    QCOMPARE(&quorel::scopeOf(&a.engine()), &a.scope());
    QCOMPARE(&quorel::scopeOf(&b.engine()), &b.scope());
  }
};

QTEST_MAIN(TestUi)
#include "tst_ui.moc"
