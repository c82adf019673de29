/*
 * Drives the loading of one tile from three events: a new tile, a cache signal and the retry
 * timer. A request looks in the cache first and starts a fetch only on a miss; the result comes
 * back through the cache's signals, matched by address because other loaders may share the cache.
 * A failure can start the timer, whose timeout builds a new address from the raised attempt number
 * and asks again.
 */
#include "features/places/tile_loader.h"

#include "base/clock.h"
#include "features/places/place.h"
#include "features/places/tile_cache.h"

namespace quorel {

TileLoader::TileLoader(Clock& clock, std::function<TileCache*()> cache, QObject* parent)
    : QObject(parent)
    , cacheOf_(std::move(cache))
    , retry_(clock.createTimer())
{
  retry_->setSingleShot(true);
  connect(retry_.get(), &ClockTimer::timeout, this, [this] {
    ++attempt_;
    address_ = places::tileAddress(tmpl_, z_, x_, y_, attempt_);
    request();
  });
}

TileLoader::~TileLoader() = default;

TileCache* TileLoader::cache()
{
  // The lookup may give another cache than last time, so the old one's signals are dropped and the
  // new one's are connected once.
  TileCache* c = cacheOf_ ? cacheOf_() : nullptr;
  if (c != connected_) {
    if (connected_)
      disconnect(connected_, nullptr, this, nullptr);
    connected_ = c;
    if (c) {
      connect(c, &TileCache::loaded, this, &TileLoader::onLoaded);
      connect(c, &TileCache::failed, this, &TileLoader::onFailed);
    }
  }
  return c;
}

void TileLoader::setTile(const QString& tmpl, int z, int x, int y)
{
  if (tmpl == tmpl_ && z == z_ && x == x_ && y == y_)
    return;
  tmpl_ = tmpl;
  z_ = z;
  x_ = x;
  y_ = y;
  // A retry left running would count an attempt against the new tile.
  retry_->stop();
  attempt_ = 0;
  parent_ = QImage();
  if (tmpl.isEmpty() || z < 0) {
    address_.clear();
    parentAddress_.clear();
    image_ = QImage();
    emit changed();
    return;
  }
  address_ = places::tileAddress(tmpl, z, x, y);
  // Tile 42113, 25802 at zoom 16 has the parent 21056, 12901 at zoom 15.
  parentAddress_ = z > 0 ? places::tileAddress(tmpl, z - 1, x / 2, y / 2) : QString();
  // The parent fills in from memory at once; it is fetched only once the tile's own picture
  // failed, so a tile that loads costs one request.
  if (TileCache* c = cache(); c && !parentAddress_.isEmpty())
    parent_ = c->image(parentAddress_);
  // The parent is set before this because a cache hit emits changed() at once.
  request();
  emit changed();
}

QRectF TileLoader::parentQuarter() const
{
  if (parent_.isNull())
    return {};
  const double w = parent_.width() / 2.0;
  const double h = parent_.height() / 2.0;
  // An odd x takes the right half and an odd y the lower one: tile 42113, 25802 with a 256-pixel
  // parent gets the 128-pixel square at (128, 0).
  return {(x_ % 2) * w, (y_ % 2) * h, w, h};
}

bool TileLoader::retryPending() const
{
  return retry_->isActive();
}

void TileLoader::request()
{
  TileCache* c = cache();
  if (!c)
    return;
  const QImage found = c->image(address_);
  if (!found.isNull()) {
    image_ = found;
    emit changed();
    return;
  }
  c->fetch(address_);
}

void TileLoader::onLoaded(const QString& url)
{
  if (url.isEmpty())
    return;
  if (url == address_) {
    image_ = connected_ ? connected_->image(url) : QImage();
    emit changed();
  } else if (url == parentAddress_ && parent_.isNull()) {
    parent_ = connected_ ? connected_->image(url) : QImage();
    emit changed();
  }
}

void TileLoader::onFailed(const QString& url)
{
  // A second failure report while a retry is waiting must not restart its countdown.
  if (url != address_ || retry_->isActive())
    return;
  if (parent_.isNull() && !parentAddress_.isEmpty() && connected_)
    connected_->fetch(parentAddress_);
  // A picture kept from the tile shown before is not this tile's.
  if (!image_.isNull()) {
    image_ = QImage();
    emit changed();
  }
  // No delay for this attempt count means giving up: no further retry is scheduled.
  if (const std::optional<int> delay = places::retryDelayMs(attempt_))
    retry_->start(*delay);
}

} // namespace quorel
