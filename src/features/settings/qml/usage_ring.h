#pragma once

// The storage page's quota ring: a track all round and, over it from the top clockwise, an arc
// of `fraction` of the circle, with rounded ends, `stroke` pixels wide, inside the item's
// square.
//
//   UsageRing { width: 168; height: 168; fraction: 0.42; color: Theme.tokens.accent
//               trackColor: Qt.alpha(Theme.tokens.separator, 0.4) }

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class UsageRing : public QQuickPaintedItem
{
  Q_OBJECT
  QML_ELEMENT
  /// The arc's share of the circle, 0..1 (values outside are clamped).
  Q_PROPERTY(qreal fraction READ fraction WRITE setFraction NOTIFY styleChanged)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY styleChanged)
  Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY styleChanged)
  Q_PROPERTY(qreal stroke READ stroke WRITE setStroke NOTIFY styleChanged)

public:
  explicit UsageRing(QQuickItem* parent = nullptr);

  qreal fraction() const { return fraction_; }
  void setFraction(qreal fraction);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  QColor trackColor() const { return track_; }
  void setTrackColor(const QColor& color);
  qreal stroke() const { return stroke_; }
  void setStroke(qreal stroke);

  void paint(QPainter* painter) override;

signals:
  void styleChanged();

private:
  qreal fraction_ = 0;
  QColor color_;
  QColor track_;
  qreal stroke_ = 12;
};

} // namespace quorel
