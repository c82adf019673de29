#pragma once

// AlbumGrid: the tiles of an album (Album.qml) as one item, made in C++ without bindings. The
// grid and each tile's values follow the album rules (features/chat/attachment_view.h:
// albumLayout, albumTiles) with the account's addresses, the window's language and its preview
// cache. Each tile is a NetPicture (objectName "albumTile") decoded for 325 pixels over the
// placeholder `surface` (black for a video without a preview); right to left (`mirrored`) the
// first tile of a row stands at the right. A video's preview, icons and length, a picture's
// blurred preview until its first frame and the broken-picture icon are made from `decoration`
// only for the tiles that show them, with the tile's values ("tile") and which of them ("kind":
// "video", "preview", "broken") as initial properties.
//
//   AlbumGrid { items: bubble.album; mirrored: LayoutMirroring.enabled
//               surface: Theme.tokens.surfaceMuted; decoration: AlbumTileDecor {} }

#include "base/scope_link.h"
#include "features/chat/attachment_view.h"

#include <QColor>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace quorel {

class NetPicture;

class AlbumGrid : public QQuickItem
{
  Q_OBJECT
  QML_ELEMENT
  /// The album's attachment maps, in message order.
  Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY itemsChanged)
  Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged)
  Q_PROPERTY(QColor surface READ surface WRITE setSurface NOTIFY surfaceChanged)
  Q_PROPERTY(QQmlComponent* decoration READ decoration WRITE setDecoration NOTIFY decorationChanged)

public:
  explicit AlbumGrid(QQuickItem* parent = nullptr);
  ~AlbumGrid() override;

  QVariantList items() const { return items_; }
  void setItems(const QVariantList& items);
  bool mirrored() const { return mirrored_; }
  void setMirrored(bool mirrored);
  QColor surface() const { return surface_; }
  void setSurface(const QColor& colour);
  QQmlComponent* decoration() const { return decoration_; }
  void setDecoration(QQmlComponent* component);

  /// The values of the tile under (x, y) in the grid ({index, x, y, width, height, item, url,
  /// video, preview, durationText}); empty between the tiles and outside them.
  Q_INVOKABLE QVariantMap tileAt(qreal x, qreal y) const;

signals:
  void itemsChanged();
  void mirroredChanged();
  void surfaceChanged();
  void decorationChanged();

protected:
  void componentComplete() override;

private:
  struct Tile
  {
    NetPicture* picture = nullptr;
    QPointer<QQuickItem> decoration;
    QString kind;
  };

  void rebuild();
  void place();
  void paint(std::size_t index);
  void decorate(std::size_t index);

  ScopeLink scope_;
  QVariantList items_;
  bool mirrored_ = false;
  QColor surface_;
  QPointer<QQmlComponent> decoration_;
  chat::AlbumLayout layout_;
  QVariantList values_;
  std::vector<Tile> tiles_;
};

} // namespace quorel
