// The PDF viewer's fetching over real loopback HTTP: progress with and without a length, a
// 404 and Retry, closing during the download, the whole file checked once off the UI thread
// (and the loader closed, destroyed or retried meanwhile), files that are no PDF or need a
// password, addresses it does not fetch, the demo's report, and the fetched fixture drawn by
// Qt Pdf.

#include "base/clock.h"
#include "features/pdf/pdf_loader.h"
#include "pdf_fixtures.h"
#include "server/demo_workspace.h"
#include "server/test_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPdfDocument>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <mutex>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// The files left in `folder`.
QStringList filesIn(const QString& folder)
{
  return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

/// Watches the loader's checks of whole files: the threads that run them, whether the UI
/// thread turned while each ran, and the documents they made. With `hold` a check that has
/// opened its document waits to be let go before it hands it over.
struct CheckWatch
{
  QThread* const ui = QThread::currentThread();
  std::mutex mutex;
  QList<QThread*> threads;
  std::vector<std::weak_ptr<QPdfDocument>> made;
  std::atomic<bool> hold = false;
  std::atomic<bool> checking = false;
  std::atomic<bool> uiTurned = false;
  std::atomic<bool> everyCheckSawATurn = true;
  QSemaphore letGo;
  QTimer beat;

  CheckWatch()
  {
    // A turn of the UI thread while a check runs.
    QObject::connect(&beat, &QTimer::timeout, [this] {
      if (checking)
        uiTurned = true;
    });
    beat.start(1);
  }

  PdfLoader::Opener opener()
  {
    return [this](const QString& path, QThread* home) {
      {
        std::lock_guard lock(mutex);
        threads << QThread::currentThread();
      }
      uiTurned = false;
      checking = true;
      // A check on the UI thread would wait here in vain.
      QDeadlineTimer turn(2000);
      while (!uiTurned && !turn.hasExpired())
        QThread::msleep(1);
      if (!uiTurned)
        everyCheckSawATurn = false;
      std::shared_ptr<QPdfDocument> document = openPdf(path, home);
      {
        std::lock_guard lock(mutex);
        made.push_back(document);
      }
      if (hold)
        (void)letGo.tryAcquire(1, 3000);
      checking = false;
      return document;
    };
  }

  /// Documents made and still held by anyone.
  int held()
  {
    std::lock_guard lock(mutex);
    return int(std::count_if(made.begin(), made.end(), [](const auto& d) { return !d.expired(); }));
  }
};

} // namespace

class TestPdfLoader : public QObject
{
  Q_OBJECT

  FakeClock clock_;
  QTemporaryDir dir_;
  TestServer server_;
  QByteArray fixture_ = fixturePdf();

  QString folder() const { return dir_.filePath(u"pdf"_s); }
  QString url(const QString& path) const { return server_.baseUrl().toString() + path; }

