/*
 * Places floating surfaces with plain functions of sizes and points that keep no state between
 * calls. The menu and the popup try a preferred side, turn to the other when the surface would
 * cross the margin, and then clamp, so a late clamp catches what the turn did not solve. The menu
 * that keeps a rectangle clear starts from the ordinary menu position and moves only on overlap.
 * The text menu just shifts by its overhang and keeps no margin.
 */
#include "kit/placement.h"

#include <algorithm>
#include <array>

namespace quorel {

namespace {

/// Clamps into [low, high]; an empty range (window smaller than the surface) keeps the start
/// edge visible.
qreal clampInto(qreal value, qreal low, qreal high)
{
  // Must come before std::clamp, whose behaviour is undefined when high is below low. A card 400
  // wide in an overlay 300 wide gives high = 300 - 400 - 8 = -108, so the result is low, 8.
  if (high < low)
    return low;
  return std::clamp(value, low, high);
}

} // namespace

MenuCardBounds menuCardBounds(qreal overlayHeight, bool hasHeader)
{
  return {hasHeader ? 220.0 : 170.0, 300.0, std::max<qreal>(0, overlayHeight - 2 * kFloatMargin)};
}

QPointF menuPosition(QPointF anchor, QSizeF card, QSizeF overlay, bool rightToLeft)
{
  const qreal w = card.width();
  const qreal h = card.height();
  const qreal W = overlay.width();
  const qreal H = overlay.height();
  qreal x = rightToLeft ? anchor.x() - w : anchor.x();
  // Opening left to right at 950 with a card 200 wide in an overlay of 1000 ends at 1150, past
  // 992, so the card turns back to 750.
  if (x + w > W - kFloatMargin)
    x = anchor.x() - w;
  if (x < kFloatMargin)
    x = rightToLeft ? anchor.x() : kFloatMargin;
  // The turned position can overflow too when the card fits on neither side of the anchor.
  x = clampInto(x, kFloatMargin, W - w - kFloatMargin);
  qreal y = anchor.y();
  if (anchor.y() + h > H - kFloatMargin)
    y = anchor.y() - h;
  y = clampInto(y, kFloatMargin, H - h - kFloatMargin);
  return {x, y};
}

QPointF menuPosition(QPointF anchor, QSizeF card, QSizeF overlay, bool rightToLeft,
                     QRectF keepClear)
{
  const QPointF at = menuPosition(anchor, card, overlay, rightToLeft);
  // Rectangles that only touch along an edge do not intersect, so such a card stays where it is.
  if (keepClear.isEmpty() || !QRectF(at, card).intersects(keepClear))
    return at;
  const qreal w = card.width();
  const qreal h = card.height();
  const qreal W = overlay.width();
  const qreal H = overlay.height();
  const qreal after = keepClear.right() + kFloatMargin;
  const qreal before = keepClear.left() - kFloatMargin - w;
  // Candidates are tested, not clamped: clamping could slide the card back over the rectangle it
  // must leave clear.
  const auto fitsAcross = [&](qreal x) { return x >= kFloatMargin && x + w <= W - kFloatMargin; };
  for (const qreal x : rightToLeft ? std::array{before, after} : std::array{after, before}) {
    if (fitsAcross(x))
      return {x, at.y()};
  }
  const qreal below = keepClear.bottom() + kFloatMargin;
  if (below + h <= H - kFloatMargin)
    return {at.x(), below};
  const qreal above = keepClear.top() - kFloatMargin - h;
  if (above >= kFloatMargin)
    return {at.x(), above};
  return at;
}

QRectF anchoredPopupRect(QRectF anchor, QSizeF wanted, QSizeF overlay)
{
  const qreal W = overlay.width();
  const qreal H = overlay.height();
  const qreal w = std::max<qreal>(0, std::min(wanted.width(), W - 2 * kFloatMargin));
  const qreal h = std::max<qreal>(0, std::min(wanted.height(), H - 2 * kFloatMargin));
  const qreal left = clampInto(anchor.center().x() - w / 2, kFloatMargin, W - w - kFloatMargin);
  qreal top = anchor.top() - h - 6;
  // With the control from 50 to 80 and a popup 100 high, top is 50 - 100 - 6 = -56, so the popup
  // goes below, at 86.
  if (top < kFloatMargin)
    top = clampInto(anchor.bottom() + 6, kFloatMargin, H - h - kFloatMargin);
  return {left, top, w, h};
}

QPointF textMenuPosition(QPointF anchor, QSizeF card, QSizeF overlay)
{
  // A card 200 wide at 950 in an overlay of 1000 overhangs by 150 and moves to 800. One larger
  // than the overlay ends at 0, its start edge visible.
  const qreal overX = anchor.x() + card.width() - overlay.width();
  const qreal overY = anchor.y() + card.height() - overlay.height();
  return {std::max<qreal>(0, overX > 0 ? anchor.x() - overX : anchor.x()),
          std::max<qreal>(0, overY > 0 ? anchor.y() - overY : anchor.y())};
}

} // namespace quorel
