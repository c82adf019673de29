// The tray item on a desktop with a status notifier host: a watcher of the test's own on a
// private session bus, an X server of its own (Xvfb) for the platform's tray support.

#include "host/launcher_badge.h"
#include "host/system_tray_view.h"
#include "host/tray.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QIcon>
#include <QMutex>
#include <QThread>
#include <QtTest>

#include "spawn.h"

using namespace quorel::host;
using namespace Qt::StringLiterals;

namespace {

const QString kWatcherService = u"org.kde.StatusNotifierWatcher"_s;

struct NoBadge : LauncherBadge
{
  void setCount(qint64) override {}
};

} // namespace

// The desktop's watcher: it takes registrations and says a host is there. It runs on a
// thread of its own: the tray asks it with blocking calls from the main thread.
class FakeWatcher : public QObject
{
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
  Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
  Q_PROPERTY(int ProtocolVersion READ protocolVersion)
  Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)

public:
  bool hostRegistered() const { return true; }
  int protocolVersion() const { return 0; }
  QStringList items() const
  {
    QMutexLocker lock(&mutex_);
    return registered_;
  }

public Q_SLOTS:
  void RegisterStatusNotifierItem(const QString& service)
  {
    QMutexLocker lock(&mutex_);
    registered_ << service;
  }
  void RegisterStatusNotifierHost(const QString&) {}

private:
  mutable QMutex mutex_;
  QStringList registered_;
};

class TestHostTray : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void itemComesBackWithTheTrayHost()
  {
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    QDBusConnection desktop = QDBusConnection::connectToBus(address, u"desktop"_s);
    QVERIFY(desktop.isConnected());
    QThread thread;
    FakeWatcher watcher;
    watcher.moveToThread(&thread);
    thread.start();
    auto stop = qScopeGuard([&thread] {
      thread.quit();
      thread.wait();
    });
    QVERIFY(desktop.registerObject(u"/StatusNotifierWatcher"_s, &watcher,
                                   QDBusConnection::ExportAllSlots |
                                       QDBusConnection::ExportAllProperties));
    QVERIFY(desktop.registerService(kWatcherService));

    SystemTrayView view(QIcon(u":/quorel/host/app.quorel.Quorel.svg"_s));
    NoBadge badge;
    Tray tray(view, badge);
    view.attach(tray);
    QVERIFY(view.available());
    tray.handle(u"setup"_s, QVariantMap{{u"tooltip"_s, u"Quorel"_s}});
    QVERIFY(tray.installed());
    QTRY_VERIFY(!watcher.items().isEmpty());
    const qsizetype before = watcher.items().size();

    // The panel restarts: its watcher leaves the bus and comes back without our item, which
    // registers again (how often is the platform's business).
    QVERIFY(desktop.unregisterService(kWatcherService));
    QVERIFY(desktop.registerService(kWatcherService));
    QTRY_VERIFY_WITH_TIMEOUT(watcher.items().size() > before, 20000);
    QVERIFY(!watcher.items().constLast().isEmpty());
    QVERIFY(tray.installed());
  }
};

int main(int argc, char* argv[])
{
  using namespace quorel::test;
  const auto [bus, address] =
      startReadingLine({"dbus-daemon", "--session", "--nofork", "--print-address"});
  const auto [xvfb, display] = startXvfb("800x600x24");
  int rc = 0;
  if (!bus || !xvfb) {
    std::puts("SKIP: dbus-daemon or Xvfb is not installed");
  } else {
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(address));
    qputenv("DISPLAY", ":" + QByteArray::fromStdString(display));
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The generic desktop theme, whose tray speaks to status notifier hosts.
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("DESKTOP_SESSION");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    QApplication app(argc, argv);
    TestHostTray test;
    rc = QTest::qExec(&test, argc, argv);
  }
  stopChild(bus);
  stopChild(xvfb);
  return rc;
}

#include "tst_host_tray.moc"
