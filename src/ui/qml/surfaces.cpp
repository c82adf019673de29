/*
 * Computes the colours behind the kit's surfaces: a three-colour gradient from one accent, and the
 * wallpaper gradients from a fixed table with a light and a dark list per name. A name goes
 * through wallpaperColors to a list, and wallpaperDecoration turns an empty list into one plain
 * fill, so its callers get at least one colour. The Surfaces methods hold no state; they unwrap
 * QML's optional values and pass the work on.
 */
#include "ui/qml/surfaces.h"

#include <algorithm>
#include <cmath>

namespace quorel {

namespace {

// Turns the hue around the colour circle and moves the lightness, keeping saturation and alpha. A
// grey has no saturation, so only its lightness visibly changes.
QColor shifted(const QColor& color, qreal hueDegrees, qreal lightness)
{
  const QColor hsl = color.toHsl();
  // An achromatic colour has no hue (-1); it turns like hue 0.
  qreal hue = std::max<qreal>(hsl.hslHueF(), 0) * 360 + hueDegrees;
  // fmod keeps the sign of its input, so a negative hue needs one more turn: 355 + 8 = 363 becomes
  // 3, and 5 - 10 = -5 becomes 355.
  hue = std::fmod(hue, 360);
  if (hue < 0)
    hue += 360;
  // Near white or black the step is cut short: 0.97 + 0.08 stays at 1.
  const qreal light = std::clamp<qreal>(hsl.lightnessF() + lightness, 0, 1);
  QColor out = QColor::fromHslF(float(hue / 360), hsl.hslSaturationF(), float(light), hsl.alphaF());
  return out.toRgb();
}

struct Wallpaper
{
  const char16_t* name;
  std::initializer_list<QRgb> light;
  std::initializer_list<QRgb> dark;
};

const Wallpaper kWallpapers[] = {
    {u"aurora", {0xFFE9E4FF, 0xFFDDEEFF, 0xFFE3F7EE}, {0xFF1B1530, 0xFF0E2236, 0xFF12201C}},
    {u"ocean", {0xFFD9EEFF, 0xFFEAF6FF}, {0xFF0A1A2E, 0xFF0D2A3F}},
    {u"mint", {0xFFDDF6EA, 0xFFF0FBF5}, {0xFF0D211B, 0xFF112A25}},
    {u"dusk", {0xFFFFE6DE, 0xFFF3E5FF}, {0xFF2A1420, 0xFF1E1530}},
    {u"graphite", {0xFFECEEF2, 0xFFF7F8FA}, {0xFF15171B, 0xFF202329}},
};

} // namespace

QList<QColor> accentGradient(const QColor& color)
{
  return {shifted(color, 8, 0.08), color, shifted(color, -10, -0.06)};
}

QStringList wallpaperNames()
{
  // "none" has no row in the table, so looking it up gives an empty list and the plain fill.
  QStringList names{QStringLiteral("none")};
  for (const Wallpaper& w : kWallpapers)
    names << QString::fromUtf16(w.name);
  return names;
}

QList<QColor> wallpaperColors(const QString& name, bool dark)
{
  for (const Wallpaper& w : kWallpapers) {
    if (name != QStringView(w.name))
      continue;
    QList<QColor> colours;
    // fromRgba keeps the alpha byte of the table's value; the QColor constructor taking a QRgb
    // would ignore it.
    for (QRgb rgba : dark ? w.dark : w.light)
      colours << QColor::fromRgba(rgba);
    return colours;
  }
  return {};
}

QList<QColor> wallpaperDecoration(const QString& name, const Tokens& tokens)
{
  QList<QColor> colours = wallpaperColors(name, tokens.isDark());
  if (colours.isEmpty())
    colours << tokens.background();
  return colours;
}

GlassSettings Surfaces::glass(const Tokens& tokens, qreal frostSize, const QVariant& tint,
                              const QVariant& opacity, bool shadow) const
{
  std::optional<QColor> tintColour;
  // An undefined or null value from QML leaves the optional empty, which is different from passing
  // a colour.
  if (tint.isValid() && !tint.isNull()) {
    const QColor c = tint.value<QColor>();
    if (c.isValid())
      tintColour = c;
  }
  std::optional<qreal> opacityValue;
  if (opacity.isValid() && !opacity.isNull()) {
    bool ok = false;
    const qreal v = opacity.toDouble(&ok);
    // Text that is not a number counts as no opacity given, while an explicit 0 is kept.
    if (ok)
      opacityValue = v;
  }
  return glassSettings(tokens, frostSize, tintColour, opacityValue, shadow);
}

GlassSettings Surfaces::bar(const Tokens& tokens) const
{
  return glassBarSettings(tokens);
}

GlassSettings Surfaces::iconButton(const Tokens& tokens) const
{
  return glassIconButtonSettings(tokens);
}

QList<QColor> Surfaces::accentGradient(const QColor& color) const
{
  return quorel::accentGradient(color);
}

QList<QColor> Surfaces::wallpaper(const QString& name, const Tokens& tokens) const
{
  return wallpaperDecoration(name, tokens);
}

} // namespace quorel
