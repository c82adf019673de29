#pragma once

// One message of a room as one row of the message list: a system message as a centred line,
// any other as a bubble (or, in the compact style, a flat row), with the gestures around it.
// The row always runs left to right (own messages at the right end); the corners and the
// column follow the reading direction. It holds no rules: the row's bubble (the model's bubble
// role) says what to draw, and the flags say which actions exist.
//
//   MessageBubble { width: list.width; bubble: model.bubble; message: model; mine: model.mine
//                   replies: true; onReply: chat.replyTo(model.seq) }
//
// The row is one C++ item. The common bubble (BubbleData.hosted) is a PlainBubble it makes
// itself; every other bubble, the compact style's flat row and a system message's line are
// views of their own (FramedBubble.qml, CompactBubble.qml, SystemBubble.qml) made only for the
// rows that show them, as are the check boxes while selecting, the wash of a selected or
// highlighted row and the reply badge while the row is dragged. The gestures are the row's
// own: a double click on wide windows (the quick reaction) and on narrow ones the leftward
// drag that answers the message (the row follows it and eases back), both seen whichever part
// of the row takes the pointer; taps, a long press and a right click of presses no part takes.

#include "features/chat/bubble_data.h"
#include "features/chat/bubble_parts.h"

#include <QBasicTimer>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QVariantAnimation;

namespace quorel {

class PlainBubble;
class FlatRect;
class SObject;
class ThemeObject;

class MessageBubble : public QQuickItem
{
  Q_OBJECT
  QML_ELEMENT
  /// What the row's bubble draws (the model's bubble role).
  Q_PROPERTY(QVariant bubble READ bubble WRITE setBubble NOTIFY bubbleChanged)
  /// The row's fields, as the message window's roles name them (a map, or the list's row).
  Q_PROPERTY(QVariant message READ message WRITE setMessage NOTIFY messageChanged)
  Q_PROPERTY(double roomId READ roomId WRITE setRoomId NOTIFY inputChanged)
  Q_PROPERTY(bool mine READ mine WRITE setMine NOTIFY inputChanged)
  Q_PROPERTY(bool firstInGroup READ firstInGroup WRITE setFirstInGroup NOTIFY inputChanged)
  Q_PROPERTY(bool read READ read WRITE setRead NOTIFY inputChanged)
  Q_PROPERTY(bool selecting READ selecting WRITE setSelecting NOTIFY inputChanged)
  Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY inputChanged)
  Q_PROPERTY(bool highlighted READ highlighted WRITE setHighlighted NOTIFY inputChanged)
  /// The answered message as the window gives it ({} when it is not loaded).
  Q_PROPERTY(QVariant parentMessage READ parentMessage WRITE setParentMessage NOTIFY inputChanged)
  Q_PROPERTY(QString roomType READ roomType WRITE setRoomType NOTIFY inputChanged)
  Q_PROPERTY(bool commentsEnabled READ commentsEnabled WRITE setCommentsEnabled NOTIFY inputChanged)
  Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY inputChanged)
  /// The wide layout: a double click reacts, no swipe and no long press.
  Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY inputChanged)
  /// The largest width of a framed bubble.
  Q_PROPERTY(qreal widthLimit READ widthLimit WRITE setWidthLimit NOTIFY inputChanged)
  Q_PROPERTY(QString myUsername READ myUsername WRITE setMyUsername NOTIFY inputChanged)
  /// Forward sources (BubbleActions), or null.
  Q_PROPERTY(QObject* actions READ actions WRITE setActions NOTIFY inputChanged)

  // Which actions exist; an absent one makes its gesture do nothing.
  Q_PROPERTY(bool quickReacts READ quickReacts WRITE setQuickReacts NOTIFY inputChanged)
  Q_PROPERTY(bool replies READ replies WRITE setReplies NOTIFY inputChanged)
  Q_PROPERTY(bool hasActions READ hasActions WRITE setHasActions NOTIFY inputChanged)
  Q_PROPERTY(bool opensParent READ opensParent WRITE setOpensParent NOTIFY inputChanged)
  Q_PROPERTY(bool selects READ selects WRITE setSelects NOTIFY inputChanged)
  Q_PROPERTY(bool tapsAuthor READ tapsAuthor WRITE setTapsAuthor NOTIFY inputChanged)

  /// The bubble, or an empty map without one.
  Q_PROPERTY(QVariant b READ b NOTIFY bubbleChanged)
  Q_PROPERTY(bool system READ system NOTIFY bubbleChanged)
  Q_PROPERTY(bool deleted READ deleted NOTIFY bubbleChanged)
  Q_PROPERTY(bool local READ local NOTIFY bubbleChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY bubbleChanged)
  /// A double click (wide) or double tap (narrow) reacts with the quick reaction.
  Q_PROPERTY(bool quick READ quick NOTIFY shownChanged)
  Q_PROPERTY(bool hasKeyboard READ hasKeyboard NOTIFY shownChanged)
  Q_PROPERTY(bool hasComments READ hasComments NOTIFY shownChanged)
  /// Drawn by one item (PlainBubble, BubbleData.hosted), without the sections.
  Q_PROPERTY(bool plain READ plain NOTIFY shownChanged)
  /// Made and shown: a check box made from now on slides open.
  Q_PROPERTY(bool settled READ settled NOTIFY settledChanged)

  // The leftward drag (as SwipeReplyArea tells it).
  Q_PROPERTY(qreal offset READ offset NOTIFY offsetChanged)
  Q_PROPERTY(qreal rowX READ rowX NOTIFY offsetChanged)

