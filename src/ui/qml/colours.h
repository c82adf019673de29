#pragma once

// Small colour helpers for items drawn from C++.

#include <QColor>

namespace quorel {

/// `color` with its opacity multiplied by `factor` (as an item's opacity would make it).
inline QColor withAlpha(QColor color, qreal factor)
{
  color.setAlphaF(float(color.alphaF() * factor));
  return color;
}

} // namespace quorel
