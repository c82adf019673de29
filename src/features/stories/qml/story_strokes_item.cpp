/*
 * Compares each list it is given with the one last painted, and schedules a repaint when they
 * differ.
 */
#include "features/stories/qml/story_strokes_item.h"

#include <QPainter>

namespace quorel {

StoryStrokesItem::StoryStrokesItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptTouchEvents(false);
}

void StoryStrokesItem::setStrokes(const StoryStrokesValue& strokes)
{
  const bool other = !(strokes == strokes_);
  strokes_ = strokes;
  if (strokes_.identity() != paintedList_ || storyStrokeNumbers(strokes_.list()) != paintedNumbers_)
    update();
  if (other)
    emit strokesChanged();
}

void StoryStrokesItem::paint(QPainter* painter)
{
  ++paints_;
  // Recorded here and not in the setter, so a list that was set but not yet painted still counts
  // as new.
  paintedList_ = strokes_.identity();
  paintedNumbers_ = storyStrokeNumbers(strokes_.list());
  painter_.paint(*painter, boundingRect(), strokes_.list(), strokes_.identity());
}

} // namespace quorel
