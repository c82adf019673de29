#pragma once

// Dragging a page to the right to close it: the gesture and its animations.
//
// `WholePage` (SwipeBack.qml): a rightward drag anywhere on the page; the page slides in when
// shown. `Edge` (the transition of pushed pages): a drag that starts at the left edge. Only a
// rightward drag past the slop takes the pointer from the page's content, so taps, lists and
// leftward swipes inside keep working. `offset` runs from 0 (at rest) to 1 (gone to the
// right); `closed` fires once when a close has finished.

#include "kit/gestures.h"

#include <QQuickItem>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class SwipeBackArea : public QQuickItem
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Policy policy READ policy WRITE setPolicy NOTIFY policyChanged)
  /// Whether a drag may start; the content stays usable either way.
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
  Q_PROPERTY(qreal offset READ offset NOTIFY offsetChanged)
  Q_PROPERTY(bool dragging READ dragging NOTIFY stateChanged)
  Q_PROPERTY(bool closing READ closing NOTIFY stateChanged)
  /// Dragging or animating: the view follows `offset`.
  Q_PROPERTY(bool engaged READ engaged NOTIFY stateChanged)

public:
  enum Policy
  {
    WholePage,
    Edge
  };
  Q_ENUM(Policy)

  explicit SwipeBackArea(QQuickItem* parent = nullptr);

  Policy policy() const { return policy_; }
  bool active() const { return active_; }
  void setActive(bool active);
  void setPolicy(Policy policy);
  qreal offset() const { return model_.offset(); }
  bool dragging() const { return model_.dragging(); }
  bool closing() const { return model_.closing(); }
  bool engaged() const
  {
    return model_.dragging() || animation_.state() == QAbstractAnimation::Running;
  }

  /// Closes with the animation; does nothing once closing. Returns true.
  Q_INVOKABLE bool close();

signals:
  void policyChanged();
  void activeChanged();
  void offsetChanged();
  void stateChanged();
  void closed();

protected:
  void componentComplete() override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void touchEvent(QTouchEvent* event) override;
  void touchUngrabEvent() override;

private:
  /// Returns true when the event is taken from the page's content.
  bool handle(QPointerEvent* event, bool fromChild);
  void animateTo(qreal target, int ms, QEasingCurve::Type curve);
  void finishDrag(qreal velocity);
  void cancelDrag();

  Policy policy_ = WholePage;
  bool active_ = true;
  SwipeBackModel model_;
  VelocityTracker velocity_;
  QVariantAnimation animation_;
  bool tracking_ = false;
  bool grabbed_ = false;
  int pointId_ = -1;
  QPointF pressScene_;
  qreal lastX_ = 0;
  bool closeWhenDone_ = false;
};

} // namespace quorel
