#pragma once

// One map tile as a view shows it: its own picture and, while that is missing, the quarter of
// its parent (one zoom out) that covers it: at once when the parent is in memory, else fetched
// once the tile's own picture failed. A tile whose picture fails to load tries again
// after 1, 2, 4, 8 and 15 seconds on the window's clock, asking "?try=1" to "?try=5"; then it
// gives up and the parent shows through. Another z, x or y cancels a pending retry and starts
// counting from 0 again; the previous picture stays until the new one arrives.
//
//   TileLoader tile(clock, [&] { return &scope.read(tileCacheProvider); });
//   tile.setTile(tmpl, 16, 42113, 25802);
//   connect(&tile, &TileLoader::changed, view, &View::update);

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

namespace quorel {

class Clock;
class ClockTimer;
class TileCache;

class TileLoader : public QObject
{
  Q_OBJECT
public:
  TileLoader(Clock& clock, std::function<TileCache*()> cache, QObject* parent = nullptr);
  ~TileLoader() override;

  /// Shows tile (z, x, y) of `tmpl`; an empty template shows nothing. The same tile again
  /// changes nothing.
  void setTile(const QString& tmpl, int z, int x, int y);

  /// The tile's own picture, or a null image.
  const QImage& image() const { return image_; }
  /// The parent's picture, or a null image (always null at zoom 0).
  const QImage& parentImage() const { return parent_; }
  /// The square of the parent's picture that covers this tile (its own coordinates).
  QRectF parentQuarter() const;
  /// Retries made for the present tile (0 to 5).
  int attempt() const { return attempt_; }
  /// The address the tile's own picture is loading or loaded from.
  const QString& address() const { return address_; }
  bool retryPending() const;

signals:
  void changed();

private:
  void request();
  void onLoaded(const QString& url);
  void onFailed(const QString& url);
  TileCache* cache();

  std::function<TileCache*()> cacheOf_;
  QPointer<TileCache> connected_;
  std::unique_ptr<ClockTimer> retry_;
  QString tmpl_;
  int z_ = -1;
  int x_ = 0;
  int y_ = 0;
  int attempt_ = 0;
  QString address_;
  QString parentAddress_;
  QImage image_;
  QImage parent_;
};

} // namespace quorel
