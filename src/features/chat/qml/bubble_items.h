#pragma once

// The C++ behind the message row's small views: the rules the views draw (BubbleParts), the
// leftward drag that answers a message (SwipeReplyArea), the double click that reacts to one
// (DoubleClickArea), the sections made only when present (BubbleSection), the widest of a
// column's sections (WidestChild) and the opener of sealed bodies (SealedTextModel).
//
//   SwipeReplyArea { id: swipe; onReply: ...; Row { x: swipe.rowX } }
//   DoubleClickArea { armed: true; onDoubleClicked: ...; Row { ... } }
//   SealedTextModel { id: sealed; room: 50; body: model.body }   // status, text

#include "base/screen_model.h"
#include "features/chat/bubble_parts.h"
#include "features/chat/sealed_text.h"

#include <QHash>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QVariantAnimation;

namespace quorel {

class BubblePartsObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(BubbleParts)
  QML_SINGLETON

public:
  using QObject::QObject;

  /// "failed", "clock", "read", "sent", or "" for another's message.
  Q_INVOKABLE QString deliveryMark(bool mine, int state, bool local, bool read) const;
  /// The preview of the message a reply answers (an empty map when it is not loaded).
  Q_INVOKABLE QString quotePreview(const QVariantMap& parent, const QString& deletedText) const;
  /// Whether `text` reads right to left.
  Q_INVOKABLE bool rtl(const QString& text) const;
  Q_INVOKABLE bool commentsShown(const QString& roomType, const QString& kind, bool deleted,
                                 double seq, bool commentsEnabled, double comments) const
  {
    return chat::commentsShown(roomType, kind, deleted, qint64(seq), commentsEnabled,
                               qint64(comments));
  }
  Q_INVOKABLE bool mayHaveKeyboard(const QString& meta, bool deleted) const
  {
    return chat::mayHaveKeyboard(meta, deleted);
  }
  /// Whether a body is sealed (a secret chat's, opened only by SealedText).
  Q_INVOKABLE bool sealed(const QString& body) const;
};

/// A message row that can be dragged to the left, at most 72 pixels; released at 48 or more
/// it emits reply(). Rightward drags and taps stay with the row and the page.
class SwipeReplyArea : public QQuickItem
{
  Q_OBJECT
  QML_ELEMENT
  /// The row's shift: 0 at rest, down to -72.
  Q_PROPERTY(qreal offset READ offset NOTIFY offsetChanged)
  /// Where the row is drawn: the shift while dragged, easing back to 0 after a release.
  Q_PROPERTY(qreal rowX READ rowX NOTIFY rowXChanged)
  /// The pointer moves the row (the shift follows it without easing).
  Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
  Q_PROPERTY(bool badgeShown READ badgeShown NOTIFY offsetChanged)
  Q_PROPERTY(qreal badgeScale READ badgeScale NOTIFY offsetChanged)
  Q_PROPERTY(qreal badgeOpacity READ badgeOpacity NOTIFY offsetChanged)
  /// Whether a drag answers the message (without, the row never moves).
  Q_PROPERTY(bool armed READ armed WRITE setArmed NOTIFY armedChanged)

public:
  explicit SwipeReplyArea(QQuickItem* parent = nullptr);

  bool armed() const { return armed_; }
  void setArmed(bool armed);

  qreal offset() const { return swipe_.drag().offset(); }
  qreal rowX() const { return rowX_; }
  bool dragging() const { return swipe_.grabbed() && swipe_.drag().active(); }
  bool badgeShown() const { return swipe_.drag().badgeShown(); }
  qreal badgeScale() const { return swipe_.drag().badgeScale(); }
  qreal badgeOpacity() const { return swipe_.drag().badgeOpacity(); }

signals:
  void offsetChanged();
  void rowXChanged();
  void draggingChanged();
  void armedChanged();
  void reply();

protected:
  bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void touchEvent(QTouchEvent* event) override;
  void touchUngrabEvent() override;

private:
  bool handle(QPointerEvent* event);
  void cancel();
  /// The offset changed: tells it and moves the row after it.
  void moved();
  void setRowX(qreal x);

