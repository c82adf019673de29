/*
 * Paints one map tile by handing its template and coordinates to a TileLoader and drawing whatever
 * picture that holds. The setters store a value and ask for a polish, which passes all four values
 * on together. The loader's change signal then leads to a repaint and tells QML that the picture
 * properties may differ. Until the component is complete there is no loader, and the item paints
 * nothing.
 */
#include "features/places/qml/map_tile_item.h"

#include "base/clock.h"
#include "base/qml_scope.h"
#include "features/places/tile_cache.h"
#include "features/places/tile_loader.h"

#include <QPainter>
#include <QQmlEngine>

namespace quorel {

MapTileItem::MapTileItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setAntialiasing(false);
}

MapTileItem::~MapTileItem() = default;

void MapTileItem::componentComplete()
{
  QQuickPaintedItem::componentComplete();
  // Without a scope the item stays without a loader, which the methods below allow for.
  Scope* scope = maybeScopeOf(qmlEngine(this));
  if (!scope)
    return;
  loader_ = std::make_unique<TileLoader>(scope->read(clockProvider), [scope]() -> TileCache* {
    return &scope->read(tileCacheProvider);
  });
  connect(loader_.get(), &TileLoader::changed, this, [this] {
    update();
    emit pictureChanged();
  });
  // Values bound before completion were only stored, so they are handed over now.
  apply();
}

void MapTileItem::updatePolish()
{
  // Once per frame, so that a tile given new z, x and y together loads only the last one.
  apply();
}

void MapTileItem::apply()
{
  if (loader_)
    loader_->setTile(source_, z_, x_, y_);
}

void MapTileItem::setSource(const QString& source)
{
  if (source == source_)
    return;
  source_ = source;
  polish();
  emit tileChanged();
}

void MapTileItem::setZoom(int z)
{
  if (z == z_)
    return;
  z_ = z;
  polish();
  emit tileChanged();
}

void MapTileItem::setTileX(int x)
{
  if (x == x_)
    return;
  x_ = x;
  polish();
  emit tileChanged();
}

void MapTileItem::setTileY(int y)
{
  if (y == y_)
    return;
  y_ = y;
  polish();
  emit tileChanged();
}

int MapTileItem::attempt() const
{
  return loader_ ? loader_->attempt() : 0;
}

QString MapTileItem::address() const
{
  return loader_ ? loader_->address() : QString();
}

bool MapTileItem::loaded() const
{
  return loader_ && !loader_->image().isNull();
}

void MapTileItem::paint(QPainter* painter)
{
  if (!loader_)
    return;
  const QRectF box(0, 0, width(), height());
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  if (!loader_->image().isNull()) {
    painter->drawImage(box, loader_->image());
    return;
  }
  // The source rectangle stretches one quarter over the whole box: 128 pixels of a 256-pixel
  // parent fill a 256-pixel tile.
  if (!loader_->parentImage().isNull())
    painter->drawImage(box, loader_->parentImage(), loader_->parentQuarter());
}

} // namespace quorel
