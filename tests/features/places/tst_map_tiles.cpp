// Map tiles against the loopback server: a tile that fails tries again after 1, 2, 4, 8 and
// 15 seconds with "?try=1" to "?try=5" and then gives up; another tile cancels a pending retry
// and counts from 0; bodies that are no picture, 404s and cut replies fail like the network;
// the parent's quarter fills a tile whose own picture is missing; tiles seen once come from
// memory, so panning back asks the server for nothing.

#include "base/clock.h"
#include "demo_workspace.h"
#include "features/places/place.h"
#include "features/places/tile_cache.h"
#include "features/places/tile_loader.h"
#include "net/http_client.h"
#include "test_server.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// A tile server with a failure plan, a client on a fake clock, and the memory cache.
struct Rig
{
  explicit Rig(std::function<int(int, int, int)> failures = {})
  {
    if (!server.listen())
      qFatal("no port");
    installMapTiles(server, std::move(failures));
    http = std::make_unique<HttpClient>(clock, HttpClient::Settings{});
    cache = std::make_unique<TileCache>(*http);
  }

  QString tmpl() const
  {
    return server.baseUrl().toString() + QString::fromUtf16(places::kTilePath);
  }
  std::unique_ptr<TileLoader> loader()
  {
    return std::make_unique<TileLoader>(clock, [this] { return cache.get(); });
  }
  /// Addresses of the tile requests so far ("/16/1/2.png?try=1"), in order.
  QStringList asked() const
  {
    QStringList out;
    for (const TestRequest& r : server.requests()) {
      if (!r.path.startsWith(u"/api/v1/tiles/"_s))
        continue;
      QString a = r.path.mid(13);
      if (!r.query.isEmpty())
        a += u'?' + r.query.toString();
      out << a;
    }
    return out;
  }
  /// Waits until the server saw `n` tile requests and the client has nothing in flight.
  bool settle(int n)
  {
    return QTest::qWaitFor([&] { return asked().size() >= n && http->runningCount() == 0; },
                           5000) &&
           asked().size() == n;
  }

  TestServer server;
  FakeClock clock;
  std::unique_ptr<HttpClient> http;
  std::unique_ptr<TileCache> cache;
};

} // namespace

