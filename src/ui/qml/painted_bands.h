#pragma once

// Drawing a painted item taller than a few screens: past a height, the item stops drawing
// itself and is drawn by child items ("bands") of a fixed height instead, made only for the
// parts near the window's visible part and followed as anything above them moves. A picture of
// the whole item would be too large for the scene graph and slow to draw.
//
//   PaintedBands bands_{this, [this](QPainter* p, const QRectF& area) { paintArea(p, area); }};
//   void geometryChange(...) override { ...; bands_.follow(); }  // also on a window change
//   void repaint() { bands_.repaint(); }                         // the item or its bands

#include <QList>
#include <QMetaObject>
#include <QRectF>

#include <functional>
#include <map>

class QPainter;
class QQuickItem;
class QQuickPaintedItem;

namespace quorel {

class PaintedBands
{
public:
  /// Draws the region `area` of the host (item coordinates) at the painter's origin.
  using Paint = std::function<void(QPainter* painter, const QRectF& area)>;

  /// Items taller than this are drawn in bands of kBand.
  static constexpr qreal kBandsFrom = 4096;
  static constexpr qreal kBand = 1024;

  PaintedBands(QQuickPaintedItem* host, Paint paint);
  ~PaintedBands();
  PaintedBands(const PaintedBands&) = delete;
  PaintedBands& operator=(const PaintedBands&) = delete;

  /// Lays the bands out for the host's size and what its window shows (or goes back to
  /// drawing the host whole). Call it when the host's size or window changes.
  void follow();
  /// Forgets the window followed: call it when the host moves to another window (then follow()).
  void leaveWindow();
  /// Draws again whatever shows the host: the host itself, or its bands.
  void repaint();
  /// The bands drawn now, top to bottom, in the host's coordinates (none while drawn whole).
  QList<QRectF> rects() const;
  bool empty() const { return bands_.empty(); }

private:
  void clear();

  QQuickPaintedItem* host_;
  Paint paint_;
  /// Band index → its item (a child of the host).
  std::map<int, QQuickItem*> bands_;
  QMetaObject::Connection frameConnection_;
};

} // namespace quorel
