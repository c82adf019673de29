#pragma once

// The frame of a message bubble: a box with its own radius at each corner, filled with a
// diagonal gradient from the top-left corner to the bottom-right one (one colour fills it
// plainly), over a soft shadow. Drawn as one piece of geometry, with no shader to build per
// bubble, and antialiased at its edge.
//
//   BubbleFrame { anchors.fill: box; colorFrom: top; colorTo: bottom
//                 radiusTopLeft: 5; shadowColor: "#10000000"; shadowOffsetY: 1; shadowBlur: 3 }

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace quorel {

class BubbleFrame : public QQuickItem
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor colorFrom READ colorFrom WRITE setColorFrom NOTIFY changed)
  Q_PROPERTY(QColor colorTo READ colorTo WRITE setColorTo NOTIFY changed)
  Q_PROPERTY(qreal radiusTopLeft MEMBER radii0_ WRITE setRadiusTopLeft NOTIFY changed)
  Q_PROPERTY(qreal radiusTopRight MEMBER radii1_ WRITE setRadiusTopRight NOTIFY changed)
  Q_PROPERTY(qreal radiusBottomRight MEMBER radii2_ WRITE setRadiusBottomRight NOTIFY changed)
  Q_PROPERTY(qreal radiusBottomLeft MEMBER radii3_ WRITE setRadiusBottomLeft NOTIFY changed)
  Q_PROPERTY(QColor shadowColor MEMBER shadowColor_ WRITE setShadowColor NOTIFY changed)
  Q_PROPERTY(qreal shadowOffsetY MEMBER shadowOffsetY_ WRITE setShadowOffsetY NOTIFY changed)
  Q_PROPERTY(qreal shadowBlur MEMBER shadowBlur_ WRITE setShadowBlur NOTIFY changed)

public:
  explicit BubbleFrame(QQuickItem* parent = nullptr);

  QColor colorFrom() const { return from_; }
  void setColorFrom(const QColor& c);
  /// Invalid (the default): the box is filled plainly with colorFrom.
  QColor colorTo() const { return to_; }
  void setColorTo(const QColor& c);
  void setRadiusTopLeft(qreal r) { set(radii0_, r); }
  void setRadiusTopRight(qreal r) { set(radii1_, r); }
  void setRadiusBottomRight(qreal r) { set(radii2_, r); }
  void setRadiusBottomLeft(qreal r) { set(radii3_, r); }
  void setShadowColor(const QColor& c);
  void setShadowOffsetY(qreal y) { set(shadowOffsetY_, y); }
  void setShadowBlur(qreal b) { set(shadowBlur_, b); }

  /// The outline of a `w` x `h` box with the corner radii top-left, top-right, bottom-right and
  /// bottom-left (each kept within half the shorter side), clockwise from the top-left corner's
  /// end, `grow` pixels outside it (inside when negative). Its points keep their order and count
  /// for every `grow`, so outlines of one box can be stitched into bands.
  static QList<QPointF> outline(qreal w, qreal h, const std::array<qreal, 4>& radii, qreal grow);

signals:
  void changed();

protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void geometryChange(const QRectF& now, const QRectF& before) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
  void set(qreal& field, qreal value);

  QColor from_ = Qt::transparent;
  QColor to_;
  qreal radii0_ = 0, radii1_ = 0, radii2_ = 0, radii3_ = 0;
  QColor shadowColor_ = Qt::transparent;
  qreal shadowOffsetY_ = 0;
  qreal shadowBlur_ = 0;
};

} // namespace quorel
