#pragma once

// Map tiles in memory: fetched from the account's own server through the window's API client
// and kept decoded in a bounded cache keyed by address. Nothing is written to disk. One GET
// per address is in flight at a time; everyone who asked hears loaded() or failed().
//
//   TileCache& tiles = scope.read(tileCacheProvider);
//   connect(&tiles, &TileCache::loaded, this, [&](const QString& url) { ... tiles.image(url) });
//   tiles.fetch(url); // nothing when it is cached or on its way

#include "base/scope.h"

#include <QCache>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>

namespace quorel {

class HttpClient;

class TileCache : public QObject
{
  Q_OBJECT
public:
  /// Decoded tiles up to `maxKilobytes` of pixels are kept; the least recently used go first.
  explicit TileCache(HttpClient& http, int maxKilobytes = 48 * 1024, QObject* parent = nullptr);
  ~TileCache() override;

  /// The tile at `url` when it is in memory, else a null image.
  QImage image(const QString& url) const;
  bool contains(const QString& url) const { return cache_.contains(url); }
  /// Starts fetching `url` unless it is in memory or already on its way. A body that is not a
  /// picture fails like a network error.
  void fetch(const QString& url);
  /// GETs started so far (requests that reached the network).
  int fetchCount() const { return fetches_; }

signals:
  void loaded(const QString& url);
  void failed(const QString& url);

private:
  QCoro::Task<> run(QString url);

  QPointer<HttpClient> http_;
  QCache<QString, QImage> cache_;
  QSet<QString> pending_;
  int fetches_ = 0;
};

/// The window's tile cache, on the window's API client.
extern const Provider<TileCache> tileCacheProvider;

} // namespace quorel
