#pragma once

// Where the host puts its windows. Rectangles are Qt's: y grows downwards, a window's
// geometry is its client area, and an area is a screen's available geometry (the screen less
// panels and docks).

#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

namespace quorel::host {

inline constexpr QSize kMainMinimumSize{420, 560};
inline constexpr QSize kExtraMinimumSize{360, 480};
inline constexpr QSize kExtraSize{500, 700};
inline constexpr QSize kFirstStartSize{1024, 768};
/// Extra windows step 26 pixels right and down per visible window, six steps round.
inline constexpr int kCascadeStep = 26;
inline constexpr int kCascadeLength = 6;

/// The main window's frame at the first start: at most 1024 x 768, centred on `area`.
QRect firstStartFrame(const QRect& area);

/// The cascade index of a new extra window, given how many other extra windows are visible.
int cascadeIndex(int visibleOtherWindows);

/// A new extra window: 500 x 700, centred on `reference` and moved 60 right and 20 down, plus
/// `cascadeIndex` steps of 26 right and down; then kept inside `area`. Where the area is
/// narrower or lower than the window, its left or top edge wins (the title bar stays
/// reachable).
QRect extraWindowFrame(const QRect& reference, const QRect& area, int cascadeIndex);

/// A frame remembered from an earlier run, fitted to today's screens: at least the main
/// window's minimum size, no larger than the screen area it shows on, and moved inside that
/// area. The area is the one of `screenAreas` that overlaps the frame most; when it overlaps
/// none, `fallbackArea`. Nothing when `stored` is no usable frame.
std::optional<QRect> restoredFrame(const QRect& stored, const QList<QRect>& screenAreas,
                                   const QRect& fallbackArea);

} // namespace quorel::host
