#pragma once

// One chip of the folder bar as one drawn item: the folder's name (bold while it is the chosen
// folder) and its count of unread rooms in a pill, on the accent's faint tint while chosen; the
// tint fades and the width follows the name's weight in 180 ms. It draws what a Rectangle with a
// Row of two Texts and a pill drew, for a bar the chats list makes each time it opens.
//
//   delegate: FolderChip { current: bar.current; onTapped: bar.chosen(folderId) }
//
// `modelData` is the bar's entry (a map of id, name, count and builtIn). A tap chooses the
// folder; a long press (held) and a secondary tap ask to edit it.

#include "ui/qml/colour_fade.h"
#include "ui/qml/shaped_line.h"
#include "ui/qml/tap_press.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class SObject;
class ThemeObject;

class FolderChip : public QQuickPaintedItem
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant modelData READ modelData WRITE setModelData NOTIFY changed REQUIRED)
  /// The chosen folder's id: this chip is highlighted when it is its own.
  Q_PROPERTY(QString current READ current WRITE setCurrent NOTIFY changed)
  Q_PROPERTY(QString folderId READ folderId NOTIFY changed)
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(qint64 count READ count NOTIFY changed)
  Q_PROPERTY(bool builtIn READ builtIn NOTIFY changed)
  Q_PROPERTY(bool highlighted READ highlighted NOTIFY changed)

public:
  explicit FolderChip(QQuickItem* parent = nullptr);

  QVariant modelData() const { return modelData_; }
  void setModelData(const QVariant& v);
  QString current() const { return current_; }
  void setCurrent(const QString& v);
  QString folderId() const { return id_; }
  QString name() const { return name_; }
  qint64 count() const { return count_; }
  bool builtIn() const { return builtIn_; }
  bool highlighted() const { return !id_.isEmpty() && id_ == current_; }

  void paint(QPainter* painter) override;

signals:
  void changed();
  void tapped();
  /// Held past a press and hold.
  void held();
  void secondaryTapped();

protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void timerEvent(QTimerEvent* event) override;

private:
  void attach();
  /// Shapes and measures the chip for what it shows now.
  void relayout();

  QVariant modelData_;
  QString current_;
  QString id_;
  QString name_;
  qint64 count_ = 0;
  bool builtIn_ = false;

  ThemeObject* theme_ = nullptr;
  SObject* language_ = nullptr;
  bool shown_ = false;
  ShapedLine nameLine_;
  ShapedLine countLine_;
  QColor nameColor_;
  QColor pillColor_;
  qreal pillWidth_ = 0;

  /// The chosen chip's tint, fading in 180 ms; its width follows the name's weight as fast.
  ColourFade tint_{180, [this] { update(); }};
  QVariantAnimation widthFade_;

  TapPress press_;
};

} // namespace quorel
