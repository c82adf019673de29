// The PDF viewer's page on screen over real loopback downloads: the document's pages under the
// bar, the progress bar and the failed body, in English and Persian, light and dark; Retry and
// Download on screen; the pages drawn from the loader's own document, only those near the view
// made; and the page as the file card opens it, closed during its download.

#include "features/pdf/pdf_loader.h"
#include "features/pdf/qml/open_pdf_viewer.h"
#include "features/pdf/qml/pdf_page_images.h"
#include "features/pdf/qml/pdf_viewer_model.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "pdf_fixtures.h"
#include "server/test_server.h"
#include "ui/view_shots.h"

#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QSignalSpy>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

const char* const kPage = R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Pdf

Rectangle {
    id: root

    property string url
    readonly property alias model: viewer

    width: 420
    height: 600
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    PdfViewerPage {
        anchors.fill: parent
        model: PdfViewerModel {
            id: viewer

            name: "Quarterly report.pdf"
            url: root.url
        }
    }
}
)";

// The viewer's page under a Loader, so that it can go while its window and engine stay.
const char* const kClosablePage = R"(
import QtQuick
import Quorel.Ui
import Quorel.Features.Pdf

Rectangle {
    property string url
    property bool open: true

    width: 420
    height: 600
    color: Theme.tokens.background

    Loader {
        anchors.fill: parent
        active: parent.open
        sourceComponent: PdfViewerPage {
            model: PdfViewerModel {
                name: "Quarterly report.pdf"
                url: parent.parent.url
            }
        }
    }
}
)";

QQuickItem* named(QQuickItem* root, const QString& name)
{
  const QList<QQuickItem*> found = itemsNamed(root, name);
  return found.isEmpty() ? nullptr : found.first();
}

