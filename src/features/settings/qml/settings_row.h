#pragma once

// One row of the settings list drawn as one item: the icon on its palette tile (or plain in the
// danger colour), the title, and a chevron or an icon at the end, lit when hovered, pressed or
// selected, with the hairline above it that separates it from the row before. It looks as the
// kit's ListItem does; the list builds a score of rows at once, and this is one drawn item per
// row instead of a dozen objects and four text layouts.
//
//   SettingsRow { title: "Chat settings"; icon: "chat_bubble"; chevron: true
//                 first: index === 0; last: index === count - 1; onTapped: ... }

#include "ui/qml/shaped_line.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class ThemeObject;
class SObject;

class SettingsRowItem : public QQuickPaintedItem
{
  Q_OBJECT
  QML_NAMED_ELEMENT(SettingsRow)
  Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY lookChanged)
  /// A second line under the title in the secondary colour ("" for none: one line).
  Q_PROPERTY(QString subtitle READ subtitle WRITE setSubtitle NOTIFY lookChanged)
  Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY lookChanged)
  Q_PROPERTY(bool chevron READ chevron WRITE setChevron NOTIFY lookChanged)
  /// An icon at the end instead of the chevron ("" for none).
  Q_PROPERTY(QString trailingIcon READ trailingIcon WRITE setTrailingIcon NOTIFY lookChanged)
  /// The title and a plain icon in the danger colour.
  Q_PROPERTY(bool danger READ danger WRITE setDanger NOTIFY lookChanged)
  Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY lookChanged)
  /// The first row of its card (no hairline above, rounded top) and the last (rounded bottom).
  Q_PROPERTY(bool first READ first WRITE setFirst NOTIFY lookChanged)
  Q_PROPERTY(bool last READ last WRITE setLast NOTIFY lookChanged)
  Q_PROPERTY(bool hovered READ hovered NOTIFY pointerChanged)
  Q_PROPERTY(bool pressed READ pressed NOTIFY pointerChanged)

public:
  explicit SettingsRowItem(QQuickItem* parent = nullptr);

  QString title() const { return title_; }
  void setTitle(const QString& v);
  QString subtitle() const { return subtitle_; }
  void setSubtitle(const QString& v);
  QString icon() const { return icon_; }
  void setIcon(const QString& v);
  bool chevron() const { return chevron_; }
  void setChevron(bool v);
  QString trailingIcon() const { return trailingIcon_; }
  void setTrailingIcon(const QString& v);
  bool danger() const { return danger_; }
  void setDanger(bool v);
  bool selected() const { return selected_; }
  void setSelected(bool v);
  bool first() const { return first_; }
  void setFirst(bool v);
  bool last() const { return last_; }
  void setLast(bool v);
  bool hovered() const { return hovered_; }
  bool pressed() const { return pressed_; }

  void paint(QPainter* painter) override;

signals:
  void lookChanged();
  void pointerChanged();
  void tapped();

protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
  void updatePolish() override;
  void hoverEnterEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;

private:
  template <class T> void set(T& member, const T& value);
  void attach();
  /// Shapes and colours again before the next frame (paint() may run on the render thread).
  void relayout();
  void setHovered(bool on);
  void setPressed(bool on);

  QString title_;
  QString subtitle_;
  QString icon_;
  QString trailingIcon_;
  bool chevron_ = false;
  bool danger_ = false;
  bool selected_ = false;
  bool first_ = false;
  bool last_ = false;
  bool hovered_ = false;
  bool pressed_ = false;

  ThemeObject* theme_ = nullptr;
  SObject* language_ = nullptr;
  bool dirty_ = true;
  // What paint() draws, worked out in updatePolish().
  bool rightToLeft_ = false;
  ShapedLine titleLine_;
  ShapedLine subtitleLine_;
  ShapedLine iconLine_;
  ShapedLine endLine_;
  QColor ink_;
  QColor subtitleInk_;
  QColor tileTop_;
  QColor tileBottom_;
  QColor endColour_;
  QColor hover_;
  QColor pressedFill_;
  QColor selectedFill_;
  QColor separator_;
};

} // namespace quorel
