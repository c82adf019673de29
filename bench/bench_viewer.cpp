// Paging through the media viewer, in one run:
//
//   viewer.paging_ratio   the growth of resident memory after paging through 100 pictures of
//                         4000×3000 over the growth after the first 3 (from before the viewer
//                         opened); pages dropped by the pager must release their pictures;
//                         target <= 1.3
//
// The pictures are served by the loopback test server to a signed-in window's scope. Every
// folder the program might write to points into a temporary one.

#include "base/preferences.h"
#include "base/qml_scope.h"
#include "bench_common.h"
#include "features/media/media_viewer.h"
#include "shell/qml/app_main.h"
#include "support/signed_in_window.h"
#include "test_server.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPictures = 100;

// Searches depth first, in child order, and returns the first visible match or null. Since
// isVisible() is also false under a hidden ancestor, nothing inside a hidden item can match.
QQuickItem* named(QQuickItem* root, const QString& name)
{
  // settle() passes null while the pager has no current item; that counts as not found.
  if (!root)
    return nullptr;
  if (root->objectName() == name && root->isVisible())
    return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = named(child, name))
      return found;
  return nullptr;
}

/// Waits until the current page's picture is drawn (at most 5 s), then a little more.
void settle(QQuickWindow& window, QQuickItem* pager)
{
  QElapsedTimer t;
  t.start();
  bench::spinUntil([&] {
    // Looked up again at every check: the pager may replace its current item meanwhile, so a
    // pointer kept from an earlier check could dangle.
    QQuickItem* current = pager->property("currentItem").value<QQuickItem*>();
    QQuickItem* page = named(current, u"imagePage"_s);
    // After 5 s the wait ends without a picture, so a page that fails to load slows the run but
    // does not hang it.
    return (page && page->property("loaded").toBool()) || t.elapsed() > 5000;
  });
  (void)window.grabWindow();
  QElapsedTimer pause;
  pause.start();
  bench::spinUntil([&] { return pause.elapsed() > 50; });
}

} // namespace

int main(int argc, char** argv)
{
  // Declared first so that it is destroyed last, once everything that might write into the folder
  // is gone.
  QTemporaryDir home;
  for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
    qputenv(folder, QFile::encodeName(home.path()));
  initApplication();
  QGuiApplication app(argc, argv);
  {
    // The probe needs the application object, and the graphics API has to be chosen before the
    // first QQuickWindow exists. If no context can be created, Qt Quick keeps its own choice.
    QOpenGLContext probe;
    if (probe.create())
      QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  }

  std::optional<test::SignedInWindow> w(std::in_place);
  // One 4000×3000 JPEG, served under a hundred addresses: each page decodes its own.
  QImage image(4000, 3000, QImage::Format_RGB32);
  // The channels vary with position: pixel (300, 10) gets red 44, green 10 and blue 18.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 16 + y / 16) % 256));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 80);
  // Frees the raw pixels, about 46 MiB (4000 × 3000 × 4 bytes), before memory is measured.
  image = QImage();
  QList<MediaItem> items;
  for (int n = 0; n < kPictures; ++n) {
    const QString path = u"/media/bench/v%1.jpg"_s.arg(n);
    // QByteArray is implicitly shared, so the hundred handlers hold one copy of the JPEG between
    // them.
    w->server.route("GET", path, [bytes](const test::TestRequest&) {
      test::TestResponse r;
      r.body = bytes;
      r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/jpeg")));
      return r;
    });
    items << MediaItem{.attachment = {{u"id"_s, n},
                                      {u"mime"_s, u"image/jpeg"_s},
                                      {u"width"_s, 4000},
                                      {u"height"_s, 3000}},
                       .url = w->base() + path};
  }
  w->scope.read(preferencesProvider).patch([](Preferences p) {
    p.theme = ThemeChoice::dark;
    p.language = u"en"_s;
    return p;
  });
  (void)w->repo();

  auto engine = std::make_unique<QQmlEngine>();
  // Attached before the component is created, so that items can reach the scope while they are
  // being built.
  attachScope(engine.get(), &w->scope);
  engine->addImportPath(u"qrc:/"_s);
  QQmlComponent component(engine.get());
  component.setData("import QtQuick\nimport Quorel.Kit\nItem { NavigatorHost { anchors.fill: "
                    "parent } }",
                    QUrl());
  std::unique_ptr<QObject> root(component.create());
  auto* rootItem = qobject_cast<QQuickItem*>(root.get());
  if (!rootItem) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return 1;
  }
  auto window = std::make_unique<QQuickWindow>();
  window->resize(1000, 750);
  // This sets the visual parent only; `root` still owns the item.
  rootItem->setParentItem(window->contentItem());
  rootItem->setSize(QSizeF(1000, 750));
  window->show();
  bench::spinUntil([&] { return window->isExposed(); });
  (void)window->grabWindow();

  // The baseline follows the first drawn frame, which keeps the cost of the window and its scene
  // out of the growth.
  const qint64 before = bench::statusKiB("VmRSS");
  pushMediaViewer(w->scope, items, 0, false);
  QQuickItem* pager = nullptr;
  bench::spinUntil([&] { return (pager = named(rootItem, u"mediaPager"_s)) != nullptr; });
  settle(*window, pager);
  qint64 afterThree = 0;
  for (int i = 1; i < kPictures; ++i) {
    pager->setProperty("currentIndex", i);
    settle(*window, pager);
    // Index 2 is the third picture shown, as index 0 was settled before the loop.
    if (i == 2)
      afterThree = bench::statusKiB("VmRSS");
  }
  const qint64 afterAll = bench::statusKiB("VmRSS");
  // With 200000 KiB before, 300000 after three pages and 320000 after all, the ratio is 120000 /
  // 100000 = 1.2. The lower bound of 1 prevents a division by zero or by a negative growth.
  const double ratio = double(afterAll - before) / double(std::max<qint64>(1, afterThree - before));
  std::printf("BENCH viewer.paging_ratio %.3f\n", ratio);
  std::printf("# resident KiB: before %lld, after 3 pages %lld, after %d pages %lld\n",
              qint64(before), qint64(afterThree), kPictures, qint64(afterAll));
  // Torn down from user to used: the items go while their window and engine still exist, and the
  // scope attached to the engine goes last.
  root.reset();
  window.reset();
  engine.reset();
  w.reset();
  return 0;
}
