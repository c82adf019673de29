#pragma once

// Pointer-level items of the kit: pinch zoom of a picture, the guard against pointers whose
// release never arrived, and the reading column's margin scrolling. All watch the window's
// pointer events without taking them from anyone.

#include "kit/gestures.h"

#include <QPointer>
#include <QQuickItem>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class Clock;

/// Two-finger zoom of its content (PinchZoom.qml draws the transform): `scale` between 1 and
/// 4 about `origin`, moved by `pan`; both spring back over 220 ms when the fingers lift.
class PinchZoomArea : public QQuickItem
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qreal zoom READ zoom NOTIFY transformChanged)
  Q_PROPERTY(QPointF pan READ pan NOTIFY transformChanged)
  Q_PROPERTY(QPointF origin READ origin NOTIFY transformChanged)
  Q_PROPERTY(bool zooming READ zooming NOTIFY zoomingChanged)

public:
  explicit PinchZoomArea(QQuickItem* parent = nullptr);
  ~PinchZoomArea() override;

  qreal zoom() const { return model_.scale(); }
  QPointF pan() const { return model_.pan(); }
  QPointF origin() const { return model_.origin(); }
  bool zooming() const { return model_.zooming(); }

signals:
  void transformChanged();
  /// True when a zoom starts, false when the fingers lift.
  void zoomingChanged(bool zooming);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
  PinchZoomModel model_;
  QVariantAnimation spring_;
  QPointer<QQuickWindow> watched_;
};

/// Placed once around the application: cancels pointers quiet for more than 10 seconds when
/// another goes down, and every pointer that is down when the application's state changes.
class PointerGuard : public QQuickItem
{
  Q_OBJECT
  QML_ELEMENT

public:
  explicit PointerGuard(QQuickItem* parent = nullptr);
  ~PointerGuard() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
  qint64 now() const;
  void cancel(const QList<qint64>& ids);

  PointerTable table_;
  QPointer<QQuickWindow> watched_;
  QHash<qint64, QPointer<const QPointingDevice>> devices_;
};

/// Behind a centred reading column: a wheel turn in the margins scrolls the column as if it
/// happened at the nearest point inside it.
class MarginWheelRelay : public QQuickItem
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qreal columnWidth READ columnWidth WRITE setColumnWidth NOTIFY columnWidthChanged)

public:
  explicit MarginWheelRelay(QQuickItem* parent = nullptr);
  qreal columnWidth() const { return columnWidth_; }
  void setColumnWidth(qreal width);

signals:
  void columnWidthChanged();

protected:
  void wheelEvent(QWheelEvent* event) override;

private:
  qreal columnWidth_ = 640;
  bool relaying_ = false;
};

} // namespace quorel
