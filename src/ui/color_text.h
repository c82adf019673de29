#pragma once

// Colours written as text by the server (promotions, story styles).

#include <QColor>
#include <QString>

#include <optional>

namespace quorel {

/// "#RRGGBB" gives that colour, opaque; "#AARRGGBB" gives it with its alpha first; anything
/// else (also an empty text) gives none.
std::optional<QColor> parseHex(const QString& text);

} // namespace quorel
