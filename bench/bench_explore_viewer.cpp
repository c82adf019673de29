// Paging through the explore viewer, in one run:
//
//   explore.viewer_ratio  the growth of resident memory after paging through 100 picture posts
//                         of 4000×3000 over the growth after the first 5 (the near set and the
//                         pictures fetched ahead filled), both from before the viewer opened;
//                         pages outside the near set must release their pictures; target <= 1.3
//
// The posts are the loopback feed server's classic explore feed, in a signed-in window's scope
// whose clock moves by hand (a step every 350 ms). Every folder the program might write to
// points into a temporary one.

#include "base/clock.h"
#include "base/preferences.h"
#include "base/qml_scope.h"
#include "bench_common.h"
#include "features/explore/qml/explore_grid_model.h"
#include "features/explore/qml/explore_viewer_model.h"
#include "media/images/image_loader.h"
#include "shell/qml/app_main.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"
#include "test_server.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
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

constexpr int kPosts = 100;

QQuickItem* benchNamed(QQuickItem* root, const QString& name)
{
  if (!root)
    return nullptr;
  if (root->objectName() == name && root->isVisible())
    return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = benchNamed(child, name))
      return found;
  return nullptr;
}

/// Waits until the page's picture is drawn (at most 5 s), then a little more.
void benchSettle(QQuickWindow& window, QQuickItem* pager)
{
  QElapsedTimer t;
  t.start();
  bench::spinUntil([&] {
    QQuickItem* current = pager->property("currentItem").value<QQuickItem*>();
    QQuickItem* picture = benchNamed(current, u"explore-picture"_s);
    return (picture && picture->property("ready").toBool()) || t.elapsed() > 5000;
  });
  (void)window.grabWindow();
  QElapsedTimer pause;
  pause.start();
  bench::spinUntil([&] { return pause.elapsed() > 50; });
}

} // namespace

int main(int argc, char** argv)
{
  QTemporaryDir home;
  for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
    qputenv(folder, QFile::encodeName(home.path()));
  initApplication();
  QGuiApplication app(argc, argv);
  {
    QOpenGLContext probe;
    if (probe.create())
      QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  }

  std::optional<test::SignedInWindow> w(std::in_place);
  std::optional<test::ExploreWorld> feed(std::in_place, w->world,
                                         test::ExploreWorldOptions{.explorePageSize = 12});
  // One 4000×3000 JPEG, served under a hundred addresses: each page decodes its own.
  QImage image(4000, 3000, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 16 + y / 16) % 256));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 80);
  image = QImage();
  w->server.route("GET", u"/media/bench/<name>"_s, [bytes](const test::TestRequest&) {
    test::TestResponse r;
    r.body = bytes;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/jpeg")));
    return r;
  });
  feed->addRoom({{"id", 12}, {"type", "channel"}, {"name", "Pictures"}});
  for (int n = 0; n < kPosts; ++n)
    feed->addPost(12,
                  {{"attachments", QJsonArray{QJsonObject{{"id", n},
                                                          {"mime", "image/jpeg"},
                                                          {"url", u"/media/bench/p%1.jpg"_s.arg(n)},
                                                          {"width", 4000},
                                                          {"height", 3000}}}}});
  SessionNotifier& session = w->scope.read(sessionProvider);
  ServerInfo info = session.session()->info;
  info.features.insert(u"explore_classic"_s, true);
  session.updateInfo(info);
  w->scope.read(preferencesProvider).patch([](Preferences p) {
    p.theme = ThemeChoice::dark;
    p.language = u"en"_s;
    return p;
  });
  (void)w->repo();

  auto engine = std::make_unique<QQmlEngine>();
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
  rootItem->setParentItem(window->contentItem());
  rootItem->setSize(QSizeF(1000, 750));
  window->show();
  bench::spinUntil([&] { return window->isExposed(); });
  (void)window->grabWindow();

  auto grid = std::make_unique<ExploreTabModel>();
  grid->attach(w->scope);
  bench::spinUntil([&] { return grid->tiles()->rowCount() > 0; });
  const qint64 before = bench::statusKiB("VmRSS");
  grid->open(0);
  QQuickItem* viewer = nullptr;
  bench::spinUntil([&] { return (viewer = benchNamed(rootItem, u"exploreViewer"_s)) != nullptr; });
  auto* vm = viewer->property("viewerModel").value<ExploreViewerModel*>();
  QQuickItem* pager = benchNamed(viewer, u"explorePager"_s);
  bench::spinUntil([&] { return vm->attached(); });
  benchSettle(*window, pager);
  qint64 afterFive = 0;
  for (int i = 1; i < kPosts; ++i) {
    bench::spinUntil([&] { return vm->count() > i; });
    w->clock->advance(ExploreViewerModel::stepMs);
    vm->step(1);
    bench::spinUntil([&] { return vm->current() == i; });
    benchSettle(*window, pager);
    if (i == 4)
      afterFive = bench::statusKiB("VmRSS");
  }
  const qint64 afterAll = bench::statusKiB("VmRSS");
  const double ratio = double(afterAll - before) / double(std::max<qint64>(1, afterFive - before));
  std::printf("BENCH explore.viewer_ratio %.3f\n", ratio);
  std::printf("# resident KiB: before %lld, after 5 pages %lld, after %d pages %lld (page %d)\n",
              qint64(before), qint64(afterFive), kPosts, qint64(afterAll), vm->current());
  // The window's memory cache of decoded pictures (bounded) is part of the growth; the
  // viewer's pictures are kept apart, a few of them.
  const ImageLoader& images = w->scope.read(imageLoaderProvider);
  std::printf("# image memory cache: %lld KiB in %d pictures\n",
              qint64(images.memoryBytes() / 1024), images.memoryCount());
  std::printf("# the pages' own cache: %d pictures\n", images.pageCount());
  grid.reset();
  root.reset();
  window.reset();
  engine.reset();
  feed.reset();
  w.reset();
  return 0;
}
