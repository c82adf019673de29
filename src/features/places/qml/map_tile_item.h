#pragma once

// MapTile: one 256-pixel map tile on screen (module Quorel.Features.Places). It loads itself
// through the window's tile cache and retries on the window's clock (TileLoader); until its
// own picture arrives the quarter of its parent that covers it fills it.
//
//   MapTile { source: tmpl; zoom: 16; tileX: 42113; tileY: 25802; width: 256; height: 256 }

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class TileLoader;

class MapTileItem : public QQuickPaintedItem
{
  Q_OBJECT
  QML_NAMED_ELEMENT(MapTile)
  /// The tile address template (Places.mapTileUrl()); empty draws nothing.
  Q_PROPERTY(QString source READ source WRITE setSource NOTIFY tileChanged)
  Q_PROPERTY(int zoom READ zoom WRITE setZoom NOTIFY tileChanged)
  Q_PROPERTY(int tileX READ tileX WRITE setTileX NOTIFY tileChanged)
  Q_PROPERTY(int tileY READ tileY WRITE setTileY NOTIFY tileChanged)
  /// Retries made for the present tile; its own picture's address.
  Q_PROPERTY(int attempt READ attempt NOTIFY pictureChanged)
  Q_PROPERTY(QString address READ address NOTIFY pictureChanged)
  /// Whether its own picture is shown.
  Q_PROPERTY(bool loaded READ loaded NOTIFY pictureChanged)

public:
  explicit MapTileItem(QQuickItem* parent = nullptr);
  ~MapTileItem() override;

  const QString& source() const { return source_; }
  void setSource(const QString& source);
  int zoom() const { return z_; }
  void setZoom(int z);
  int tileX() const { return x_; }
  void setTileX(int x);
  int tileY() const { return y_; }
  void setTileY(int y);
  int attempt() const;
  QString address() const;
  bool loaded() const;

  void paint(QPainter* painter) override;

signals:
  void tileChanged();
  void pictureChanged();

protected:
  void componentComplete() override;
  void updatePolish() override;

private:
  void apply();

  std::unique_ptr<TileLoader> loader_;
  QString source_;
  int z_ = 0;
  int x_ = 0;
  int y_ = 0;
};

} // namespace quorel
