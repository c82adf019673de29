#pragma once

// StoryStrokes: a slide's strokes over the frame it fills. It never takes input, so touches
// reach what lies below it.
//
//   StoryStrokes { anchors.fill: frame; strokes: slide.style.strokes }
//
// It repaints only when it is given another list, or the same list with another count of
// numbers over all its strokes (the editor appends points to the last stroke in place and
// gives the list again): an unchanged slide is never painted twice. The finished strokes are
// kept as one picture under the one being drawn (StoryStrokePainter).

#include "features/stories/qml/story_values.h"
#include "features/stories/story_renderer.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class StoryStrokesItem : public QQuickPaintedItem
{
  Q_OBJECT
  QML_NAMED_ELEMENT(StoryStrokes)
  Q_PROPERTY(quorel::StoryStrokesValue strokes READ strokes WRITE setStrokes NOTIFY strokesChanged)

public:
  explicit StoryStrokesItem(QQuickItem* parent = nullptr);

  StoryStrokesValue strokes() const { return strokes_; }
  void setStrokes(const StoryStrokesValue& strokes);

  void paint(QPainter* painter) override;
  /// How often it painted (for tests).
  int paints() const { return paints_; }

signals:
  void strokesChanged();

private:
  StoryStrokesValue strokes_;
  // Written while painting, which runs while the item's thread waits.
  const void* paintedList_ = nullptr;
  qsizetype paintedNumbers_ = -1;
  StoryStrokePainter painter_;
  int paints_ = 0;
};

} // namespace quorel