public:
  explicit MessageBubble(QQuickItem* parent = nullptr);
  ~MessageBubble() override;

  QVariant bubble() const { return bubble_; }
  void setBubble(const QVariant& bubble);
  QVariant message() const { return message_; }
  void setMessage(const QVariant& message);
  double roomId() const { return roomId_; }
  void setRoomId(double id) { set(roomId_, id); }
  bool mine() const { return mine_; }
  void setMine(bool on) { set(mine_, on); }
  bool firstInGroup() const { return firstInGroup_; }
  void setFirstInGroup(bool on) { set(firstInGroup_, on); }
  bool read() const { return read_; }
  void setRead(bool on) { set(read_, on); }
  bool selecting() const { return selecting_; }
  void setSelecting(bool on) { set(selecting_, on); }
  bool selected() const { return selected_; }
  void setSelected(bool on) { set(selected_, on); }
  bool highlighted() const { return highlighted_; }
  void setHighlighted(bool on) { set(highlighted_, on); }
  QVariant parentMessage() const { return parentMessage_; }
  void setParentMessage(const QVariant& parent);
  QString roomType() const { return roomType_; }
  void setRoomType(const QString& type) { set(roomType_, type); }
  bool commentsEnabled() const { return commentsEnabled_; }
  void setCommentsEnabled(bool on) { set(commentsEnabled_, on); }
  bool compact() const { return compact_; }
  void setCompact(bool on) { set(compact_, on); }
  bool wide() const { return wide_; }
  void setWide(bool on) { set(wide_, on); }
  qreal widthLimit() const { return widthLimit_; }
  void setWidthLimit(qreal limit) { set(widthLimit_, limit); }
  QString myUsername() const { return myUsername_; }
  void setMyUsername(const QString& name) { set(myUsername_, name); }
  QObject* actions() const { return actions_; }
  void setActions(QObject* actions);
  bool quickReacts() const { return quickReacts_; }
  void setQuickReacts(bool on) { set(quickReacts_, on); }
  bool replies() const { return replies_; }
  void setReplies(bool on) { set(replies_, on); }
  bool hasActions() const { return hasActions_; }
  void setHasActions(bool on) { set(hasActions_, on); }
  bool opensParent() const { return opensParent_; }
  void setOpensParent(bool on) { set(opensParent_, on); }
  bool selects() const { return selects_; }
  void setSelects(bool on) { set(selects_, on); }
  bool tapsAuthor() const { return tapsAuthor_; }
  void setTapsAuthor(bool on) { set(tapsAuthor_, on); }

  QVariant b() const;
  bool system() const { return data_.system; }
  bool deleted() const { return data_.deleted; }
  bool local() const { return data_.local; }
  bool failed() const { return data_.failed; }
  bool quick() const { return quick_; }
  bool hasKeyboard() const { return hasKeyboard_; }
  bool hasComments() const { return hasComments_; }
  /// Where the message is drawn in this row (its bubble, or the whole row of a flat or
  /// system one), in the row's coordinates: what its menu leaves uncovered.
  Q_INVOKABLE QRectF messageRect() const;
  bool plain() const { return plain_; }
  bool settled() const { return settled_; }
  qreal offset() const { return swipe_.drag().offset(); }
  qreal rowX() const { return rowX_; }

