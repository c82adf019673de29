// The PDF viewer's page on screen over real loopback downloads: the document's pages under the
// bar, the progress bar and the failed body, in English and Persian, light and dark; Retry and
// Download on screen; the pages drawn from the loader's own document, only those near the view
// made; and the page as the file card opens it, closed during its download.

#include "features/pdf/pdf_loader.h"
#include "features/pdf/pdf_zoom.h"
#include "features/pdf/qml/open_pdf_viewer.h"
#include "features/pdf/qml/pdf_page_images.h"
#include "features/pdf/qml/pdf_viewer_model.h"
#include "kit/navigator.h"
#include "kit/toasts.h"
#include "pdf_fixtures.h"
#include "server/test_server.h"
#include "ui/view_shots.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPdfDocument>
#include <QSignalSpy>
#include <QWheelEvent>

#include <cmath>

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

/// Where a point of the pages' list lies on the document: the page under it and the point's
/// place on that page as a share of its width and height.
struct OnPage
{
  int page = -1;
  QPointF share;
};

OnPage onPage(QQuickItem* root, QQuickItem* list, const QPointF& at)
{
  for (QQuickItem* paper : itemsNamed(root, u"pdfPage"_s)) {
    const QPointF p = paper->mapFromItem(list, at);
    if (paper->isVisible() && p.x() >= 0 && p.y() >= 0 && p.x() <= paper->width() &&
        p.y() <= paper->height())
      return {paper->parentItem()->property("index").toInt(),
              QPointF(p.x() / paper->width(), p.y() / paper->height())};
  }
  return {};
}

/// A key pressed and released on the pages, with `modifiers`: straight to them, so that another
/// test's window taking the display's focus cannot swallow it.
void key(QQuickItem* pages, Qt::Key k, Qt::KeyboardModifiers modifiers)
{
  QKeyEvent press(QEvent::KeyPress, k, modifiers);
  QGuiApplication::sendEvent(pages, &press);
  QKeyEvent release(QEvent::KeyRelease, k, modifiers);
  QGuiApplication::sendEvent(pages, &release);
}

