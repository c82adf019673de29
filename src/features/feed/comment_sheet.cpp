#include "features/feed/comment_sheet.h"

namespace quorel {

namespace {

// A release faster than this (px/s) is a fling: it goes the way it was thrown.
constexpr double kSheetFlingSpeed = 500;

SheetMove sheetMoveTo(double size)
{
  if (size <= 0)
    return SheetMove{0, true, false};
  return SheetMove{size, false, size >= 1};
}

} // namespace

SheetMove settleSheet(double size, double velocity)
{
  if (velocity < -kSheetFlingSpeed)
    return sheetMoveTo(1);
  if (velocity > kSheetFlingSpeed)
    return sheetMoveTo(size > 0.65 ? kSheetHalf : 0);
  if (size > 0.8)
    return sheetMoveTo(1);
  if (size > 0.35)
    return sheetMoveTo(kSheetHalf);
  return sheetMoveTo(0);
}

SheetMove tapSheetHandle(double size)
{
  return sheetMoveTo(size > 0.9 ? kSheetHalf : 1);
}

std::optional<qint64> sheetResult(SheetClosedBy how, qint64 count)
{
  if (how == SheetClosedBy::Removed)
    return std::nullopt;
  return count;
}

} // namespace quorel
