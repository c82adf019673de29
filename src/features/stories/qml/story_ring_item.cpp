/*
 * Draws a ring as two filled discs, the smaller in the gap colour over the larger, so the
 * uncovered edge is the band. The free functions paint from plain arguments; the item stores those
 * values and repaints when one differs.
 */
#include "features/stories/qml/story_ring_item.h"

#include <QConicalGradient>
#include <QPainter>

namespace quorel {

double storyRingWidth(bool unseen)
{
  return unseen ? 2.4 : 1.6;
}

QList<QColor> storyRingColors(const QColor& accent)
{
  // The accent stands at both ends, so the sweep closes without a visible seam.
  return {accent, QColor(0xFF7C4DFF), QColor(0xFFE040FB), QColor(0xFFFF6E40), QColor(0xFFFFC107),
          accent};
}

void paintStoryRing(QPainter& painter, double size, bool unseen, const QColor& accent,
                    const QColor& seenColor, const QColor& gapColor)
{
  const QPointF centre(size / 2, size / 2);
  const double ring = storyRingWidth(unseen);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  if (unseen) {
    // Qt sweeps counter-clockwise from three o'clock: the stops go in reverse to run clockwise.
    QConicalGradient sweep(centre, 0);
    const QList<QColor> colors = storyRingColors(accent);
    // Six colours give the stops 1, 0.8, 0.6, 0.4, 0.2 and 0.
    for (qsizetype i = 0; i < colors.size(); ++i)
      sweep.setColorAt(1.0 - double(i) / double(colors.size() - 1), colors.at(i));
    painter.setBrush(sweep);
  } else {
    QColor grey = seenColor;
    // Scales the colour's own alpha: an opaque one ends at 0.45, a half transparent one at 0.225.
    grey.setAlphaF(float(grey.alphaF() * 0.45));
    painter.setBrush(grey);
  }
  painter.drawEllipse(centre, size / 2, size / 2);
  painter.setBrush(gapColor);
  // At size 68 and unseen the radii are 34 and 31.6. A translucent gapColor would let the ring's
  // brush show through.
  painter.drawEllipse(centre, size / 2 - ring, size / 2 - ring);
}

StoryRingItem::StoryRingItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setAntialiasing(true);
}

void StoryRingItem::changed()
{
  update();
  emit lookChanged();
}

void StoryRingItem::setUnseen(bool on)
{
  if (unseen_ != on) {
    unseen_ = on;
    changed();
  }
}

void StoryRingItem::setAccent(const QColor& c)
{
  if (accent_ != c) {
    accent_ = c;
    changed();
  }
}

void StoryRingItem::setSeenColor(const QColor& c)
{
  if (seen_ != c) {
    seen_ = c;
    changed();
  }
}

void StoryRingItem::setGapColor(const QColor& c)
{
  if (gap_ != c) {
    gap_ = c;
    changed();
  }
}

void StoryRingItem::paint(QPainter* painter)
{
  // The smaller side counts, so an oblong item gets a circle at its top left.
  paintStoryRing(*painter, std::min(width(), height()), unseen_, accent_, seen_, gap_);
}

} // namespace quorel