/// A turn of the wheel at `at` (in the window) with `modifiers`.
void wheel(QQuickWindow* window, const QPointF& at, int angle, Qt::KeyboardModifiers modifiers)
{
  QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                    modifiers, Qt::NoScrollPhase, false);
  // Views judge a turn's speed by the time between events, as a real wheel's carry.
  static QElapsedTimer clock;
  if (!clock.isValid())
    clock.start();
  event.setTimestamp(quint64(1000 + clock.elapsed()));
  QGuiApplication::sendEvent(window, &event);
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
    // Zoomed all the way out, more pages show, and still only those near the view are made.
    QMetaObject::invokeMethod(list->parentItem(), "zoomTo", Q_ARG(QVariant, pdf::kMinZoom),
                              Q_ARG(QVariant, 10), Q_ARG(QVariant, 10));
    QVERIFY(QTest::qWaitFor([&] { return pageImages(host->item()).second == 0; }, 5000));
    QVERIFY(pageImages(host->item()).first > 5);
    QVERIFY(pageImages(host->item()).first < 40);
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    QVERIFY(QTest::qWaitFor([&] { return pageImages(host->item()).second == 0; }, 5000));
    QVERIFY(pageImages(host->item()).first < 40);
  }

  // Each way of zooming: the zoom it gives and the point it keeps in place, the pointer's for the
  // wheel and the view's middle for the keys and buttons.
  void zooms_data()
  {
    QTest::addColumn<QString>("way");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    const double notch = std::pow(1.0015, 120);
    QTest::newRow("Ctrl + wheel in") << u"wheel in"_s << 1.0 << notch;
    QTest::newRow("Ctrl + wheel out") << u"wheel out"_s << 2.0 << 2.0 / notch;
    QTest::newRow("Ctrl + =") << u"Ctrl ="_s << 1.0 << 1.1;
    QTest::newRow("Ctrl + +") << u"Ctrl +"_s << 1.5 << 1.75;
    QTest::newRow("Ctrl + -") << u"Ctrl -"_s << 1.5 << 1.25;
    QTest::newRow("Ctrl + 0") << u"Ctrl 0"_s << 2.5 << 1.0;
    QTest::newRow("the zoom-in button") << u"zoom in"_s << 1.0 << 1.1;
    QTest::newRow("the zoom-out button") << u"zoom out"_s << 2.0 << 1.75;
  }
  void zooms()
  {
    QFETCH(QString, way);
    QFETCH(double, from);
    QFETCH(double, to);
    auto host = show(ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    host->item()->setProperty("url", url(u"/files/report.pdf"_s));
    QVERIFY(waitForState(*host, u"shown"_s));
    QVERIFY(pagePainted(*host));
    QQuickItem* list = named(host->item(), u"pdfPages"_s);
    QQuickItem* pages = list->parentItem();
    // At first each page fits the view's width.
    QCOMPARE(pages->property("zoom").toDouble(), 1.0);
    QQuickItem* paper = named(host->item(), u"pdfPage"_s);
    QCOMPARE(paper->width(), list->width() - pdf::kPageMargin);
    QCOMPARE(list->property("contentWidth").toDouble(), list->width());
    if (from != 1.0)
      QMetaObject::invokeMethod(pages, "zoomTo", Q_ARG(QVariant, from),
                                Q_ARG(QVariant, list->width() / 2),
                                Q_ARG(QVariant, list->height() / 2));
    QCOMPARE(pages->property("zoom").toDouble(), from);
    // Somewhere on the first page, away from the middle, for the wheel.
    const bool atPointer = way.startsWith(u"wheel"_s);
    const QPointF at =
        atPointer ? QPointF(120, 190) : QPointF(list->width() / 2, list->height() / 2);
    const OnPage before = onPage(host->item(), list, at);
    QVERIFY(before.page >= 0);

    QQuickWindow* window = host->window.get();
    // The pages take the keys once shown.
    QVERIFY(pages->hasFocus());
    if (atPointer)
      wheel(window, list->mapToScene(at), way == u"wheel in"_s ? 120 : -120, Qt::ControlModifier);
    else if (way == u"Ctrl ="_s)
      key(pages, Qt::Key_Equal, Qt::ControlModifier);
    else if (way == u"Ctrl +"_s)
      key(pages, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    else if (way == u"Ctrl -"_s)
      key(pages, Qt::Key_Minus, Qt::ControlModifier);
    else if (way == u"Ctrl 0"_s)
      key(pages, Qt::Key_0, Qt::ControlModifier);
    else
      QTest::mouseClick(
          window, Qt::LeftButton, {},
          centreOf(named(host->item(), way == u"zoom in"_s ? u"pdfZoomIn"_s : u"pdfZoomOut"_s)));
    QTRY_COMPARE(pages->property("zoom").toDouble(), to);
    QCOMPARE(paper->width(), (list->width() - pdf::kPageMargin) * to);
    const OnPage after = onPage(host->item(), list, at);
    QCOMPARE(after.page, before.page);
    // In place to the pixel, wherever the view could keep it (a page narrower than the view is
    // in its middle).
    const QSizeF size(paper->width(), paper->height());
    QVERIFY2(std::abs(after.share.y() - before.share.y()) * size.height() < 1.5,
             qPrintable(u"%1 → %2"_s.arg(before.share.y()).arg(after.share.y())));
    if (to >= 1.0)
      QVERIFY2(std::abs(after.share.x() - before.share.x()) * size.width() < 1.5,
               qPrintable(u"%1 → %2"_s.arg(before.share.x()).arg(after.share.x())));
  }

  // The zoom stays between a quarter of the fitting width and four times it: the buttons go dim
  // at either end; Ctrl + 0 fits the width again. The wheel alone scrolls.
  void zoomBounds()
  {
    auto host = show(ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    host->item()->setProperty("url", url(u"/files/report.pdf"_s));
    QVERIFY(waitForState(*host, u"shown"_s));
    QVERIFY(pagePainted(*host));
    QQuickItem* list = named(host->item(), u"pdfPages"_s);
    QQuickItem* pages = list->parentItem();
    QQuickWindow* window = host->window.get();
    QQuickItem* in = named(host->item(), u"pdfZoomIn"_s);
    QQuickItem* out = named(host->item(), u"pdfZoomOut"_s);
    QVERIFY(in->isEnabled() && out->isEnabled());
    for (int i = 0; i < 20; ++i)
      key(pages, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(pages->property("zoom").toDouble(), pdf::kMaxZoom);
    QVERIFY(!in->isEnabled());
    wheel(window, centreOf(list), 1200, Qt::ControlModifier);
    QCOMPARE(pages->property("zoom").toDouble(), pdf::kMaxZoom);
    // Wider than the view: it scrolls sideways.
    QCOMPARE(list->property("contentWidth").toDouble(),
             (list->width() - pdf::kPageMargin) * pdf::kMaxZoom + pdf::kPageMargin);
    for (int i = 0; i < 20; ++i)
      QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(out));
    QCOMPARE(pages->property("zoom").toDouble(), pdf::kMinZoom);
    QVERIFY(!out->isEnabled() && in->isEnabled());
    key(pages, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(pages->property("zoom").toDouble(), 1.0);
    QCOMPARE(named(host->item(), u"pdfPage"_s)->width(), list->width() - pdf::kPageMargin);
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    const double y = list->property("contentY").toDouble();
    for (int turn = 0; turn < 3; ++turn) {
      wheel(window, centreOf(list), -120, Qt::NoModifier);
      QTest::qWait(16);
    }
    QCOMPARE(pages->property("zoom").toDouble(), 1.0);
    QTRY_VERIFY(list->property("contentY").toDouble() > y);
  }

  // A zoomed page is drawn again at the width it is shown at once the zoom has settled; the
  // picture drawn before stays on screen until then.
  void drawnAtTheZoom()
  {
    auto host = show(ThemeChoice::light, u"en"_s);
    QVERIFY(host);
    host->item()->setProperty("url", url(u"/files/report.pdf"_s));
    QVERIFY(waitForState(*host, u"shown"_s));
    QVERIFY(pagePainted(*host));
    QQuickItem* list = named(host->item(), u"pdfPages"_s);
    QQuickItem* pages = list->parentItem();
    const qreal ratio = host->window->effectiveDevicePixelRatio();
    const auto front = [&] {
      for (QQuickItem* image : itemsNamed(host->item(), u"pdfPageImage"_s))
        if (image->property("source").toUrl().path().endsWith(u"/0"_s))
          return image;
      return static_cast<QQuickItem*>(nullptr);
    };
    QQuickItem* paper = named(host->item(), u"pdfPage"_s);
    const int fitted = int(std::ceil(paper->width() * ratio));
    QCOMPARE(front()->property("sourceSize").toSize().width(), fitted);
    QCOMPARE(front()->property("implicitWidth").toInt(), fitted);

    QMetaObject::invokeMethod(pages, "zoomTo", Q_ARG(QVariant, 2.5), Q_ARG(QVariant, 10),
                              Q_ARG(QVariant, 10));
    // Stretched until drawn anew.
    QVERIFY(front());
    QCOMPARE(front()->property("status").toInt(), 1); // Image.Ready
    QCOMPARE(front()->property("sourceSize").toSize().width(), fitted);
    QCOMPARE(front()->width(), paper->width());
    const int wanted = int(std::ceil(paper->width() * ratio));
    QVERIFY(QTest::qWaitFor(
        [&] { return front() && front()->property("sourceSize").toSize().width() == wanted; },
        5000));
    QCOMPARE(front()->property("status").toInt(), 1);
    const QSize drawn = PdfPageImages::drawnSize(modelOf(*host)->pageSize(0), QSize(wanted, 0));
    QCOMPARE(front()->property("implicitWidth").toInt(), drawn.width());
    QCOMPARE(front()->property("implicitHeight").toInt(), drawn.height());
    // The picture drawn before is given back.
    const auto given = [&] {
      const QList<QQuickItem*> behind = itemsNamed(host->item(), u"pdfPageNext"_s);
      return !behind.isEmpty() && std::all_of(behind.cbegin(), behind.cend(), [](QQuickItem* i) {
        return i->property("source").toUrl().isEmpty();
      });
    };
    QTRY_VERIFY(given());
  }

  // The zoom bar in both languages and the three themes, zoomed in with its tooltip shown, and
  // zoomed out to half the fitting width.
  void zoomShots()
  {
    QList<QImage> shots;
    QList<QImage> out;
    for (const QString& language : {u"en"_s, u"fa"_s})
      for (ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
        auto host = show(theme, language);
        QVERIFY(host);
        host->item()->setProperty("url", url(u"/files/report.pdf"_s));
        QVERIFY(waitForState(*host, u"shown"_s));
        QVERIFY(pagePainted(*host));
        QQuickItem* in = named(host->item(), u"pdfZoomIn"_s);
        QTest::mouseClick(host->window.get(), Qt::LeftButton, {}, centreOf(in));
        QTest::mouseClick(host->window.get(), Qt::LeftButton, {}, centreOf(in));
        QTest::mouseMove(host->window.get(), centreOf(in));
        QTest::qWait(1200); // the tooltip shows, the pages are drawn anew
        shots << host->window->grabWindow();
        QQuickItem* zoomOut = named(host->item(), u"pdfZoomOut"_s);
        for (int i = 0; i < 6; ++i) // 1.25 to 0.5
          QTest::mouseClick(host->window.get(), Qt::LeftButton, {}, centreOf(zoomOut));
        QTRY_COMPARE(named(host->item(), u"pdfPages"_s)->parentItem()->property("zoom").toDouble(),
                     0.5);
        QTest::mouseMove(host->window.get(), QPoint(5, 300));
        QTest::qWait(600);
        out << host->window->grabWindow();
      }
    keepSheet(shots, 3, u"pdf-viewer-zoom"_s);
    keepSheet(out, 3, u"pdf-viewer-zoomed-out"_s);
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
