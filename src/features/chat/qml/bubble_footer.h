#pragma once

// The marks and time at the foot of a framed message, drawn as one small picture: star, pin,
// "edited", the time and, on the user's own messages, the delivery mark, left to right (right
// to left in a right-to-left interface). It is as large as the line they make; the marks are
// centred on the line of the texts, and the time's line height adds room below.
//
//   BubbleFooter { createdAt: model.createdAt; deliveryState: model.state; starred: model.starred
//                  pinned: !!model.pinnedAt; edited: !!model.editedAt
//                  deleted: model.deleted
//                  mine: model.mine; read: model.read; local: model.seq < 0 }
//
// The font, colours, language and calendar are the window's (its theme, S and Calendar).

#include "ui/qml/shaped_line.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class ThemeObject;
class SObject;
class CalendarState;

class BubbleFooter : public QQuickPaintedItem
{
  Q_OBJECT
  QML_ELEMENT
  /// The message's time (a date, or nothing for no time shown).
  Q_PROPERTY(QVariant createdAt READ createdAt WRITE setCreatedAt NOTIFY inputChanged)
  /// The message's delivery state (0 sent, 1 sending, 2 failed).
  Q_PROPERTY(int deliveryState MEMBER state_ WRITE setDeliveryState NOTIFY inputChanged)
  Q_PROPERTY(bool starred MEMBER starred_ WRITE setStarred NOTIFY inputChanged)
  Q_PROPERTY(bool pinned MEMBER pinned_ WRITE setPinned NOTIFY inputChanged)
  /// Edited after it was sent: "edited" shows, unless the message is deleted.
  Q_PROPERTY(bool edited MEMBER edited_ WRITE setEdited NOTIFY inputChanged)
  Q_PROPERTY(bool deleted MEMBER deleted_ WRITE setDeleted NOTIFY inputChanged)
  /// Drawn as the user's own message: the delivery mark follows the time.
  Q_PROPERTY(bool mine MEMBER mine_ WRITE setMine NOTIFY inputChanged)
  Q_PROPERTY(bool read MEMBER read_ WRITE setRead NOTIFY inputChanged)
  /// Not stored by the server yet.
  Q_PROPERTY(bool local MEMBER local_ WRITE setLocal NOTIFY inputChanged)
  /// The time as shown.
  Q_PROPERTY(QString timeText READ timeText NOTIFY laidOut)
  /// The delivery mark's icon: "done", "done_all", "schedule", "error", or "" for none.
  Q_PROPERTY(QString markIcon READ markIcon NOTIFY laidOut)

public:
  explicit BubbleFooter(QQuickItem* parent = nullptr);

  QVariant createdAt() const { return createdAt_; }
  void setCreatedAt(const QVariant& at);
  void setDeliveryState(int state) { set(state_, state); }
  void setStarred(bool on) { set(starred_, on); }
  void setPinned(bool on) { set(pinned_, on); }
  void setEdited(bool on) { set(edited_, on); }
  void setDeleted(bool on) { set(deleted_, on); }
  void setMine(bool on) { set(mine_, on); }
  void setRead(bool on) { set(read_, on); }
  void setLocal(bool on) { set(local_, on); }

  QString timeText() const { return time_; }
  QString markIcon() const { return markIcon_; }

  /// The parts drawn, left to right on screen: "star", "pin", "edited", "time", "mark".
  Q_INVOKABLE QStringList parts() const;
  /// Where part `name` is drawn (item coordinates); an empty rectangle when it is not.
  Q_INVOKABLE QRectF partRect(const QString& name) const;

  void paint(QPainter* painter) override;

signals:
  void inputChanged();
  void laidOut();

protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
  /// One glyph or text of the line.
  struct Part
  {
    QString name;
    QString text;
    QRectF rect;
    QFont font;
    QColor color;
    bool icon = false;
    /// A text's line as shaped (none for an icon).
    ShapedLine line;
  };

  template <class T> void set(T& field, const T& value)
  {
    if (field == value)
      return;
    field = value;
    relayout();
    emit inputChanged();
  }
  void attach();
  void relayout();

  QVariant createdAt_;
  int state_ = 0;
  bool starred_ = false;
  bool pinned_ = false;
  bool edited_ = false;
  bool deleted_ = false;
  bool mine_ = false;
  bool read_ = false;
  bool local_ = false;

  ThemeObject* theme_ = nullptr;
  SObject* language_ = nullptr;
  CalendarState* calendar_ = nullptr;
  QString time_;
  QString markIcon_;
  QList<Part> parts_;
};

} // namespace quorel
