#pragma once

// Where floating surfaces go: the desktop menu at a pointer, the anchored popup beside a
// control, and the text menu at a caret. All coordinates are in the window's overlay.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace quorel {

/// Free space kept between a menu or popup and the window's edges.
inline constexpr qreal kFloatMargin = 8;

/// The width range of a menu card and its largest height in an overlay of `overlayHeight`.
struct MenuCardBounds
{
  qreal minWidth;
  qreal maxWidth;
  qreal maxHeight;
};
MenuCardBounds menuCardBounds(qreal overlayHeight, bool hasHeader);

/// The top-left corner of a menu card of `card` size opened at `anchor`. It opens towards the
/// reading direction's end (leftwards in right-to-left layouts), turns back when it would
/// leave the window, opens upwards near the bottom, and stays 8 pixels inside the window.
QPointF menuPosition(QPointF anchor, QSizeF card, QSizeF overlay, bool rightToLeft);

/// The menu for something on screen (a message at `keepClear`) leaves it uncovered: where
/// the menu at `anchor` would cover it, the card stands beside it at the same height, on the
/// reading direction's end side when there is room, else on its start side, else under it,
/// else over it, 8 pixels away; with room nowhere (or an empty `keepClear`) it is the menu at
/// `anchor`.
QPointF menuPosition(QPointF anchor, QSizeF card, QSizeF overlay, bool rightToLeft,
                     QRectF keepClear);

/// An anchored popup of the `wanted` size for a control at `anchor`: narrowed to the window
/// less 16, centred on the control, 6 pixels above it, or below it when there is no room
/// above.
QRectF anchoredPopupRect(QRectF anchor, QSizeF wanted, QSizeF overlay);

/// The text menu at `anchor`: its corner at the anchor, shifted back inside the window by
/// what would overhang.
QPointF textMenuPosition(QPointF anchor, QSizeF card, QSizeF overlay);

} // namespace quorel
