#pragma once

// The fonts bundled into the application's resources (":/quorel/fonts"): static instances of
// Vazirmatn at the "wght" axis values the interface uses (family "Vazirmatn Q<axis>", regular
// style, normal nominal weight), JetBrains Mono and the icon fonts. Without them (a build
// without fontTools, or one without views) every lookup falls back to an installed font or the
// system's.

#include <QFont>
#include <QString>

namespace quorel {

/// Loads the bundled fonts once per process; returns true when the Vazirmatn instances are
/// available. Safe to call from any window.
bool loadBundledFonts();

/// The family of the Vazirmatn instance at `axis`; without bundled fonts an installed
/// "Vazirmatn", else the system's font.
QString vazirmatnFamily(int axis);
/// Vazirmatn at exactly the "wght" value `axis`: its bundled instance at normal nominal weight,
/// or, without one, the fallback family at `axis` as its nominal weight.
QFont vazirmatnFont(int axis);
/// The monospaced family: "JetBrains Mono" when bundled, else the system's fixed font.
QString monoFamily();

/// The icon font of a variant: "filled", "outlined" or "round" (Material Icons; an icon is
/// drawn by writing its name, which the font turns into one glyph).
QString iconFamily(const QString& variant);

} // namespace quorel
