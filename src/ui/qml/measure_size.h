#pragma once

// MeasureSize: lays out exactly like its one child and reports its size after the frame in
// which it changed (once for a size that stays, again as soon as either side changes).
//
//   MeasureSize {
//       onMeasured: size => composerHeight = size.height
//       GlassBar { ... }
//   }
//
// The wrapper takes the child's implicit size as its own and gives the child its own size,
// so constraints set on the wrapper (anchors, a width) reach the child unchanged.

#include <QPointer>
#include <QQuickItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

class MeasureSize : public QQuickItem
{
  Q_OBJECT
  QML_ELEMENT

public:
  explicit MeasureSize(QQuickItem* parent = nullptr);

  /// The last size reported (or about to be reported after the next frame).
  std::optional<QSizeF> lastSize() const { return last_; }

signals:
  void measured(QSizeF size);

protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void componentComplete() override;

private:
  void adoptChild(QQuickItem* child);
  void followChild();
  void check();
  void frameDrawn();

  QPointer<QQuickItem> child_;
  std::optional<QSizeF> last_;
  bool pending_ = false;
  QMetaObject::Connection frameConnection_;
};

} // namespace quorel