class TestMapTiles : public QObject
{
  Q_OBJECT

private slots:
  void retries_data()
  {
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("shown");
    QTest::newRow("loads at once") << 0 << true;
    QTest::newRow("fails once") << 1 << true;
    QTest::newRow("fails three times") << 3 << true;
    QTest::newRow("loads on the last try") << 5 << true;
    QTest::newRow("never loads") << 100 << false;
  }
  // Each retry waits its delay to the millisecond and asks with its try number; after five
  // retries nothing more is asked.
  void retries()
  {
    QFETCH(int, failures);
    QFETCH(bool, shown);
    Rig rig([failures](int z, int, int) { return z == 3 ? failures : 0; });
    auto tile = rig.loader();
    QSignalSpy loaded(rig.cache.get(), &TileCache::loaded);
    QSignalSpy failed(rig.cache.get(), &TileCache::failed);
    tile->setTile(rig.tmpl(), 3, 5, 2);
    const int delays[] = {1000, 2000, 4000, 8000, 15000};
    // Its own picture; its parent only after that failed.
    QStringList want{u"/3/5/2.png"_s};
    if (failures > 0)
      want << u"/2/2/1.png"_s;
    QVERIFY(QTest::qWaitFor([&] { return rig.asked().size() >= want.size(); }));
    const int tries = std::min(failures, 5);
    for (int i = 0; i < tries; ++i) {
      QVERIFY(QTest::qWaitFor([&] { return tile->retryPending(); }));
      QVERIFY(tile->image().isNull());
      rig.clock.advance(delays[i] - 1);
      QCOMPARE(tile->attempt(), i);
      rig.clock.advance(1);
      QCOMPARE(tile->attempt(), i + 1);
      want << u"/3/5/2.png?try=%1"_s.arg(i + 1);
      QVERIFY(rig.settle(int(want.size())));
    }
    // Every try answered (and the parent after a failure).
    QVERIFY(QTest::qWaitFor(
        [&] { return loaded.count() + failed.count() == tries + 1 + (failures > 0 ? 1 : 0); }));
    QCOMPARE(!tile->image().isNull(), shown);
    QCOMPARE(failed.count(), failures > 5 ? 6 : failures);
    QVERIFY(!tile->retryPending());
    rig.clock.advance(60'000);
    QTest::qWait(50);
    QStringList got = rig.asked();
    // The parent may come before or after the first retry.
    QCOMPARE(got.removeAll(u"/2/2/1.png"_s), failures > 0 ? 1 : 0);
    want.removeOne(u"/2/2/1.png"_s);
    QCOMPARE(got, want);
    QCOMPARE(tile->parentImage().isNull(), failures == 0);
  }

  // Another tile cancels the retry and counts from 0; a tile that went away never retries.
  void newTileResets()
  {
    Rig rig([](int z, int, int) { return z == 4 ? 100 : 0; });
    auto tile = rig.loader();
    tile->setTile(rig.tmpl(), 4, 1, 1);
    QVERIFY(QTest::qWaitFor([&] { return tile->retryPending(); }));
    rig.clock.advance(1000);
    QVERIFY(QTest::qWaitFor([&] { return tile->retryPending(); }));
    QCOMPARE(tile->attempt(), 1);
    tile->setTile(rig.tmpl(), 4, 2, 1);
    QVERIFY(!tile->retryPending());
    QCOMPARE(tile->attempt(), 0);
    QCOMPARE(tile->address(), rig.tmpl().replace(u"{z}/{x}/{y}"_s, u"4/2/1"_s));
    QVERIFY(QTest::qWaitFor([&] { return tile->retryPending(); }));
    rig.clock.advance(1000);
    QVERIFY(QTest::qWaitFor([&] { return rig.http->runningCount() == 0; }));
    QVERIFY(rig.asked().contains(u"/4/2/1.png?try=1"_s));
    QVERIFY(!rig.asked().contains(u"/4/1/1.png?try=2"_s));
    QVERIFY(QTest::qWaitFor([&] { return tile->retryPending(); }));
    const int before = int(rig.asked().size());
    tile.reset();
    rig.clock.advance(60'000);
    QTest::qWait(50);
    QCOMPARE(rig.asked().size(), before);
  }

  // Bodies that are no picture, missing tiles and cut replies: a retry, the parent showing.
  void badTiles_data()
  {
    QTest::addColumn<int>("kind");
    QTest::newRow("not a picture") << 0;
    QTest::newRow("404") << 1;
    QTest::newRow("cut short") << 2;
  }
  void badTiles()
  {
    QFETCH(int, kind);
    Rig rig;
    rig.server.route("GET", u"/api/v1/tiles/5/7/9.png"_s, [kind](const TestRequest&) {
      if (kind == 0)
        return TestResponse::text(200, u"<html>busy</html>"_s, "image/png");
      if (kind == 1)
        return TestResponse::error(404, u"not_found"_s, u"No tile"_s);
      TestResponse r = TestResponse::text(200, QString(400, u'x'), "image/png");
      return r.cutOff(20);
    });
    auto tile = rig.loader();
    QSignalSpy changed(tile.get(), &TileLoader::changed);
    tile->setTile(rig.tmpl(), 5, 7, 9);
    QVERIFY(QTest::qWaitFor([&] { return tile->retryPending(); }));
    QVERIFY(tile->image().isNull());
    // Its parent (4, 3, 4) shows the right half's bottom quarter: x and y are odd.
    QVERIFY(QTest::qWaitFor([&] { return !tile->parentImage().isNull(); }));
    QCOMPARE(tile->parentQuarter(), QRectF(128, 128, 128, 128));
    QVERIFY(changed.count() >= 2);
  }

  void quarters_data()
  {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QRectF>("quarter");
    QTest::newRow("even, even") << 4 << 6 << QRectF(0, 0, 128, 128);
    QTest::newRow("odd, even") << 5 << 6 << QRectF(128, 0, 128, 128);
    QTest::newRow("even, odd") << 4 << 7 << QRectF(0, 128, 128, 128);
  }
  void quarters()
  {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QRectF, quarter);
    Rig rig([](int z, int, int) { return z == 6 ? 100 : 0; });
    auto tile = rig.loader();
    tile->setTile(rig.tmpl(), 6, x, y);
    QVERIFY(QTest::qWaitFor([&] { return !tile->parentImage().isNull(); }));
    QCOMPARE(tile->parentQuarter(), quarter);
    QVERIFY(rig.asked().contains(u"/5/%1/%2.png"_s.arg(x / 2).arg(y / 2)));
  }

  // A map moved away and back: every tile was asked once; the way back comes from memory.
  void panBack()
  {
    Rig rig;
    std::vector<std::unique_ptr<TileLoader>> views;
    const auto show = [&](double lng) {
      const QList<places::TileSpot> spots =
          places::tileSpots(places::worldPixel(35.6997, lng, 16), 16, 1, {280, 170});
      while (views.size() < size_t(spots.size()))
        views.push_back(rig.loader());
      for (int i = 0; i < spots.size(); ++i)
        views[size_t(i)]->setTile(rig.tmpl(), 16, spots[i].x, spots[i].y);
      return QTest::qWaitFor([&] {
        for (int i = 0; i < spots.size(); ++i)
          if (views[size_t(i)]->image().isNull())
            return false;
        return rig.http->runningCount() == 0;
      });
    };
    QVERIFY(show(51.338));
    QVERIFY(show(51.35));
    const QStringList first = rig.asked();
    QVERIFY(show(51.338));
    QCOMPARE(rig.asked(), first);
    QCOMPARE(first.size(), QSet<QString>(first.begin(), first.end()).size());
    QCOMPARE(rig.cache->fetchCount(), first.size());
  }
};

QTEST_GUILESS_MAIN(TestMapTiles)
#include "tst_map_tiles.moc"
