#pragma once

// Text styles: `ts(size, weight)`.
//
// Every size is drawn three per cent smaller than written, in Vazirmatn. The requested weight
// reaches the font only as its "wght" axis value (400 -> 370, 500 -> 450, 600 -> 530,
// 700 -> 610, 800 and up -> 660, up to 300 -> 300); the nominal weight stays normal. Qt cannot
// set a variable axis, so the build makes one static instance of the font per axis value
// (family "Vazirmatn Q<axis>") and bundles them; without them the style falls back to an
// installed "Vazirmatn" or the system's font, at the requested weight.
//
// In QML:  Text { font: Theme.ts(16, 600); color: Theme.tokens.textHeading }

#include "ui/bundled_fonts.h"

#include <QColor>
#include <QFont>

#include <optional>

namespace quorel {

/// The "wght" axis value for a requested weight (100 to 900).
int wghtAxisFor(int weight);

/// The style's font: family of the axis instance, size * 0.97 logical pixels, weight normal.
QFont tsFont(qreal size, int weight = 400);

/// `font` with its point size rounded to half points, as Qt Quick's texts round it: a text
/// drawn from C++ next to them then measures and looks the same.
QFont halfPoints(QFont font);

/// A text style: the font, and colour and line height only when given (otherwise the
/// surrounding style supplies them).
struct TextStyle
{
  QFont font;
  std::optional<QColor> color;
  std::optional<qreal> height;
};

TextStyle ts(qreal size, int weight = 400, std::optional<QColor> color = std::nullopt,
             std::optional<qreal> height = std::nullopt);

/// The size in logical pixels a style of `size` is drawn at (size * 0.97).
qreal tsPixelSize(qreal size);

/// A plain style, not ts: `pixelSize` exactly, the Vazirmatn instance nearest to `weight`.
QFont plainFont(qreal pixelSize, int weight = 400);

} // namespace quorel
