/*
 * Turns a list of attachment maps into picture child items that share one index across tiles_ and
 * values_. rebuild() is the one place where layout_, values_ and tiles_ are filled, in that order;
 * place(), paint() and decorate() then read them by index. The setters store, signal and redo just
 * the step their value affects. Before component completion there are no tiles, so those steps
 * have nothing to do.
 */
#include "features/chat/qml/album_grid.h"

#include "base/qml_scope.h"
#include "features/chat/qml/attachments_object.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "media/preview_bytes.h"
#include "ui/qml/net_picture.h"

#include <QQmlContext>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// Album tiles are decoded as a single picture is.
constexpr qreal kDecodeFor = 325;

} // namespace

AlbumGrid::AlbumGrid(QQuickItem* parent)
    : QQuickItem(parent)
{}

AlbumGrid::~AlbumGrid()
{
  // The tiles go first: none of them tells this grid anything while it is being torn down.
  for (Tile& tile : tiles_) {
    tile.picture->disconnect(this);
    delete tile.picture;
  }
}

void AlbumGrid::setItems(const QVariantList& items)
{
  // An equal list is dropped here because rebuild() deletes and reloads every picture, even when
  // one attachment differs.
  if (items_ == items)
    return;
  items_ = items;
  emit itemsChanged();
  rebuild();
}

void AlbumGrid::setMirrored(bool mirrored)
{
  if (mirrored_ == mirrored)
    return;
  mirrored_ = mirrored;
  emit mirroredChanged();
  place();
}

void AlbumGrid::setSurface(const QColor& colour)
{
  if (surface_ == colour)
    return;
  surface_ = colour;
  emit surfaceChanged();
  for (std::size_t i = 0; i < tiles_.size(); ++i)
    paint(i);
}

void AlbumGrid::setDecoration(QQmlComponent* component)
{
  if (decoration_ == component)
    return;
  decoration_ = component;
  emit decorationChanged();
  for (Tile& tile : tiles_) {
    // The QPointer in the tile turns null with this delete, so decorate() below does not touch the
    // old item.
    delete tile.decoration.data();
    tile.kind.clear();
  }
  for (std::size_t i = 0; i < tiles_.size(); ++i)
    decorate(i);
}

void AlbumGrid::componentComplete()
{
  QQuickItem::componentComplete();
  // The scope is attached before rebuild(), which takes language, addresses and preview cache from
  // it; without one the tiles get English texts and no address function.
  if (Scope* scope = maybeScopeOf(qmlEngine(this))) {
    scope_.attach(*scope);
    // A video's length is written in the window's language.
    connect(&scope->read(languageProvider), &Language::changed, this, &AlbumGrid::rebuild);
  }
  rebuild();
}

void AlbumGrid::rebuild()
{
  if (!isComponentComplete())
    return;
  for (Tile& tile : tiles_) {
    // Disconnected first, so that a signal sent during deletion cannot reach decorate() while
    // tiles_ still holds the dying pointer. The decoration is the picture's QObject child and goes
    // with it.
    tile.picture->disconnect(this);
    delete tile.picture;
  }
  tiles_.clear();

  Scope* scope = scope_.get();
  static const SEn english;
  const S& s = scope ? scope->read(languageProvider).s() : static_cast<const S&>(english);
  layout_ = chat::albumLayout(items_);
  values_ = chat::albumTiles(layout_, items_, scope ? attachmentAddresses(*scope) : nullptr, s,
                             scope ? &scope->read(previewCacheProvider) : nullptr);

  QQmlContext* context = qmlContext(this);
  tiles_.reserve(std::size_t(values_.size()));
  for (qsizetype i = 0; i < values_.size(); ++i) {
    const QVariantMap value = values_.at(i).toMap();
    auto* picture = new NetPicture(this);
    // An object made with new has no QML context; with this one, qmlEngine() works on the picture.
    if (context)
      QQmlEngine::setContextForObject(picture, context);
    // Properties are set between classBegin() and componentComplete(), as the QML engine does for
    // declared items. The cast is needed because QQuickItem keeps both protected.
    static_cast<QQmlParserStatus*>(picture)->classBegin();
    picture->setObjectName(u"albumTile"_s);
    picture->setDecodeFor(kDecodeFor);
    if (!value.value(u"video"_s).toBool())
      picture->setUrl(value.value(u"url"_s).toString());
    tiles_.push_back({picture, {}, {}});
    const std::size_t index = tiles_.size() - 1;
    paint(index);
    static_cast<QQmlParserStatus*>(picture)->componentComplete();
    // The index stays valid because tiles_ changes only in a rebuild, which cuts these connections
    // first. Changes during completion are picked up by the last loop.
    connect(picture, &NetPicture::readyChanged, this, [this, index] { decorate(index); });
    connect(picture, &NetPicture::failedChanged, this, [this, index] { decorate(index); });
  }
  place();
  setImplicitSize(layout_.width, layout_.height);
  for (std::size_t i = 0; i < tiles_.size(); ++i)
    decorate(i);
}