QPoint centreOf(QQuickItem* item)
{
  return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

class TestPdfViews : public QObject
{
  Q_OBJECT

  QTemporaryDir dir_;
  TestServer server_;
  QString pagePath_;

  QString folder() const { return dir_.filePath(u"pdf"_s); }
  QString url(const QString& path) const { return server_.baseUrl().toString() + path; }

  /// The page in a window of its own, its files in this test's folder.
  std::unique_ptr<ViewHost> show(ThemeChoice theme, const QString& language)
  {
    return showView(pagePath_, theme, language, [this](Scope& scope) {
      scope.override(pdfFolderProvider, std::make_unique<QString>(folder()));
    });
  }
  static PdfViewerModel* modelOf(ViewHost& host)
  {
    return host.item()->property("model").value<PdfViewerModel*>();
  }
  static bool waitForState(ViewHost& host, const QString& state)
  {
    return QTest::qWaitFor([&] { return modelOf(host)->state() == state; }, 10'000);
  }

  /// The page images made under `root`, and of them those loading.
  static std::pair<int, int> pageImages(QQuickItem* root)
  {
    const QList<QQuickItem*> images = itemsNamed(root, u"pdfPageImage"_s);
    const auto loading = std::count_if(images.begin(), images.end(), [](QQuickItem* image) {
      return image->property("status").toInt() == 2; // Image.Loading
    });
    return {int(images.size()), int(loading)};
  }

  /// Waits until the page's blue block comes on screen (the pages are drawn in the background),
  /// and then until no page of the document is still being drawn (on the engine's image
  /// reader thread, from the document). `shot` gets the window as it was when the block showed.
  static bool pagePainted(ViewHost& host, QImage* shot = nullptr)
  {
    const auto drawn = [&host] {
      const auto [pages, loading] = pageImages(host.item());
      return pages > 0 && loading == 0;
    };
    return QTest::qWaitFor(
               [&] {
                 const QImage image = host.window->grabWindow();
                 if (shot)
                   *shot = image;
                 for (int y = 80; y < image.height(); y += 4)
                   for (int x = 0; x < image.width(); x += 4) {
                     const QColor c = image.pixelColor(x, y);
                     if (qAbs(c.red() - kFixtureBlue.red()) < 10 &&
                         qAbs(c.green() - kFixtureBlue.green()) < 10 &&
                         qAbs(c.blue() - kFixtureBlue.blue()) < 10)
                       return true;
                   }
                 return false;
               },
               5000) &&
           QTest::qWaitFor(drawn, 5000);
  }

private slots:
  void initTestCase()
  {
    startViewTest();
    QVERIFY(server_.listen());
    pagePath_ = dir_.filePath(u"PdfPage.qml"_s);
    QFile file(pagePath_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kPage);
    file.close();

    const QByteArray fixture = fixturePdf();
    server_.route("GET", u"/files/report.pdf"_s, [fixture](const TestRequest&) {
      return TestResponse{200, {{"Content-Type", "application/pdf"}}, fixture};
    });
    // Long enough to be caught part way: 64 KiB every 100 ms of 2 MiB.
    const QByteArray slow = fixture + QByteArray(2 * 1024 * 1024, '\n');
    server_.route("GET", u"/files/slow.pdf"_s, [slow](const TestRequest&) {
      return TestResponse{200, {{"Content-Type", "application/pdf"}}, slow}.paced(64 * 1024, 100);
    });
    server_.route("GET", u"/files/missing.pdf"_s,
                  [](const TestRequest&) { return TestResponse::text(404, u"not here"_s); });
  }
  void cleanup() { QTRY_VERIFY(QDir(folder()).entryList(QDir::Files).isEmpty()); }

  void states_data() { languageThemeRows(); }
  void states()
  {
    QFETCH(QString, language);
    QFETCH(ThemeChoice, theme);
    QList<QImage> shots;

    {
      auto host = show(theme, language);
      QVERIFY(host);
      host->item()->setProperty("url", url(u"/files/report.pdf"_s));
      QVERIFY(waitForState(*host, u"shown"_s));
      QCOMPARE(modelOf(*host)->pageCount(), 2);
      QTRY_VERIFY(named(host->item(), u"pdfDocumentView"_s)->isVisible());
      QVERIFY(!named(host->item(), u"pdfProgress"_s)->isVisible());
      QVERIFY(!named(host->item(), u"pdfFailed"_s)->isVisible());
      QImage shot;
      QVERIFY2(pagePainted(*host, &shot), "the document's page is not painted");
      shots << shot;
    }
    {
      auto host = show(theme, language);
      QVERIFY(host);
      host->item()->setProperty("url", url(u"/files/slow.pdf"_s));
      QVERIFY(QTest::qWaitFor([&] { return modelOf(*host)->progress() > 0.3; }, 10'000));
      QVERIFY(named(host->item(), u"pdfProgress"_s)->isVisible());
      QVERIFY(named(host->item(), u"pdfProgressValue"_s)->isVisible());
      shots << host->window->grabWindow();
    }
    {
      auto host = show(theme, language);
      QVERIFY(host);
      host->item()->setProperty("url", url(u"/files/missing.pdf"_s));
      QVERIFY(waitForState(*host, u"failed"_s));
      QTRY_VERIFY(named(host->item(), u"pdfFailed"_s)->isVisible());
      QVERIFY(!named(host->item(), u"pdfProgress"_s)->isVisible());
      shots << host->window->grabWindow();
    }
    keepSheet(shots, 3,
              u"pdf-viewer-"_s + language +
                  (theme == ThemeChoice::dark ? u"-dark"_s : u"-light"_s));
  }

  void retryAndDownload()
  {
    const QByteArray fixture = fixturePdf();
    server_.route("GET", u"/files/flaky.pdf"_s, [fixture](const TestRequest&) {
      return TestResponse{200, {{"Content-Type", "application/pdf"}}, fixture};
    });
    // The newest route answers first: the first request gets a 404.
    server_.once("GET", u"/files/flaky.pdf"_s, TestResponse::text(404, u"not yet"_s));
    server_.clearRequests();
    auto host = show(ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    int downloads = 0;
    modelOf(*host)->setDownload([&] { ++downloads; });
    host->item()->setProperty("url", url(u"/files/flaky.pdf"_s));
    QVERIFY(waitForState(*host, u"failed"_s));

    // Download works in every state, failed included.
    QTRY_VERIFY(named(host->item(), u"pdfDownload"_s)->isVisible());
    QTest::mouseClick(host->window.get(), Qt::LeftButton, {},
                      centreOf(named(host->item(), u"pdfDownload"_s)));
    QCOMPARE(downloads, 1);

    QTRY_VERIFY(named(host->item(), u"pdfRetry"_s)->isVisible());
    QTest::mouseClick(host->window.get(), Qt::LeftButton, {},
                      centreOf(named(host->item(), u"pdfRetry"_s)));
    QVERIFY(waitForState(*host, u"shown"_s));
    QCOMPARE(server_.requests().size(), 2);
    QTRY_VERIFY(named(host->item(), u"pdfDocumentView"_s)->isVisible());
    QVERIFY(pagePainted(*host));
  }

  void documentTheViewCannotOpen()
  {
    auto host = show(ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    host->item()->setProperty("url", url(u"/files/report.pdf"_s));
    QVERIFY(waitForState(*host, u"shown"_s));
    QVERIFY(pagePainted(*host));
    // The view reports a document it cannot open: the failed body, and the file goes.
    QMetaObject::invokeMethod(modelOf(*host), "documentFailed");
    QCOMPARE(modelOf(*host)->state(), u"failed"_s);
    QTRY_VERIFY(!named(host->item(), u"pdfDocumentView"_s)->isVisible());
    QVERIFY(named(host->item(), u"pdfFailed"_s)->isVisible());
  }

  // The pages are drawn from the document the loader opened and checked: the view opens no
  // second one.
  void drawsTheLoadersDocument()
  {
    auto host = show(ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    host->item()->setProperty("url", url(u"/files/report.pdf"_s));
    QVERIFY(waitForState(*host, u"shown"_s));
    QVERIFY(pagePainted(*host));
    QStringList others;
    for (QObject* o : host->item()->findChildren<QObject*>())
      if (o->inherits("QPdfDocument") || o->inherits("QQuickPdfDocument"))
        others << QString::fromLatin1(o->metaObject()->className());
    QCOMPARE(others, QStringList());
    PdfViewerModel* model = modelOf(*host);
    const std::shared_ptr<QPdfDocument> document = model->loader()->document();
    QVERIFY(document);
    QCOMPARE(PdfPageImages::find(model->documentKey()), document);
    const QList<QQuickItem*> images = itemsNamed(host->item(), u"pdfPageImage"_s);
    QCOMPARE(images.size(), 2);
    QCOMPARE(images.at(1)->property("source").toUrl(),
             QUrl(u"image://pdfpage/"_s + model->documentKey() + u"/1"_s));
  }

  // A document of 20,000 pages: only the pages near the view are made, each its own height,
  // and the last one is reached.
  void manyPages()
  {
    const QByteArray body = manyPagesPdf(20'000);
    server_.route("GET", u"/files/long.pdf"_s, [body](const TestRequest&) {
      return TestResponse{200, {{"Content-Type", "application/pdf"}}, body};
    });
    auto host = show(ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    host->item()->setProperty("url", url(u"/files/long.pdf"_s));
    QVERIFY(waitForState(*host, u"shown"_s));
    QCOMPARE(modelOf(*host)->pageCount(), 20'000);
    QVERIFY(QTest::qWaitFor([&] { return pageImages(host->item()).first > 0; }, 5000));
    QVERIFY(pageImages(host->item()).first < 30);
    QCOMPARE(modelOf(*host)->pageSize(0), QSizeF(200, 200));
    QCOMPARE(modelOf(*host)->pageSize(9), QSizeF(200, 300));
    QCOMPARE(modelOf(*host)->pageSize(20'000), QSizeF());
    QQuickItem* list = named(host->item(), u"pdfPages"_s);
    QVERIFY(list);
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QVERIFY(QTest::qWaitFor(
        [&] {
          for (QQuickItem* image : itemsNamed(host->item(), u"pdfPageImage"_s))
            if (image->property("source").toUrl().path().endsWith(u"/19999"_s))
              return image->property("status").toInt() == 1; // Image.Ready
          return false;
        },
        5000));
    QVERIFY(pageImages(host->item()).first < 30);
    // The tenth pages are half as tall again as the others.
    QList<QQuickItem*> images = itemsNamed(host->item(), u"pdfPageImage"_s);
    for (QQuickItem* image : images) {
      const int page = image->property("source").toUrl().path().section(u'/', -1).toInt();
      QCOMPARE(image->height(), image->width() * (page % 10 == 9 ? 1.5 : 1.0));
    }
    QVERIFY(QTest::qWaitFor([&] { return pageImages(host->item()).second == 0; }, 5000));
    keepScreenshot(host->window->grabWindow(), u"pdf-viewer-many-pages"_s);
  }

  // The size a page is drawn at: the width asked for, the page's shape kept, never huge.
  void drawnSize_data()
  {
    QTest::addColumn<QSizeF>("points");
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("drawn");
    QTest::newRow("a width") << QSizeF(420, 595) << QSize(840, 0) << QSize(840, 1190);
    QTest::newRow("a height") << QSizeF(200, 100) << QSize(0, 50) << QSize(100, 50);
    QTest::newRow("nothing asked: a pixel a point")
        << QSizeF(200, 300) << QSize() << QSize(200, 300);
    QTest::newRow("a page of 200 inches")
        << QSizeF(14400, 14400) << QSize(20000, 0) << QSize(4000, 4000);
    QTest::newRow("a long strip") << QSizeF(100, 20000) << QSize(800, 0) << QSize(41, 8192);
    QTest::newRow("no size") << QSizeF(0, 0) << QSize(800, 0) << QSize();
  }
  void drawnSize()
  {
    QFETCH(QSizeF, points);
    QFETCH(QSize, requested);
    QFETCH(QSize, drawn);
    QCOMPARE(PdfPageImages::drawnSize(points, requested), drawn);
  }

  // The viewer closed while one of its pages is still being drawn: the document stays until the
  // drawing is done, then goes, whether the window stays (the page closed) or goes with its
  // engine. Nothing reads a document that is gone.
  void closedWhileAPageIsDrawn_data()
  {
    QTest::addColumn<bool>("windowStays");
    QTest::newRow("the page closes") << true;
    QTest::newRow("the window closes") << false;
  }
  void closedWhileAPageIsDrawn()
  {
    QFETCH(bool, windowStays);
    const QString path = dir_.filePath(u"ClosablePdfPage.qml"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kClosablePage);
    file.close();
    for (int round = 0; round < 12; ++round) {
      auto host = showView(path, ThemeChoice::light, u"en"_s, [this](Scope& scope) {
        scope.override(pdfFolderProvider, std::make_unique<QString>(folder()));
      });
      QVERIFY(host);
      host->item()->setProperty("url", url(u"/files/report.pdf"_s));
      QVERIFY(QTest::qWaitFor([&] { return pageImages(host->item()).second > 0; }, 10'000));
      const QList<PdfViewerModel*> models = host->item()->findChildren<PdfViewerModel*>();
      QCOMPARE(models.size(), 1);
      const QPointer<QPdfDocument> document = models.first()->loader()->document().get();
      QVERIFY(document);
      QTest::qWait(round % 4);
      if (windowStays) {
        host->item()->setProperty("open", false);
        QVERIFY(QTest::qWaitFor([&] { return !document; }, 5000));
        QCOMPARE(pageImages(host->item()).first, 0);
        host.reset();
      } else {
        host.reset();
        QVERIFY(QTest::qWaitFor([&] { return !document; }, 5000));
      }
    }
  }

  void openedAndClosedDuringTheDownload()
  {
    ViewHost host;
    host.scope.override(sharedPrefsProvider, std::make_unique<SharedPrefs>(
                                                 PrefsStore::open(host.dir.filePath(u"p.json"_s))));
    host.scope.override(pdfFolderProvider, std::make_unique<QString>(folder()));
    Toasts& toasts = host.scope.read(toastsProvider);
    QSignalSpy toastChanges(&toasts, &Toasts::changed);
    Navigator& nav = host.scope.read(rootNavigatorProvider);
    int downloads = 0;
    NavRoute* route = openPdfViewer(host.scope, u"Big report.pdf"_s, url(u"/files/slow.pdf"_s),
                                    [&] { ++downloads; });
    QVERIFY(route);
    QCOMPARE(nav.top(), route);
    QCOMPARE(route->name(), u"pdfViewer"_s);
    const QPointer<PdfViewerModel> model = route->value(u"model"_s).value<PdfViewerModel*>();
    QVERIFY(model);
    QCOMPARE(model->name(), u"Big report.pdf"_s);
    QVERIFY(QTest::qWaitFor([&] { return model->progress() > 0; }, 10'000));
    QVERIFY(QDir(folder()).entryList(QDir::Files).size() <= 1); // unnamed where the system can
    model->download();
    QCOMPARE(downloads, 1);

    // Closing the page stops the download and removes its file at once; no toast, no error.
    route->close();
    QVERIFY(QDir(folder()).entryList(QDir::Files).isEmpty());
    QTRY_VERIFY(!model); // the route took its model with it
    QTest::qWait(300);
    QCOMPARE(toastChanges.size(), 0);
    QVERIFY(!toasts.visible());
  }
};

QUOREL_VIEW_TEST_MAIN(TestPdfViews)
#include "tst_pdf_views.moc"
