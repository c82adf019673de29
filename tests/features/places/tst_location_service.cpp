// The device's position through Qt Positioning, with Qt's NMEA plugin reading a log of
// sentences in place of a receiver: a fix comes back as a place with its accuracy; a log
// without a fix fails when the time limit runs out on the window's clock; a source that does
// not exist, or one whose service does not run, means the service is off.

#include "base/clock.h"
#include "platform/location_service.h"

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QFile>
#include <QGeoPositionInfoSource>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

/// An NMEA sentence with its checksum.
QByteArray sentence(const QByteArray& body)
{
  quint8 sum = 0;
  for (const char c : body)
    sum ^= quint8(c);
  return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

QString writeLog(const QTemporaryDir& dir, const QByteArray& content)
{
  const QString path = dir.filePath(u"fix.nmea"_s);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(content);
  return path;
}

/// What one search ended with.
struct Outcome
{
  std::optional<Place> place;
  std::optional<LocationError::Kind> error;
  bool over() const { return place || error; }
};

/// Runs a search into `out` (a coroutine of its own: its arguments live in its frame).
QCoro::Task<> search(LocationService* service, int limitMs, Outcome* out)
{
  try {
    out->place = co_await service->currentPosition(limitMs);
  } catch (const LocationError& e) {
    out->error = e.kind();
  }
}

} // namespace

class TestLocationService : public QObject
{
  Q_OBJECT

private slots:
  // Qt Positioning leaves plugins marked not testable (the NMEA one among them) out while it
  // sees Qt Test running; this test is about exactly that plugin.
  void initTestCase() { qunsetenv("QT_QTESTLIB_RUNNING"); }

  void fix()
  {
    QTemporaryDir dir;
    QByteArray log;
    for (int i = 0; i < 5; ++i) {
      const QByteArray t = "1200" + QByteArray::number(10 + i) + ".00";
      log += sentence("GPGGA," + t + ",3541.982,N,05120.280,E,1,08,0.9,1200.0,M,0.0,M,,");
      log += sentence("GPRMC," + t + ",A,3541.982,N,05120.280,E,0.0,0.0,171226,,,A");
      log += sentence("GPGSA,A,3,01,02,03,04,05,06,07,08,,,,,1.5,0.9,1.2");
    }
    const QString path = writeLog(dir, log);
    SystemClock clock;
    QtLocationService service(clock, u"nmea"_s,
                              {{u"nmea.source"_s, QUrl::fromLocalFile(path).toString()}});
    QVERIFY2(service.serviceEnabled(),
             qPrintable(QGeoPositionInfoSource::availableSources().join(u',')));
    QCOMPARE(service.permission(), LocationService::Permission::Granted);
    Outcome out;
    search(&service, 25'000, &out);
    QVERIFY(QTest::qWaitFor([&] { return out.over(); }, 10'000));
    QVERIFY(out.place);
    QVERIFY2(std::abs(out.place->lat - (35 + 41.982 / 60)) < 1e-4,
             qPrintable(QString::number(out.place->lat)));
    QVERIFY(std::abs(out.place->lng - (51 + 20.280 / 60)) < 1e-4);
  }

  // A log without a fix: nothing until our own limit of 25 seconds runs out.
  void timeLimit()
  {
    QTemporaryDir dir;
    const QString path =
        writeLog(dir, sentence("GPGSA,A,1,,,,,,,,,,,,,99.0,99.0,99.0").repeated(3));
    FakeClock clock;
    QtLocationService service(clock, u"nmea"_s,
                              {{u"nmea.source"_s, QUrl::fromLocalFile(path).toString()}});
    Outcome out;
    search(&service, 25'000, &out);
    QTest::qWait(200);
    QVERIFY(!out.over());
    clock.advance(24'999);
    QTest::qWait(20);
    QVERIFY(!out.over());
    clock.advance(1);
    QVERIFY(QTest::qWaitFor([&] { return out.over(); }, 2000));
    QVERIFY(!out.place);
    QCOMPARE(out.error, std::optional(LocationError::Kind::Failed));
  }

  void noSource()
  {
    SystemClock clock;
    QtLocationService service(clock, u"no-such-source"_s, {});
    QVERIFY(!service.serviceEnabled());
  }

  // A source whose service does not run (geoclue without its daemon) is off at once, rather
  // than a search that waits out its limit.
  void serviceNotRunning()
  {
    QTemporaryDir dir;
    const QString path = writeLog(dir, sentence("GPGSA,A,1,,,,,,,,,,,,,99.0,99.0,99.0"));
    SystemClock clock;
    bool running = false;
    QtLocationService service(clock, u"nmea"_s,
                              {{u"nmea.source"_s, QUrl::fromLocalFile(path).toString()}},
                              [&running] { return running; });
    QVERIFY(!service.serviceEnabled());
    running = true;
    QVERIFY(service.serviceEnabled());
  }

  // A service runs when its name is taken on the bus; a name nobody holds, or a bus that is
  // not there, has none.
  void dbusService()
  {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
      QSKIP("no session bus");
    const QString name = u"org.quorel.test.Location%1"_s.arg(QCoreApplication::applicationPid());
    QVERIFY(!dbusServiceAvailable(bus, name));
    QVERIFY(bus.registerService(name));
    QVERIFY(dbusServiceAvailable(bus, name));
    bus.unregisterService(name);
    QVERIFY(!dbusServiceAvailable(QDBusConnection(u"quorel-no-such-bus"_s), name));
  }
};

QTEST_GUILESS_MAIN(TestLocationService)
#include "tst_location_service.moc"