  static bool waitForState(PdfLoader& loader, PdfLoader::State state)
  {
    return QTest::qWaitFor([&] { return loader.state() == state; }, 10'000);
  }

private slots:
  void initTestCase() { QVERIFY(server_.listen()); }
  void init()
  {
    server_.clearRoutes();
    server_.clearRequests();
  }
  void cleanup() { QVERIFY(filesIn(folder()).isEmpty()); }

  void progress_data()
  {
    QTest::addColumn<bool>("withLength");
    QTest::newRow("with length") << true;
    QTest::newRow("without length") << false;
  }
  void progress()
  {
    QFETCH(bool, withLength);
    // A fixture padded to a size that takes several portions: the reader ignores the tail.
    const QByteArray body = fixture_ + QByteArray(256 * 1024, '\n');
    server_.route("GET", u"/files/report.pdf"_s, [body, withLength](const TestRequest&) {
      TestResponse reply{200, {{"Content-Type", "application/pdf"}}, body};
      return (withLength ? reply : reply.withoutLength()).paced(32 * 1024, 30);
    });
    PdfLoader loader(clock_, folder());
    // What the bar shows, sampled while the file comes.
    QList<double> seen;
    QTimer sampler;
    connect(&sampler, &QTimer::timeout, this, [&] {
      if (loader.state() == PdfLoader::State::loading)
        seen << loader.progress();
    });
    sampler.start(5);
    loader.load(url(u"/files/report.pdf"_s));
    QCOMPARE(loader.state(), PdfLoader::State::loading);
    QCOMPARE(loader.progress(), -1.0);
    QVERIFY(waitForState(loader, PdfLoader::State::shown));

    QVERIFY(!seen.isEmpty());
    if (withLength) {
      // Known fractions between the first and the last, rising.
      QVERIFY(std::any_of(seen.begin(), seen.end(), [](double p) { return p > 0 && p < 1; }));
      QVERIFY(std::is_sorted(seen.begin() + seen.count(-1.0), seen.end()));
    } else {
      // Without a length the bar gets no value until the whole file is there.
      QVERIFY(seen.count(-1.0) > 2);
      QVERIFY(
          std::all_of(seen.begin(), seen.end(), [](double p) { return p == -1.0 || p == 1.0; }));
    }
    QCOMPARE(loader.pageCount(), 2);
    QCOMPARE(QFileInfo(loader.filePath()).size(), body.size());
    QCOMPARE(QFileInfo(loader.filePath()).absolutePath(), QFileInfo(folder()).absoluteFilePath());
    // A plain client: the file server gets no token and no base address.
    const TestRequest request = server_.requests().first();
    QCOMPARE(request.path, u"/files/report.pdf"_s);
    QVERIFY(request.header("Authorization").isEmpty());
  }

  void notFoundThenRetry()
  {
    const QByteArray fixture = fixture_;
    server_.route("GET", u"/files/report.pdf"_s, [fixture](const TestRequest&) {
      return TestResponse{200, {{"Content-Type", "application/pdf"}}, fixture};
    });
    // The newest route answers first: the first request gets a 404.
    server_.once("GET", u"/files/report.pdf"_s, TestResponse::text(404, u"not here"_s));
    PdfLoader loader(clock_, folder());
    loader.load(url(u"/files/report.pdf"_s));
    QVERIFY(waitForState(loader, PdfLoader::State::failed));
    QVERIFY(loader.filePath().isEmpty());
    QVERIFY(filesIn(folder()).isEmpty());

    // Retry fetches the file again and shows it.
    loader.load();
    QCOMPARE(loader.state(), PdfLoader::State::loading);
    QVERIFY(waitForState(loader, PdfLoader::State::shown));
    QCOMPARE(server_.requests().size(), 2);
    QCOMPARE(loader.pageCount(), 2);
    QCOMPARE(filesIn(folder()).size(), 1);

    // Retry after the view failed on the document fetches it once more.
    loader.fail();
    QCOMPARE(loader.state(), PdfLoader::State::failed);
    QVERIFY(filesIn(folder()).isEmpty());
    loader.load();
    QVERIFY(waitForState(loader, PdfLoader::State::shown));
    QCOMPARE(server_.requests().size(), 3);

    // Closed while shown: the file goes, what shows stays.
    QCOMPARE(filesIn(folder()).size(), 1);
    loader.close();
    QVERIFY(filesIn(folder()).isEmpty());
    QCOMPARE(loader.state(), PdfLoader::State::shown);
  }

  void closingMidDownload_data()
  {
    QTest::addColumn<bool>("destroy");
    QTest::newRow("closed") << false;
    QTest::newRow("destroyed") << true;
  }
  void closingMidDownload()
  {
    QFETCH(bool, destroy);
    const QByteArray body = fixture_ + QByteArray(4 * 1024 * 1024, '\n');
    server_.route("GET", u"/files/big.pdf"_s, [body](const TestRequest&) {
      return TestResponse{200, {{"Content-Type", "application/pdf"}}, body}.paced(64 * 1024, 50);
    });
    auto loader = std::make_unique<PdfLoader>(clock_, folder());
    QSignalSpy changes(loader.get(), &PdfLoader::changed);
    loader->load(url(u"/files/big.pdf"_s));
    QVERIFY(QTest::qWaitFor([&] { return loader->progress() > 0; }, 10'000));
    QCOMPARE(int(loader->state()), int(PdfLoader::State::loading));
    // One file at most (an unnamed one where the system has them).
    QVERIFY(filesIn(folder()).size() <= 1);

    if (destroy) {
      loader.reset();
    } else {
      loader->close();
      changes.clear();
    }
    // The file is gone at once, and the aborted download changes nothing afterwards.
    QVERIFY(filesIn(folder()).isEmpty());
    QTest::qWait(300);
    QVERIFY(filesIn(folder()).isEmpty());
    if (!destroy) {
      QCOMPARE(changes.size(), 0);
      QCOMPARE(loader->state(), PdfLoader::State::loading);
      loader->load(); // nothing after closing
      QCOMPARE(loader->state(), PdfLoader::State::loading);
      QCOMPARE(server_.requests().size(), 1);
    }
  }

  // The whole file is opened once, on a pool thread while the UI thread keeps turning, and the
  // document handed to the loader's thread; a loader closed, destroyed or started again while
  // the check runs drops what it finds, and the document goes.
  void checkedOffTheUiThread_data()
  {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("meanwhile"); // "" or what the loader does during the check
    QTest::addColumn<int>("state");         // after it all; -1: the loader is gone
    QTest::addColumn<int>("checks");
    const QByteArray fixture = fixturePdf();
    QTest::newRow("a PDF") << fixture << QString() << int(PdfLoader::State::shown) << 1;
    QTest::newRow("no PDF") << corruptPdf() << QString() << int(PdfLoader::State::failed) << 1;
    QTest::newRow("closed") << fixture << u"close"_s << int(PdfLoader::State::loading) << 1;
    QTest::newRow("destroyed") << fixture << u"destroy"_s << -1 << 1;
    QTest::newRow("started again") << fixture << u"load"_s << int(PdfLoader::State::shown) << 2;
  }
  void checkedOffTheUiThread()
  {
    QFETCH(QByteArray, body);
    QFETCH(QString, meanwhile);
    QFETCH(int, state);
    QFETCH(int, checks);
    server_.route("GET", u"/files/checked.pdf"_s, [body](const TestRequest&) {
      return TestResponse{200, {{"Content-Type", "application/pdf"}}, body};
    });
    CheckWatch watch;
    watch.hold = !meanwhile.isEmpty();
    auto loader = std::make_unique<PdfLoader>(clock_, folder());
    loader->setOpener(watch.opener());
    QSignalSpy changes(loader.get(), &PdfLoader::changed);
    loader->load(url(u"/files/checked.pdf"_s));
    if (!meanwhile.isEmpty()) {
      QVERIFY(QTest::qWaitFor([&] { return watch.held() == 1; }, 10'000));
      QCOMPARE(int(loader->state()), int(PdfLoader::State::loading));
      if (meanwhile == u"close") {
        loader->close();
        QVERIFY(filesIn(folder()).isEmpty()); // at once, though the check still reads it
        changes.clear();
      } else if (meanwhile == u"destroy") {
        loader.reset();
        QVERIFY(filesIn(folder()).isEmpty());
      } else {
        watch.hold = false;
        loader->load();
      }
      watch.letGo.release();
    }
    if (state >= 0 && state != int(PdfLoader::State::loading))
      QVERIFY(waitForState(*loader, PdfLoader::State(state)));
    // Every document but the one shown goes, on the loader's thread.
    QVERIFY(QTest::qWaitFor([&] { return watch.held() == (loader && loader->document() ? 1 : 0); },
                            10'000));
    QVERIFY(QTest::qWaitFor([&] { return !watch.checking; }, 10'000));
    QTest::qWait(50);
    {
      std::lock_guard lock(watch.mutex);
      QCOMPARE(watch.threads.size(), checks);
      for (QThread* thread : std::as_const(watch.threads))
        QVERIFY(thread != watch.ui);
    }
    QVERIFY(watch.everyCheckSawATurn);
    if (state < 0)
      return;
    QCOMPARE(int(loader->state()), state);
    if (meanwhile == u"close")
      QCOMPARE(changes.size(), 0);
    if (state == int(PdfLoader::State::shown)) {
      QVERIFY(loader->document());
      QCOMPARE(loader->document()->thread(), watch.ui);
      QCOMPARE(loader->document()->pageCount(), 2);
      QCOMPARE(loader->pageCount(), 2);
    } else {
      QVERIFY(!loader->document());
    }
  }

  void notAPdf_data()
  {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("expected"); // what Qt Pdf itself says of the file; -1: anything
    QTest::newRow("corrupt") << corruptPdf() << -1;
    QTest::newRow("password") << passwordPdf() << int(QPdfDocument::Error::IncorrectPassword);
    QTest::newRow("an error page") << QByteArray("<html><body>Sign in first</body></html>") << -1;
    QTest::newRow("empty") << QByteArray() << -1;
    QTest::newRow("cut short") << fixture_.left(fixture_.size() / 3) << -1;
  }
  void notAPdf()
  {
    QFETCH(QByteArray, body);
    QFETCH(int, expected);
    // The file is what the case says it is.
    {
      QTemporaryDir scratch;
      QFile file(scratch.filePath(u"f.pdf"_s));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(body);
      file.close();
      QPdfDocument document;
      const QPdfDocument::Error error = document.load(file.fileName());
      if (expected >= 0)
        QCOMPARE(int(error), expected);
      else
        QVERIFY(error != QPdfDocument::Error::None || document.pageCount() == 0);
    }
    server_.route("GET", u"/files/bad.pdf"_s, [body](const TestRequest&) {
      return TestResponse{200, {{"Content-Type", "application/pdf"}}, body};
    });
    PdfLoader loader(clock_, folder());
    loader.load(url(u"/files/bad.pdf"_s));
    QVERIFY(waitForState(loader, PdfLoader::State::failed));
    QCOMPARE(loader.pageCount(), 0);
    QVERIFY(loader.filePath().isEmpty());
  }

  void onlyWebAddresses_data()
  {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("fetched");
    QTest::newRow("http") << url(u"/files/report.pdf"_s) << true;
    QTest::newRow("file") << u"file:///etc/hostname"_s << false;
    QTest::newRow("relative") << u"/files/report.pdf"_s << false;
    QTest::newRow("ftp") << u"ftp://127.0.0.1/report.pdf"_s << false;
    QTest::newRow("no host") << u"http:///report.pdf"_s << false;
    QTest::newRow("empty") << QString() << false;
  }
  void onlyWebAddresses()
  {
    QFETCH(QString, address);
    QFETCH(bool, fetched);
    QCOMPARE(isWebAddress(address), fetched);
    const QByteArray fixture = fixture_;
    server_.route("GET", u"/files/report.pdf"_s, [fixture](const TestRequest&) {
      return TestResponse{200, {{"Content-Type", "application/pdf"}}, fixture};
    });
    PdfLoader loader(clock_, folder());
    loader.load(address);
    QVERIFY(waitForState(loader, fetched ? PdfLoader::State::shown : PdfLoader::State::failed));
    QCOMPARE(server_.requests().size(), fetched ? 1 : 0);
  }

  void demoReportOpens()
  {
    // The demo's room of files serves its report as a real PDF the viewer opens.
    TestServer demo;
    QVERIFY(demo.listen());
    installDemoWorkspace(demo);
    PdfLoader loader(clock_, folder());
    loader.load(demo.baseUrl().toString() + u"/media/files/report.pdf"_s);
    QVERIFY(waitForState(loader, PdfLoader::State::shown));
    QCOMPARE(loader.pageCount(), 2);
  }

  void fixtureRenders()
  {
    const QByteArray fixture = fixture_;
    server_.route("GET", u"/files/report.pdf"_s, [fixture](const TestRequest&) {
      return TestResponse{200, {{"Content-Type", "application/pdf"}}, fixture};
    });
    PdfLoader loader(clock_, folder());
    loader.load(url(u"/files/report.pdf"_s));
    QVERIFY(waitForState(loader, PdfLoader::State::shown));

    QPdfDocument document;
    QCOMPARE(document.load(loader.filePath()), QPdfDocument::Error::None);
    QCOMPARE(document.pageCount(), 2);
    const QSizeF points = document.pagePointSize(0);
    QVERIFY(points.width() > 400 && points.width() < 440); // A5: 420 points wide
    const QImage page = document.render(0, (points / 2).toSize());
    QVERIFY(!page.isNull());
    // The blue block is painted where it was drawn, and nowhere near the page's corner.
    const auto blue = [](const QColor& c) {
      return qAbs(c.red() - kFixtureBlue.red()) < 12 &&
             qAbs(c.green() - kFixtureBlue.green()) < 12 &&
             qAbs(c.blue() - kFixtureBlue.blue()) < 12;
    };
    QVERIFY2(blue(page.pixelColor(QPoint(95, 100))), qPrintable(page.pixelColor(95, 100).name()));
    QVERIFY(!blue(page.pixelColor(QPoint(3, 3))));
  }
};

QTEST_MAIN(TestPdfLoader)
#include "tst_pdf_loader.moc"
