#pragma once

// A rectangle of one colour, made from C++ (the wash behind a row, a hairline): an item and a
// scene graph rectangle, none of a Rectangle's border, radius or gradient machinery.
//
//   auto* line = new FlatRect(row);
//   line->setColor(separator);

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRectangleNode>

namespace quorel {

class FlatRect : public QQuickItem
{
public:
  explicit FlatRect(QQuickItem* parent = nullptr)
      : QQuickItem(parent)
  {
    setFlag(ItemHasContents);
  }

  QColor color() const { return color_; }
  void setColor(const QColor& color)
  {
    if (color_ == color)
      return;
    color_ = color;
    update();
  }

protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override
  {
    auto* node = static_cast<QSGRectangleNode*>(old);
    if (!node)
      node = window()->createRectangleNode();
    node->setRect(boundingRect());
    node->setColor(color_);
    return node;
  }
  void geometryChange(const QRectF& now, const QRectF& before) override
  {
    QQuickItem::geometryChange(now, before);
    update();
  }

private:
  QColor color_ = Qt::transparent;
};

} // namespace quorel
