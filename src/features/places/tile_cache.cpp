/*
 * Fetches tile pictures by address and hands them out decoded from memory. An address is pending
 * until its request ends, then a signal tells the listeners, who read the picture back with
 * image().
 */
#include "features/places/tile_cache.h"

#include "net/api_client.h"
#include "net/api_error.h"
#include "net/http_client.h"

namespace quorel {

TileCache::TileCache(HttpClient& http, int maxKilobytes, QObject* parent)
    : QObject(parent)
    , http_(&http)
    , cache_(maxKilobytes)
{}

TileCache::~TileCache() = default;

QImage TileCache::image(const QString& url) const
{
  const QImage* found = cache_.object(url);
  return found ? *found : QImage();
}

void TileCache::fetch(const QString& url)
{
  if (url.isEmpty() || cache_.contains(url) || pending_.contains(url) || !http_)
    return;
  // Marked before run() is called, because the coroutine starts at once and clears the mark
  // itself.
  pending_.insert(url);
  ++fetches_;
  run(url);
}

QCoro::Task<> TileCache::run(QString url)
{
  // The cache may be destroyed while the request is out, so this is checked after the wait before
  // a member is touched.
  QPointer<TileCache> self(this);
  QImage picture;
  try {
    HttpRequest request;
    request.path = url;
    request.owner = this;
    const HttpResponse response = co_await http_->send(std::move(request));
    picture = QImage::fromData(response.body);
  } catch (const ApiError&) {
  } catch (const std::exception&) {
  }
  if (!self)
    co_return;
  // Cleared before the signals, so a listener may fetch the same address again from its slot.
  pending_.remove(url);
  if (picture.isNull()) {
    emit failed(url);
    co_return;
  }
  // A 256 by 256 picture at 4 bytes a pixel costs 256, so the default budget holds 192 of them.
  // The minimum of 1 keeps tiny pictures from counting as free.
  const qsizetype kilobytes = std::max<qsizetype>(1, picture.sizeInBytes() / 1024);
  cache_.insert(url, new QImage(std::move(picture)), kilobytes);
  emit loaded(url);
}

const Provider<TileCache> tileCacheProvider{
    [](Scope& scope) { return std::make_unique<TileCache>(scope.read(apiClientProvider)); },
    "tileCache"};

} // namespace quorel
