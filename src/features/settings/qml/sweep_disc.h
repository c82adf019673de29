#pragma once

// The default accent's swatch: a disc painted with a sweep of the product's three colours
// (#156FF5, #8313A7, #19AD7C and back to the first), under every renderer.
//
//   SweepDisc { width: 40; height: 40 }

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class SweepDisc : public QQuickPaintedItem
{
  Q_OBJECT
  QML_ELEMENT

public:
  explicit SweepDisc(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;
};

} // namespace quorel