void AlbumGrid::place()
{
  for (std::size_t i = 0; i < tiles_.size() && i < std::size_t(layout_.tiles.size()); ++i) {
    const chat::AlbumTile& t = layout_.tiles.at(qsizetype(i));
    NetPicture* picture = tiles_[i].picture;
    // layout_ stays left to right and is flipped only here: in a layout 300 wide, a tile at x 0
    // and 100 wide lands at 300 - 0 - 100 = 200.
    picture->setPosition(QPointF(mirrored_ ? layout_.width - t.x - t.width : t.x, t.y));
    picture->setSize(QSizeF(t.width, t.height));
  }
}

void AlbumGrid::paint(std::size_t index)
{
  const QVariantMap value = values_.at(qsizetype(index)).toMap();
  const bool darkVideo =
      value.value(u"video"_s).toBool() && value.value(u"preview"_s).toString().isEmpty();
  tiles_[index].picture->setPlaceholder(darkVideo ? QColor(Qt::black) : surface_);
}

void AlbumGrid::decorate(std::size_t index)
{
  if (index >= tiles_.size())
    return;
  Tile& tile = tiles_[index];
  const QVariantMap value = values_.at(qsizetype(index)).toMap();
  QString kind;
  // The order decides: a video is never "broken", and a failed picture is "broken" even if it has
  // a preview. A loaded picture gets an empty kind, which removes its preview.
  if (value.value(u"video"_s).toBool())
    kind = u"video"_s;
  else if (tile.picture->failed() || value.value(u"url"_s).toString().isEmpty())
    kind = u"broken"_s;
  else if (!tile.picture->ready() && !value.value(u"preview"_s).toString().isEmpty())
    kind = u"preview"_s;
  // Repeated signals end here, but a decoration that was deleted elsewhere is made again.
  if (kind == tile.kind && (kind.isEmpty() || tile.decoration))
    return;
  if (QQuickItem* old = tile.decoration.data()) {
    old->setParentItem(nullptr);
    old->deleteLater();
  }
  tile.kind = kind;
  if (kind.isEmpty() || !decoration_)
    return;
  QQmlContext* context = decoration_->creationContext();
  if (!context)
    context = qmlContext(this);
  // Creation is split so that "tile" and "kind" are set before the component's bindings are first
  // evaluated.
  QObject* made = decoration_->beginCreate(context);
  auto* item = qobject_cast<QQuickItem*>(made);
  if (item) {
    decoration_->setInitialProperties(item, {{u"tile"_s, value}, {u"kind"_s, kind}});
    // Owned by its tile, drawn over its picture.
    item->setParent(tile.picture);
    item->setParentItem(tile.picture);
  }
  // Runs for a root that is no QQuickItem too, since a begun creation has to be completed before
  // the object is deleted.
  decoration_->completeCreate();
  if (!item) {
    delete made;
    return;
  }
  tile.decoration = item;
}

QVariantMap AlbumGrid::tileAt(qreal x, qreal y) const
{
  const int index = chat::albumTileAt(layout_, QPointF(x, y), mirrored_);
  return index >= 0 && index < values_.size() ? values_.at(index).toMap() : QVariantMap();
}

} // namespace quorel
