#pragma once

// An avatar without a photo, drawn as one item: the initials of `name` in white with a faint
// outline on the name's gradient, in a circle filling the item, the letters at 0.4 of `size`
// in the window's text style. It draws what AvatarInitials draws (a gradient Rectangle with an
// outlined Text), for lists that show many of them at once: one drawn item per avatar instead
// of four objects and a text layout.
//
//   InitialsDisc { anchors.fill: parent; name: room.title; size: 52 }
//
// paintInitials draws the same picture for items that draw their own avatars.

#include "ui/qml/shaped_line.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QFont;
class QPainter;

namespace quorel {

class ThemeObject;
class SObject;

/// The initials `line` (shaped in their font) on the gradient from `top` to `bottom`, in the
/// circle that fills `box`, with their faint outline when `outlined` (initialsOutlined, avatar.h).
void paintInitials(QPainter* painter, const QRectF& box, const ShapedLine& line, const QColor& top,
                   const QColor& bottom, bool outlined);

class InitialsDisc : public QQuickPaintedItem
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
  /// The avatar's size the letters are measured from (0: the item's width).
  Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)

public:
  explicit InitialsDisc(QQuickItem* parent = nullptr);

  QString name() const { return name_; }
  void setName(const QString& name);
  qreal size() const { return size_; }
  void setSize(qreal size);

  void paint(QPainter* painter) override;

signals:
  void nameChanged();
  void sizeChanged();

protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
  void updatePolish() override;

private:
  void attach();
  /// Shapes the letters again before the next frame (paint() may run on the render thread).
  void relayout();

  QString name_;
  qreal size_ = 0;
  ThemeObject* theme_ = nullptr;
  SObject* language_ = nullptr;
  bool dirty_ = true;
  ShapedLine line_;
  bool outlined_ = true;
  QColor top_;
  QColor bottom_;
};

} // namespace quorel
