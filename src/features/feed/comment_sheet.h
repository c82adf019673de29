#pragma once

// How the comments sheet moves: where a drag of its handle settles, where a tap on the handle
// goes, and what the sheet hands back to whoever opened it when it goes away. The sheet's
// height is a fraction of the height left for it: 0.6 when it opens, 1 at full height, 0 closed.
//
//   const SheetMove m = settleSheet(size, velocity);   // velocity in px/s, negative upwards
//   if (m.closes) navigator.close(); else { full = m.full; animateTo(m.size); }

#include <QtGlobal>

#include <optional>

namespace quorel {

/// The height the sheet opens at, and the one a shrinking sheet keeps its content laid out at.
inline constexpr double kSheetHalf = 0.6;

struct SheetMove
{
  /// Where the sheet goes: 0 (it closes), kSheetHalf or 1.
  double size = kSheetHalf;
  /// The sheet closes rather than moving.
  bool closes = false;
  /// The sheet is at full height once there.
  bool full = false;

  bool operator==(const SheetMove&) const = default;
};

/// The end of a drag on the handle, at `size` with the vertical velocity `velocity` (px/s,
/// negative upwards); a cancelled drag settles with a velocity of 0.
SheetMove settleSheet(double size, double velocity);

/// A tap on the handle strip: down to half height from near the top, else up to full height.
SheetMove tapSheetHandle(double size);

/// How the sheet went away.
enum class SheetClosedBy
{
  Escape,  ///< the Escape key (or the system's back)
  Barrier, ///< a tap outside the sheet
  Snap,    ///< a drag that settled at 0
  Removed, ///< the route was replaced by a navigation elsewhere
};

/// What the sheet hands back: the comment count it last knew, except when a navigation
/// elsewhere removed it, which hands back nothing.
std::optional<qint64> sheetResult(SheetClosedBy how, qint64 count);

} // namespace quorel