signals:
  void bubbleChanged();
  void messageChanged();
  void inputChanged();
  void shownChanged();
  void settledChanged();
  void offsetChanged();

  void quickReact();
  void reply();
  /// The message actions, at a point in the bubble's coordinates.
  void openActions(qreal x, qreal y);
  void retry();
  void openParent();
  void toggleSelect();
  void authorTap();
  void react(const QString& emoji);
  void openComments();

protected:
  void componentComplete() override;
  void geometryChange(const QRectF& now, const QRectF& before) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void touchEvent(QTouchEvent* event) override;
  void touchUngrabEvent() override;
  void timerEvent(QTimerEvent* event) override;

private slots:
  void refreshFromMessage();

private:
  template <class T> void set(T& field, const T& value)
  {
    if (field == value)
      return;
    field = value;
    refresh();
    emit inputChanged();
  }
  /// Works out what the row shows from its inputs and brings its parts in line.
  void refresh();
  /// Makes, fills and drops the parts (once complete).
  void build();
  void buildBoxes();
  void buildWash();
  /// Places the parts from their sizes, and takes the height they need.
  void relayout();
  void watchSize(QQuickItem* item);
  void dropContent();
  /// The message's field `name` (from a map or from the list's row).
  QVariant field(const char* name) const;
  void followMessage();
  /// The look: the wash's colours.
  void restyle();

  // The gestures, from the row's own events and those of every part of it.
  void handle(QPointerEvent* event);
  bool swipe(QPointerEvent* event);
  void observeDoubleClick(QPointerEvent* event);
  void observeTaps(QPointerEvent* event);
  void tapped(int count, QPointF at, bool left);
  void cancelSwipe();
  void swipeMoved();
  void setRowX(qreal x);
  bool swipeArmed() const;

  QVariant bubble_;
  chat::BubbleData data_;
  QVariant message_;
  QPointer<QObject> messageObject_;
  /// The message's fields when it is a map.
  QVariantMap messageMap_;
  QList<QMetaObject::Connection> messageConnections_;
  double roomId_ = 0;
  bool mine_ = false;
  bool firstInGroup_ = false;
  bool read_ = false;
  bool selecting_ = false;
  bool selected_ = false;
  bool highlighted_ = false;
  QVariant parentMessage_;
  QString roomType_ = QStringLiteral("dm");
  bool commentsEnabled_ = false;
  bool compact_ = false;
  bool wide_ = false;
  qreal widthLimit_ = 640;
  QString myUsername_;
  QPointer<QObject> actions_;
  bool quickReacts_ = false;
  bool replies_ = false;
  bool hasActions_ = false;
  bool opensParent_ = false;
  bool selects_ = false;
  bool tapsAuthor_ = false;

  bool quick_ = false;
  bool hasKeyboard_ = false;
  bool hasComments_ = false;
  bool plain_ = false;
  bool settled_ = false;
  bool layingOut_ = false;
  /// The plain item has the bubble as it is now.
  bool bubblePushed_ = false;
  /// The plain item was completed (it is filled before).
  bool plainComplete_ = false;

  ThemeObject* theme_ = nullptr;
  SObject* language_ = nullptr;

  /// What the content is: none yet, the plain item, or a view.
  enum class Shown
  {
    none,
    system,
    plain,
    framed,
    compact,
  };
  Shown shown_ = Shown::none;
  /// The row across the list (moved by the drag): the wash, the boxes and the bubble.
  QQuickItem* row_ = nullptr;
  QQuickItem* content_ = nullptr;
  PlainBubble* plainItem_ = nullptr;
  /// The wash behind a selected or highlighted row.
  FlatRect* wash_ = nullptr;
  QQuickItem* leadingBox_ = nullptr;
  QQuickItem* trailingBox_ = nullptr;
  QQuickItem* badge_ = nullptr;

  chat::SwipeTracker swipe_;
  qreal rowX_ = 0;
  QVariantAnimation* back_ = nullptr;

  chat::DoubleClick doubleClick_;

  std::optional<chat::RowTap> leftTap_;
  std::optional<chat::RowTap> rightTap_;
  QBasicTimer longPress_;
  QPointF tapAt_;
};

} // namespace quorel
