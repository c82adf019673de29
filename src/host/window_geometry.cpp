/*
 * Computes window frames from rectangles alone, without touching a window or a screen. Extra and
 * restored frames are placed by keptInside, which moves a frame but never resizes it, so size
 * limits are applied before it runs.
 */
#include "host/window_geometry.h"

#include <algorithm>

namespace quorel::host {

namespace {

// Moves `frame` inside `area`; the left and top edges win where the area is too small.
QRect keptInside(QRect frame, const QRect& area)
{
  // In an area 1920 wide from 0, a frame 500 wide at 1600 moves to 1420. In an area 400 wide the
  // inner result is -100, which max lifts to 0.
  const int x = std::max(area.x(), std::min(frame.x(), area.x() + area.width() - frame.width()));
  const int y = std::max(area.y(), std::min(frame.y(), area.y() + area.height() - frame.height()));
  frame.moveTo(x, y);
  return frame;
}

qint64 overlap(const QRect& a, const QRect& b)
{
  const QRect common = a.intersected(b);
  return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

} // namespace

QRect firstStartFrame(const QRect& area)
{
  const int width = std::min(area.width(), kFirstStartSize.width());
  const int height = std::min(area.height(), kFirstStartSize.height());
  return {area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2, width,
          height};
}

int cascadeIndex(int visibleOtherWindows)
{
  // Six other windows give 0 again, and a negative count is taken as zero.
  return std::max(0, visibleOtherWindows) % kCascadeLength;
}

QRect extraWindowFrame(const QRect& reference, const QRect& area, int cascadeIndex)
{
  const int midX = reference.x() + reference.width() / 2;
  const int midY = reference.y() + reference.height() / 2;
  const int shift = kCascadeStep * cascadeIndex;
  // For a 1000 x 800 reference at the origin and index 1, x is 500 - 250 + 60 + 26 = 336 and y is
  // 400 - 350 + 20 + 26 = 96.
  const QRect proposed(midX - kExtraSize.width() / 2 + 60 + shift,
                       midY - kExtraSize.height() / 2 + 20 + shift, kExtraSize.width(),
                       kExtraSize.height());
  return keptInside(proposed, area);
}

std::optional<QRect> restoredFrame(const QRect& stored, const QList<QRect>& screenAreas,
                                   const QRect& fallbackArea)
{
  if (!stored.isValid() || stored.width() <= 0 || stored.height() <= 0)
    return std::nullopt;
  QRect area = fallbackArea;
  qint64 best = 0;
  for (const QRect& candidate : screenAreas) {
    const qint64 common = overlap(stored, candidate);
    // Strictly greater, so the earlier screen wins a tie and zero overlap leaves the fallback in
    // place.
    if (common > best) {
      best = common;
      area = candidate;
    }
  }
  if (area.isEmpty())
    return stored;
  QSize size = stored.size().expandedTo(kMainMinimumSize);
  // The minimum is applied again after the bound and so wins: in a 1000 x 500 area, a stored 800 x
  // 700 becomes 800 x 560.
  size = size.boundedTo(area.size()).expandedTo(kMainMinimumSize);
  return keptInside(QRect(stored.topLeft(), size), area);
}

} // namespace quorel::host
