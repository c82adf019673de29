// Switching For you topics in the Explore tab's main pane, in one run:
//
//   explore.topic_switch_ratio  resident memory after 30 For you topic switches over resident
//                               memory after 3 (the growth after 3 is too small to divide by);
//                               each switch replaces the post list and the pane navigator, which
//                               must be freed; target <= 1.1
//
// The posts are the loopback feed server's: a community of each topic with ten text posts, in
// a signed-in window's scope. Every folder the program might write to points into a temporary
// one.

#include "base/preferences.h"
#include "base/qml_scope.h"
#include "bench_common.h"
#include "features/explore/topics.h"
#include "shell/qml/app_main.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"
#include "test_server.h"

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

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

constexpr int kSwitches = 30;

int benchTabCards(QQuickItem* root)
{
  if (!root)
    return 0;
  int n = root->objectName() == u"post-card"_s && root->isVisible() ? 1 : 0;
  for (QQuickItem* child : root->childItems())
    n += benchTabCards(child);
  return n;
}

QQuickItem* benchTabNamed(QQuickItem* root, const QString& name)
{
  if (!root)
    return nullptr;
  if (root->objectName() == name && root->isVisible())
    return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = benchTabNamed(child, name))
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
  std::optional<test::ExploreWorld> feed(std::in_place, w->world);
  const QStringList topics = topicKeys();
  for (qsizetype t = 0; t < topics.size(); ++t) {
    const qint64 room = 500 + t;
    feed->addRoom({{"id", room},
                   {"type", "community"},
                   {"name", u"Community of %1"_s.arg(topics.at(t))},
                   {"category", topics.at(t)}});
    for (int n = 0; n < 10; ++n)
      feed->addPost(room, {{"body", u"Post %1 of %2, long enough to wrap over a second line "
                                    u"in the reading column of the main pane"_s.arg(n)
                                        .arg(topics.at(t))}});
  }
  w->scope.read(preferencesProvider).patch([](Preferences p) {
    p.language = u"en"_s;
    return p;
  });
  (void)w->repo();

  auto engine = std::make_unique<QQmlEngine>();
  attachScope(engine.get(), &w->scope);
  engine->addImportPath(u"qrc:/"_s);
  QQmlComponent component(engine.get());
  component.setData("import QtQuick\nimport Quorel.Features.Explore\n"
                    "ExploreMainPane { address: \"/explore\" }",
                    QUrl());
  std::unique_ptr<QObject> root(component.create());
  auto* pane = qobject_cast<QQuickItem*>(root.get());
  if (!pane) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return 1;
  }
  auto window = std::make_unique<QQuickWindow>();
  window->resize(900, 800);
  pane->setParentItem(window->contentItem());
  pane->setSize(QSizeF(900, 800));
  window->show();
  bench::spinUntil([&] { return window->isExposed(); });

  qint64 afterThree = 0;
  for (int i = 1; i <= kSwitches; ++i) {
    const QString topic = topics.at(i % topics.size());
    pane->setProperty("address", u"/explore?topic="_s + topic);
    bench::spinUntil(
        [&] { return benchTabNamed(pane, u"foryou-"_s + topic) && benchTabCards(pane) > 0; });
    (void)window->grabWindow();
    if (i == 3)
      afterThree = bench::statusKiB("VmRSS");
  }
  const qint64 afterAll = bench::statusKiB("VmRSS");
  std::printf("BENCH explore.topic_switch_ratio %.3f\n",
              double(afterAll) / double(std::max<qint64>(1, afterThree)));
  std::printf("# resident KiB: after 3 switches %lld, after %d switches %lld\n", qint64(afterThree),
              kSwitches, qint64(afterAll));
  root.reset();
  window.reset();
  engine.reset();
  feed.reset();
  w.reset();
  return 0;
}
