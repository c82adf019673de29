// Scrolling the explore grid, as a ratio of two grids measured in the same run, in one window:
//
//   explore.grid_ratio  the 95th-percentile frame time of scrolling a grid of 600 tiles (text on
//                       its tint, pictures in the memory cache over their previews, videos'
//                       previews, bare tints) from end to end, a row further each frame, over
//                       the same for a grid of 60 such tiles; medians over rounds; target <= 1.3
//
// The pictures are served by the loopback test server to a signed-in window's scope and loaded
// once before the measured rounds. Every folder the program might write to points into a
// temporary one.

#include "base/preferences.h"
#include "base/qml_scope.h"
#include "bench_common.h"
#include "chat/api/post_records.h"
#include "features/explore/explore_tiles.h"
#include "features/explore/qml/explore_grid_model.h"
#include "shell/qml/app_main.h"
#include "support/signed_in_window.h"
#include "test_server.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QOpenGLContext>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace quorel;
using namespace Qt::StringLiterals;
using quorel::bench::median;

namespace {

constexpr int kRounds = 3;
constexpr int kPictures = 6;
constexpr int kWidth = 900;
constexpr int kHeight = 800;

// Three columns fit exactly: 3 x 300.5 = 901.5. The third tile starts at 601 and ends at 900, the
// window's width, so only its trailing 1.5 gap falls outside. A height of 800 shows just under two
// rows of 400.5. The steps of three in makeGrid and scrollGrid rely on this column count.
const char* const kGrid = "import QtQuick\nimport Quorel.Features.Explore\n"
                          "GridView {\n"
                          "  id: grid\n"
                          "  width: 901.5; height: 800\n"
                          "  cellWidth: 300.5; cellHeight: 400.5\n"
                          "  delegate: ExploreGridTile { width: 299; height: 399 }\n"
                          "}\n";

// Takes its own copy, so sorting leaves the caller's frames in order. The index is rounded down:
// the large grid's 199 frames give 189, while the small grid's 19 give 18, its slowest frame. The
// empty check comes before `size() - 1`, which would wrap around at zero.
double gridPercentile95(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(v.size() * 0.95))];
}

/// `count` posts of every kind of tile, pictures from the server's /media/bench/.
QList<QSharedPointer<Post>> gridPosts(int count)
{
  QList<QSharedPointer<Post>> out;
  for (int i = 0; i < count; ++i) {
    QJsonObject message{
        {"seq", i + 1},
        {"body", u"A post of the explore feed, number %1, with a few words"_s.arg(i)}};
    // The kinds repeat every four posts while a row holds three, so the mix shifts from row to
    // row: kinds 0, 1, 2, then 3, 0, 1. Both grids therefore scroll through the same pattern of
    // tiles.
    switch (i % 4) {
    case 1:
      message.insert("attachments",
                     QJsonArray{QJsonObject{{"mime", "image/png"},
                                            {"url", u"/media/bench/p%1.png"_s.arg(i % kPictures)},
                                            {"preview", ""}}});
      break;
    case 2:
      message.insert("attachments", QJsonArray{QJsonObject{{"mime", "video/mp4"},
                                                           {"url", "/media/bench/v.mp4"},
                                                           {"preview", "data:image/png;base64,"}}});
      break;
    case 3:
      message.insert("attachments",
                     QJsonArray{QJsonObject{{"mime", "video/mp4"}, {"url", "/media/bench/v.mp4"}}});
      break;
    default:
      break;
    }
    out << Post::fromJson(
        QJsonObject{{"room_id", 100 + i % 7}, {"views", i * 37}, {"message", message}},
        QDateTime::currentDateTimeUtc());
  }
  return out;
}

// Members are destroyed in reverse order, so the view goes before the model it reads.
struct Grid
{
  std::unique_ptr<ExploreGridModel> model;
  std::unique_ptr<QQuickItem> view;
  int rows = 0;
};

Grid makeGrid(QQmlEngine& engine, QQuickWindow& window, ChatRepository* repo, int count)
{
  Grid grid;
  grid.model = std::make_unique<ExploreGridModel>();
  grid.model->setTiles(exploreTiles(
      gridPosts(count), [repo](const QString& link) { return repo->absolute(link); }, false));
  // Rounds up so that a partly filled last row counts: 600 tiles give 200 rows, 60 give 20.
  grid.rows = (count + 2) / 3;
  QQmlComponent component(&engine);
  component.setData(kGrid, QUrl());
  // The model is handed over as an initial property, so it is set before the grid completes. The
  // cast leaves null both when creation fails and when the root is not an item.
  grid.view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
      {{u"model"_s, QVariant::fromValue(grid.model.get())}})));
  if (!grid.view) {
    std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    std::exit(1);
  }
  // This sets only the visual parent; the unique_ptr still owns the view.
  grid.view->setParentItem(window.contentItem());
  return grid;
}

