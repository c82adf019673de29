#pragma once

// Fonts of formatted text: the kit's text style for prose, and the monospaced family (with
// Vazirmatn as its fallback, for Persian inside code).

#include <QFont>

namespace quorel {

/// The text style's font at `size` and `weight`.
QFont textFont(qreal size, int weight = 400);
/// Inline code inside prose: the monospaced family at the text style's size.
QFont inlineCodeFont(qreal size, int weight = 400);
/// A code block's font: the monospaced family at exactly `pixelSize`, without ligatures.
QFont codeFont(qreal pixelSize, int weight = 400);

} // namespace quorel