  chat::SwipeTracker swipe_;
  qreal rowX_ = 0;
  QVariantAnimation* back_ = nullptr;
  bool armed_ = true;
};

/// Watches the raw presses and releases over a row (its children keep them) and emits
/// doubleClicked() for two primary clicks close in time and place.
class DoubleClickArea : public QQuickItem
{
  Q_OBJECT
  QML_ELEMENT
  /// Whether a double click does something (without, none is told).
  Q_PROPERTY(bool armed READ armed WRITE setArmed NOTIFY armedChanged)

public:
  explicit DoubleClickArea(QQuickItem* parent = nullptr);

  bool armed() const { return armed_; }
  void setArmed(bool armed);

signals:
  void armedChanged();
  void doubleClicked();

protected:
  bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void touchEvent(QTouchEvent* event) override;

private:
  void observe(QEvent* event);

  chat::DoubleClick recogniser_;
  bool armed_ = false;
};

/// Makes its delegate only while `when` holds, as an item of its own parent just after itself
/// (a Column keeps the order): a Repeater of at most one item, with no model behind it, for
/// the sections a message has only now and then.
///
///   Column { BubbleSection { when: column.has("quote"); Quote { width: column.width } } }
class BubbleSection : public QQuickItem
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool when READ when WRITE setWhen NOTIFY whenChanged)
  Q_PROPERTY(QQmlComponent* delegate READ delegate WRITE setDelegate NOTIFY delegateChanged)
  /// The item made, or null.
  Q_PROPERTY(QQuickItem* item READ item NOTIFY itemChanged)
  Q_CLASSINFO("DefaultProperty", "delegate")

public:
  explicit BubbleSection(QQuickItem* parent = nullptr);
  ~BubbleSection() override;

  bool when() const { return when_; }
  void setWhen(bool when);
  QQmlComponent* delegate() const { return delegate_; }
  void setDelegate(QQmlComponent* delegate);
  QQuickItem* item() const { return item_; }

signals:
  void whenChanged();
  void delegateChanged();
  void itemChanged();

protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
  void update();
  void drop();

  bool when_ = false;
  QPointer<QQmlComponent> delegate_;
  QPointer<QQuickItem> item_;
};

/// The widest `natural` width (rounded up) among the visible children of `target` that have
/// one, kept current as children come, go, show, hide and change their `natural`: a column
/// sizes itself to its widest section with it, without walking its children in script.
///
///   Column { id: column; readonly property real natural: widest.value
///            WidestChild { id: widest; target: column } }
class WidestChild : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
  Q_PROPERTY(qreal value READ value NOTIFY valueChanged)

public:
  using QObject::QObject;

  QQuickItem* target() const { return target_; }
  void setTarget(QQuickItem* target);
  qreal value() const;

signals:
  void targetChanged();
  void valueChanged();

private slots:
  void invalidate();

private:
  void watchChildren() const;

  QPointer<QQuickItem> target_;
  QMetaObject::Connection childrenConnection_;
  /// The children looked at, with the index of their `natural` property (-1: none).
  mutable QHash<QObject*, int> watched_;
  /// Children came or went since they were last looked at.
  mutable bool childrenDue_ = true;
  mutable qreal value_ = 0;
  mutable bool dirty_ = true;
};

/// One row's sealed body: `status` "opened" (with `text`), "waiting" or "unreadable".
class SealedTextModel : public ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double room READ room WRITE setRoom NOTIFY inputChanged)
  Q_PROPERTY(QString body READ body WRITE setBody NOTIFY inputChanged)
  Q_PROPERTY(QString status READ status NOTIFY changed)
  Q_PROPERTY(QString text READ text NOTIFY changed)

public:
  explicit SealedTextModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  double room() const { return double(room_); }
  void setRoom(double room);
  const QString& body() const { return body_; }
  void setBody(const QString& body);
  QString status() const;
  QString text() const { return sealed_.text(); }

signals:
  void inputChanged();

private:
  void show();

  SealedText sealed_;
  qint64 room_ = 0;
  QString body_;
  bool attached_ = false;
};

} // namespace quorel
