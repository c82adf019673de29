// Map tile benchmark over the loopback server, measured against bare QNetworkAccessManager
// GETs of the same tiles in the same run, so the figure is a ratio that survives a noisy
// machine.
//
//   map.tiles_ratio  the tiles of a 280 x 170 location card at zoom 16 loaded through the
//                    window's path (TileLoader, TileCache, HttpClient, decoded in memory), in
//                    seconds, over bare GETs of the same addresses started together; lower is
//                    better (target <= 1.5).

#include "base/clock.h"
#include "bench_common.h"
#include "demo_workspace.h"
#include "features/places/place.h"
#include "features/places/tile_cache.h"
#include "features/places/tile_loader.h"
#include "net/http_client.h"
#include "test_server.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRounds = 30;

/// The tile addresses of a card centred `round` cards east of Tehran.
QStringList cardTiles(const QString& tmpl, int round)
{
  QStringList out;
  const double lng = 51.338 + round * 0.02;
  for (const places::TileSpot& t :
       places::tileSpots(places::worldPixel(35.6997, lng, 16), 16, 1, {280, 170}))
    out << places::tileAddress(tmpl, t.z, t.x, t.y);
  return out;
}

/// Seconds to load a card's tiles the application's way (a fresh cache: nothing in memory).
double throughLoaders(const QString& tmpl, int round)
{
  SystemClock clock;
  HttpClient http(clock, {});
  TileCache cache(http);
  std::vector<std::unique_ptr<TileLoader>> tiles;
  const double lng = 51.338 + round * 0.02;
  QElapsedTimer timer;
  timer.start();
  for (const places::TileSpot& t :
       places::tileSpots(places::worldPixel(35.6997, lng, 16), 16, 1, {280, 170})) {
    tiles.push_back(std::make_unique<TileLoader>(clock, [&cache] { return &cache; }));
    tiles.back()->setTile(tmpl, t.z, t.x, t.y);
  }
  bench::spinUntil([&] {
    return std::all_of(tiles.begin(), tiles.end(),
                       [](const auto& t) { return !t->image().isNull(); });
  });
  return double(timer.nsecsElapsed()) / 1e9;
}

/// Seconds for bare GETs of the same tiles, started together, bodies read.
double bare(const QString& tmpl, int round)
{
  QNetworkAccessManager network;
  const QStringList urls = cardTiles(tmpl, round);
  int done = 0;
  QElapsedTimer timer;
  timer.start();
  for (const QString& u : urls) {
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(u)));
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, &done] {
      (void)reply->readAll();
      ++done;
      reply->deleteLater();
    });
  }
  bench::spinUntil([&] { return done == urls.size(); });
  return double(timer.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
  QGuiApplication app(argc, argv);
  TestServer server;
  if (!server.listen())
    return 1;
  installMapTiles(server);
  const QString tmpl = server.baseUrl().toString() + QString::fromUtf16(places::kTilePath);
  // Warm both paths once (connections, the server's first drawing).
  throughLoaders(tmpl, 1000);
  bare(tmpl, 1001);
  std::vector<double> ours, theirs;
  for (int r = 0; r < kRounds; ++r) {
    // Alternate which goes first, on tiles of their own, so neither meets the other's.
    if (r % 2 == 0) {
      ours.push_back(throughLoaders(tmpl, 2 * r));
      theirs.push_back(bare(tmpl, 2 * r + 1));
    } else {
      theirs.push_back(bare(tmpl, 2 * r + 1));
      ours.push_back(throughLoaders(tmpl, 2 * r));
    }
  }
  std::printf("BENCH map.tiles_ratio %.3f\n", median(ours) / median(theirs));
  return 0;
}
