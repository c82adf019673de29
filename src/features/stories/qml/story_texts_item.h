#pragma once

// StoryTexts: a slide's texts and stickers over the frame it fills, each in its box
// (StoryLayout), later ones above earlier ones; the one at `selected` shows the selection
// border.
//
//   StoryTexts { anchors.fill: frame; texts: slide.style.texts }          // the viewer
//   StoryTexts {                                                          // the editor
//       anchors.fill: frame
//       texts: editor.style.texts
//       selected: editor.selected
//       onTapped: index => editor.edit(index)
//       onStarted: index => editor.grab(index)
//       onTransformed: (index, delta, scale, rotation, frame) => editor.move(index, delta, scale,
//       rotation, frame)
//   }
//
// Each box gets an item of its own that catches the pointer only when a handler is there:
// with onTapped, a press that stays within the slop and lifts is a tap; with onTransformed,
// one pointer drags the text and two pointers or a trackpad pinch also scale and turn it
// (StoryTextGesture); onStarted then tells which text a gesture begins on. Without either
// handler there are no such items, and every pointer reaches what lies below. Nothing is
// reported when a gesture ends.

#include "features/stories/qml/story_values.h"
#include "features/stories/story_gesture.h"
#include "features/stories/story_layout.h"

#include <QList>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class StoryTextHandle;

class StoryTextsItem : public QQuickPaintedItem
{
  Q_OBJECT
  QML_NAMED_ELEMENT(StoryTexts)
  Q_PROPERTY(quorel::StoryTextsValue texts READ texts WRITE setTexts NOTIFY textsChanged)
  /// The index of the text with the selection border; -1 for none.
  Q_PROPERTY(int selected READ selected WRITE setSelected NOTIFY selectedChanged)
  /// The boxes catch the pointer (a handler is there).
  Q_PROPERTY(bool interactive READ interactive NOTIFY interactiveChanged)

public:
  explicit StoryTextsItem(QQuickItem* parent = nullptr);
  ~StoryTextsItem() override;

  StoryTextsValue texts() const { return texts_; }
  void setTexts(const StoryTextsValue& texts);
  int selected() const { return selected_; }
  void setSelected(int selected);
  bool interactive() const { return !handles_.isEmpty(); }

  /// The boxes as they lie on the frame now.
  const StoryLayout& layout() const { return *layout_; }
  /// The items that catch the pointer over the boxes, in drawing order.
  QList<QQuickItem*> handles() const;

  void paint(QPainter* painter) override;

signals:
  void textsChanged();
  void selectedChanged();
  void interactiveChanged();
  void tapped(int index);
  /// A drag or pinch begins on the text at `index`.
  void started(int index);
  /// `delta`: the focal point's movement since the last update, in pixels; `scale` and
  /// `rotation` (radians, clockwise) since the gesture began; `frame`: the frame's size.
  void transformed(int index, QPointF delta, qreal scale, qreal rotation, QSizeF frame);

protected:
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void componentComplete() override;
  void connectNotify(const QMetaMethod& signal) override;
  void disconnectNotify(const QMetaMethod& signal) override;

private:
  friend class StoryTextHandle;
  void relayout();
  void syncHandles();
  void scheduleSync();
  bool wantsTaps() const;
  bool wantsTransforms() const;
  void deliver(int index, const StoryTextGesture::Step& step);

  StoryTextsValue texts_;
  int selected_ = -1;
  // Made on the item's thread; painting (which runs while it waits) only reads it.
  std::shared_ptr<const StoryLayout> layout_;
  QList<QPointer<StoryTextHandle>> handles_;
  bool syncQueued_ = false;
};

/// The pointer's part of one box: shaped and placed as the box, passing what its pointers
/// mean to the StoryTexts it belongs to.
class StoryTextHandle : public QQuickItem
{
  Q_OBJECT

public:
  StoryTextHandle(StoryTextsItem* owner, int index, StoryTextGesture::Options options);

  int index() const { return index_; }
  void place(const StoryTextBox& box);
  void setOptions(StoryTextGesture::Options options);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void touchEvent(QTouchEvent* event) override;
  void touchUngrabEvent() override;
  bool event(QEvent* event) override;

private:
  /// A point of this item on the frame (the owner's coordinates).
  QPointF onFrame(QPointF local) const;

  QPointer<StoryTextsItem> owner_;
  int index_;
  StoryTextGesture gesture_;
};

} // namespace quorel
