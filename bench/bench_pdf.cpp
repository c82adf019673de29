// Opening a PDF of the chat in the in-app viewer, each file served by the loopback test server:
//
//   pdf.open_stall_ms          the longest the UI thread goes without turning while a
//                              300,000-page PDF is fetched and opened until it shows (the loader
//                              alone); lower is better (target <= 50)
//   pdf.open_stall_damaged_ms  the same for a file whose cross-reference table points nowhere,
//                              which the reader rebuilds by reading the whole file (target <= 50)
//   pdf.view_stall_ms          the longest turn from the viewer page's opening on a 20,000-page
//                              PDF until its first page is drawn (target <= 100)
//   pdf.view_open_ms           the time from the page's opening until its first page is drawn
//
// Medians over rounds. Every folder the program might write to points into a temporary one.

#include "base/clock.h"
#include "base/preferences.h"
#include "base/prefs_store.h"
#include "base/qml_scope.h"
#include "base/scope.h"
#include "bench_common.h"
#include "features/pdf/pdf_fixtures.h"
#include "features/pdf/pdf_loader.h"
#include "shell/qml/app_main.h"
#include "test_server.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;
using quorel::bench::median;
using quorel::bench::spinUntil;

namespace {

constexpr int kRounds = 3;

/// The longest gap between turns of the event loop while it spins until `done` holds, and the
/// time it took, both in milliseconds.
std::pair<double, double> longestTurn(const std::function<void()>& start,
                                      const std::function<bool()>& done)
{
  QElapsedTimer clock;
  double last = 0, longest = 0;
  QTimer beat;
  beat.setTimerType(Qt::PreciseTimer);
  QObject::connect(&beat, &QTimer::timeout, [&] {
    const double now = double(clock.nsecsElapsed()) / 1e6;
    longest = std::max(longest, now - last);
    last = now;
  });
  clock.start();
  beat.start(1);
  start();
  spinUntil(done);
  const double total = double(clock.nsecsElapsed()) / 1e6;
  longest = std::max(longest, total - last);
  return {longest, total};
}

/// The viewer page in a window of its own, in a scope of its own.
struct Stage
{
  QTemporaryDir dir;
  Scope scope;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickWindow> window;

  Stage()
  {
    scope.override(sharedPrefsProvider,
                   std::make_unique<SharedPrefs>(PrefsStore::open(dir.filePath(u"prefs.json"_s))));
    scope.override(pdfFolderProvider, std::make_unique<QString>(dir.filePath(u"pdf"_s)));
    engine = std::make_unique<QQmlEngine>();
    attachScope(engine.get(), &scope);
    engine->addImportPath(u"qrc:/"_s);
    window = std::make_unique<QQuickWindow>();
    window->resize(420, 600);
    window->show();
    spinUntil([&] { return window->isExposed(); });
  }
  ~Stage()
  {
    window.reset();
    engine.reset();
  }
};

const char* const kPage = R"(
import QtQuick
import Quorel.Features.Pdf
PdfViewerPage {
    property string address
    width: 420
    height: 600
    model: PdfViewerModel { name: "Long.pdf"; url: address }
}
)";

/// Whether a page of the document under `root` is drawn: a picture wider than any icon, ready.
bool pageDrawn(QQuickItem* root)
{
  QList<QQuickItem*> items{root};
  while (!items.isEmpty()) {
    QQuickItem* item = items.takeLast();
    items += item->childItems();
    if (item->inherits("QQuickImage") && item->width() > 100 &&
        item->property("status").toInt() == 1) // Image.Ready
      return true;
  }
  return false;
}

} // namespace

int main(int argc, char** argv)
{
  QTemporaryDir home;
  for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
    qputenv(folder, QFile::encodeName(home.path()));
  initApplication();
  QGuiApplication app(argc, argv);

  TestServer server;
  server.listen();
  const QByteArray large = manyPagesPdf(300'000, false);
  const QByteArray damaged = manyPagesPdf(300'000, true);
  const QByteArray viewed = manyPagesPdf(20'000, false);
  for (const auto& [path, body] :
       {std::pair{u"/large.pdf"_s, &large}, std::pair{u"/damaged.pdf"_s, &damaged},
        std::pair{u"/viewed.pdf"_s, &viewed}})
    // A megabyte at a time: the server shares the UI thread, and one write of the whole file
    // would stall it by itself.
    server.route("GET", path, [body](const TestRequest&) {
      return TestResponse{200, {{"Content-Type", "application/pdf"}}, *body}.paced(1 << 20, 1);
    });
  const QString base = server.baseUrl().toString(QUrl::StripTrailingSlash);
  QTemporaryDir folder;
  SystemClock clock;

  for (const auto& [key, path] : {std::pair{"pdf.open_stall_ms", u"/large.pdf"_s},
                                  std::pair{"pdf.open_stall_damaged_ms", u"/damaged.pdf"_s}}) {
    std::vector<double> stalls;
    for (int round = 0; round < kRounds; ++round) {
      PdfLoader loader(clock, folder.path());
      const auto [stall, total] =
          longestTurn([&] { loader.load(base + path); },
                      [&] { return loader.state() != PdfLoader::State::loading; });
      if (loader.state() != PdfLoader::State::shown) {
        std::fprintf(stderr, "%s did not open\n", qPrintable(path));
        return 1;
      }
      stalls.push_back(stall);
    }
    std::printf("BENCH %s %.1f\n", key, median(stalls));
    std::fflush(stdout);
  }

  {
    Stage stage;
    QQmlComponent component(stage.engine.get());
    component.setData(kPage, QUrl());
    std::vector<double> stalls, totals;
    for (int round = 0; round < kRounds; ++round) {
      std::unique_ptr<QObject> page;
      const auto [stall, total] = longestTurn(
          [&] {
            page.reset(
                component.createWithInitialProperties({{u"address"_s, base + u"/viewed.pdf"_s}}));
            if (auto* item = qobject_cast<QQuickItem*>(page.get()))
              item->setParentItem(stage.window->contentItem());
          },
          [&] {
            auto* model = page ? page->property("model").value<QObject*>() : nullptr;
            return !page || (model && model->property("state").toString() == u"failed") ||
                   pageDrawn(qobject_cast<QQuickItem*>(page.get()));
          });
      if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
      }
      (void)stage.window->grabWindow();
      stalls.push_back(stall);
      totals.push_back(total);
      page.reset();
      spinUntil([] { return true; });
    }
    std::printf("BENCH pdf.view_stall_ms %.1f\n", median(stalls));
    std::printf("BENCH pdf.view_open_ms %.1f\n", median(totals));
  }
  return 0;
}