// Seconds per frame, one for each row after the first. The grab before the loop draws the top of
// the grid untimed, so the first sample covers a single row's move and not the jump back from
// wherever the last scroll ended.
std::vector<double> scrollGrid(QQuickWindow& window, const Grid& grid)
{
  std::vector<double> frames;
  QMetaObject::invokeMethod(grid.view.get(), "positionViewAtBeginning");
  (void)window.grabWindow();
  QElapsedTimer t;
  for (int row = 1; row < grid.rows; ++row) {
    t.start();
    // `row * 3` is the first tile of the row. GridView does not scroll past its content, so the
    // last step is short: with 200 rows the content is 80100 high and the view stops at 79300, one
    // pixel beyond row 198.
    QMetaObject::invokeMethod(grid.view.get(), "positionViewAtIndex", Q_ARG(int, row * 3),
                              Q_ARG(int, 0 /* GridView.Beginning */));
    (void)window.grabWindow();
    frames.push_back(t.nsecsElapsed() / 1e9);
  }
  return frames;
}

} // namespace

int main(int argc, char** argv)
{
  QTemporaryDir home;
  // Set before the application object and the signed-in window exist, so that paths looked up by
  // them already resolve to the temporary folder.
  for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
    qputenv(folder, QFile::encodeName(home.path()));
  initApplication();
  QGuiApplication app(argc, argv);
  {
    // The probe needs the application object, and the graphics API has to be chosen before the
    // first QQuickWindow is made. If no context can be created, Qt's default stays.
    QOpenGLContext probe;
    if (probe.create())
      QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  }

  std::optional<test::SignedInWindow> w(std::in_place);
  for (int n = 0; n < kPictures; ++n) {
    QImage image(600, 800, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(n * 50, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The handler holds its own copy of the encoded picture, since `bytes` ends with this loop
    // pass.
    w->server.route("GET", u"/media/bench/p%1.png"_s.arg(n), [bytes](const test::TestRequest&) {
      test::TestResponse r;
      r.body = bytes;
      r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
      return r;
    });
  }
  // A fixed theme and language keep colours and text the same from run to run.
  w->scope.read(preferencesProvider).patch([](Preferences p) {
    p.theme = ThemeChoice::light;
    p.language = u"en"_s;
    return p;
  });
  ChatRepository* repo = w->repo();

  auto engine = std::make_unique<QQmlEngine>();
  attachScope(engine.get(), &w->scope);
  engine->addImportPath(u"qrc:/"_s);
  auto window = std::make_unique<QQuickWindow>();
  window->resize(kWidth, kHeight);
  window->show();
  bench::spinUntil([&] { return window->isExposed(); });

  Grid large = makeGrid(*engine, *window, repo, 600);
  Grid small = makeGrid(*engine, *window, repo, 60);
  // Every picture once into the memory cache.
  small.view->setVisible(false);
  (void)scrollGrid(*window, large);
  // Scrolling does not wait for pictures still loading, so events run for another 1.5 seconds
  // before anything is measured.
  QElapsedTimer settle;
  settle.start();
  bench::spinUntil([&] { return settle.elapsed() > 1500; });

  std::vector<double> largeP95, smallP95, ratios;
  for (int round = 0; round < kRounds; ++round) {
    const bool largeFirst = round % 2 == 0;
    double l = 0, s = 0;
    for (int side = 0; side < 2; ++side) {
      // The order alternates: rounds 0 and 2 scroll the large grid first, round 1 the small one.
      // In round 1, side 0 compares true with false and picks the small grid. Only the grid being
      // measured is visible, so the other adds no drawing to its frames.
      const bool largeSide = (side == 0) == largeFirst;
      large.view->setVisible(largeSide);
      small.view->setVisible(!largeSide);
      const double p95 = gridPercentile95(scrollGrid(*window, largeSide ? large : small));
      (largeSide ? l : s) = p95;
    }
    largeP95.push_back(l);
    smallP95.push_back(s);
    // Dividing within a round compares two scrolls made close together; the printed ratio is the
    // median of these, not the quotient of the two medians above it.
    ratios.push_back(l / s);
  }
  std::printf("BENCH explore.grid_600_p95_ms %.2f\n", median(largeP95) * 1e3);
  std::printf("BENCH explore.grid_60_p95_ms %.2f\n", median(smallP95) * 1e3);
  std::printf("BENCH explore.grid_ratio %.2f\n", median(ratios));
  std::fflush(stdout);

  // Views go before the window that shows them and the engine that made them, and the engine
  // before the signed-in window whose scope is attached to it. The models stay until main returns,
  // outliving their views.
  small.view.reset();
  large.view.reset();
  window.reset();
  engine.reset();
  w.reset();
  return 0;
}
