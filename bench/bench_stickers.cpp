// The sticker pack preview sheet, in one run:
//
//   stickers.preview_ratio   the first frame of the preview sheet of a 400-picture pack over
//                            that of a 100-picture one (both more than fill the grid at 700
//                            pixels), the two alternated, medians of rounds; a grid that makes
//                            only the cells in view keeps it flat; target <= 1.3
//
// The packs are served by the loopback test server's sticker world to a signed-in window's
// scope, each picture at an address of its own (decoded off the UI thread). Every folder the
// program might write to points into a temporary one.

#include "base/preferences.h"
#include "base/qml_scope.h"
#include "bench_common.h"
#include "features/settings/qml/sticker_pack_models.h"
#include "shell/qml/app_main.h"
#include "support/signed_in_window.h"
#include "support/worlds/sticker_world.h"
#include "test_server.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRounds = 9;

QQuickItem* namedItem(QQuickItem* root, const QString& name)
{
  if (!root)
    return nullptr;
  if (root->objectName() == name && root->isVisible())
    return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = namedItem(child, name))
      return found;
  return nullptr;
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
  test::StickerWorld stickers(w->server);
  const qint64 small = stickers.addPack(u"Hundred"_s);
  const qint64 large = stickers.addPack(u"Four hundred"_s);
  for (int n = 0; n < 400; ++n) {
    const QByteArray png = test::StickerWorld::picture("PNG", 0x102030u + quint32(n) * 997u, 96);
    if (n < 100)
      stickers.addSticker(small, png, u"image/png"_s);
    stickers.addSticker(large, png, u"image/png"_s);
  }
  w->scope.read(preferencesProvider).patch([](Preferences p) {
    p.theme = ThemeChoice::light;
    p.language = u"en"_s;
    return p;
  });

  auto engine = std::make_unique<QQmlEngine>();
  attachScope(engine.get(), &w->scope);
  engine->addImportPath(u"qrc:/"_s);
  QQmlComponent component(engine.get());
  component.setData("import QtQuick\nimport Quorel.Kit\nItem { id: root\n"
                    "  function open(packs) { Nav.showSheet(host, "
                    "\"qrc:/Quorel/Features/Settings/StickerPackSheet.qml\", { properties: { "
                    "packs: packs } }) }\n"
                    "  function shut(item) { Nav.close(item) }\n"
                    "  NavigatorHost { id: host; anchors.fill: parent } }",
                    QUrl());
  std::unique_ptr<QObject> root(component.create());
  auto* rootItem = qobject_cast<QQuickItem*>(root.get());
  if (!rootItem) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return 1;
  }
  auto window = std::make_unique<QQuickWindow>();
  window->resize(700, 900);
  rootItem->setParentItem(window->contentItem());
  rootItem->setSize(QSizeF(700, 900));
  window->show();
  bench::spinUntil([&] { return window->isExposed(); });
  (void)window->grabWindow();
  int frames = 0;
  QObject::connect(window.get(), &QQuickWindow::frameSwapped, [&frames] { ++frames; });

  auto model = std::make_unique<StickerPacksPageModel>();
  StickerPacksPageModel& packs = *model;
  packs.attach(w->scope);
  bench::spinUntil([&] { return packs.loaded(); });

  // One sheet's first frame, in milliseconds: from asking for it to the first frame that shows
  // its grid.
  const auto firstFrame = [&](qint64 packId) {
    bool ready = false;
    const QMetaObject::Connection c =
        QObject::connect(&packs, &StickerPacksPageModel::previewReady, [&ready] { ready = true; });
    packs.preview(double(packId), false);
    bench::spinUntil([&] { return ready; });
    QObject::disconnect(c);
    QElapsedTimer t;
    t.start();
    const int before = frames;
    QMetaObject::invokeMethod(root.get(), "open", Q_ARG(QVariant, QVariant::fromValue(&packs)));
    window->update();
    bench::spinUntil([&] { return frames > before && namedItem(rootItem, u"sheet-grid"_s); });
    const double ms = double(t.nsecsElapsed()) / 1e6;
    // Closed again, and the window settled, before the next round.
    QQuickItem* sheet = namedItem(rootItem, u"stickerPackSheet"_s);
    QMetaObject::invokeMethod(root.get(), "shut",
                              Q_ARG(QVariant, QVariant::fromValue(static_cast<QObject*>(sheet))));
    QElapsedTimer pause;
    pause.start();
    bench::spinUntil(
        [&] { return !namedItem(rootItem, u"stickerPackSheet"_s) && pause.elapsed() > 300; });
    return ms;
  };

  (void)firstFrame(small); // warm: the sheet's file compiled, the first pictures cached
  (void)firstFrame(large);
  std::vector<double> hundred;
  std::vector<double> fourHundred;
  for (int round = 0; round < kRounds; ++round) {
    hundred.push_back(firstFrame(small));
    fourHundred.push_back(firstFrame(large));
  }
  const double a = bench::median(hundred);
  const double b = bench::median(fourHundred);
  std::printf("BENCH stickers.preview_ratio %.3f\n", b / std::max(0.001, a));
  std::printf("# first frame, median of %d: 100 pictures %.2f ms, 400 pictures %.2f ms\n", kRounds,
              a, b);
  std::fflush(stdout);
  model.reset();
  root.reset();
  window.reset();
  engine.reset();
  w.reset();
  return 0;
}
