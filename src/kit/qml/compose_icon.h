#pragma once

// The "new room" pictogram: a page outline open at its top-right corner and a pencil over it,
// stroked in `color` (the theme's text colour unless set) on a 24-unit grid scaled to the item.
// Drawn with a painter, it shows on the first frame that shows it.
//
//   ComposeIcon { width: 24; height: 24 }

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class SObject;
class ThemeObject;

class ComposeIcon : public QQuickPaintedItem
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
  explicit ComposeIcon(QQuickItem* parent = nullptr);

  QColor color() const;
  void setColor(const QColor& color);

  void paint(QPainter* painter) override;

signals:
  void colorChanged();

protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
  void attach();

  QColor color_;
  bool colorSet_ = false;
  ThemeObject* theme_ = nullptr;
  SObject* language_ = nullptr;
};

} // namespace quorel
