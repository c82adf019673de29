#pragma once

// The round picture of a chats-list row without a photo, as one drawn item: the initials of the
// name in white with a faint outline, on the name's gradient (ui/avatar.h), as the kit's Avatar
// draws them with a rectangle and a text. Rows are made as the list scrolls; each then makes
// one item for its picture instead of several.
//
//   RoomInitials { width: 52; height: 52; name: tile.name }
//
// The font is the window's (its theme), at 0.4 of the width.

#include <QColor>
#include <QGlyphRun>
#include <QList>
#include <QQuickPaintedItem>
#include <QRect>
#include <QtQml/qqmlregistration.h>
#include <array>

namespace quorel {

class ThemeObject;
class SObject;

class RoomInitials : public QQuickPaintedItem
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
  /// What is drawn over the gradient (for tests): the initials, "?" for a blank name.
  Q_PROPERTY(QString initials READ initials NOTIFY nameChanged)
  /// The gradient's top and bottom colours (for tests).
  Q_PROPERTY(QColor topColor READ topColor NOTIFY nameChanged)
  Q_PROPERTY(QColor bottomColor READ bottomColor NOTIFY nameChanged)

public:
  explicit RoomInitials(QQuickItem* parent = nullptr);

  QString name() const { return name_; }
  void setName(const QString& name);
  QString initials() const { return initials_; }
  QColor topColor() const { return colors_[0]; }
  QColor bottomColor() const { return colors_[1]; }

  void paint(QPainter* painter) override;

signals:
  void nameChanged();

protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void updatePolish() override;

private:
  void attach();
  void relayout();

  QString name_;
  QString initials_ = QStringLiteral("?");
  std::array<QColor, 2> colors_;
  ThemeObject* theme_ = nullptr;
  SObject* language_ = nullptr;
  bool dirty_ = true;
  /// The initials' glyphs, placed in the item at `origin_`, and their pixels.
  QList<QGlyphRun> glyphs_;
  QPointF origin_;
  QRect ink_;
  /// Drawn by Qt Quick's software renderer (see updatePolish).
  bool software_ = false;
};

} // namespace quorel
