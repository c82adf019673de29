/*
 * Builds the records that glass surfaces are drawn with, and derives from a record its solid
 * colour and the one shadow that views show. glassBase() fixes the values for a theme brightness,
 * glassSettings() replaces tint, frost and shadow on top of it, and the bar and icon button
 * records are made through glassSettings(). The shadow getters share firstShadow(), so they agree
 * on which shadow applies.
 */
#include "ui/qml/glass_settings.h"

#include <algorithm>
#include <cmath>

namespace quorel {

namespace {

// The renderer's own shadow, used when a record lists none, scaled by the elevation.
const GlassShadow kDefaultShadow{QColor::fromRgba(0x33000000), QPointF(0, 4), 16, 0};

// A listed shadow wins whatever the elevation; null means that no shadow shows. The pointer may
// lead into the record's own list, so it must not outlive the record or a change to that list.
const GlassShadow* firstShadow(const GlassSettings& s)
{
  if (!s.shadows.isEmpty())
    return &s.shadows.constFirst();
  return s.shadowElevation > 0 ? &kDefaultShadow : nullptr;
}

} // namespace

QColor GlassSettings::solidColor() const
{
  QColor c = glassColor;
  // Only raises the opacity: a tint at 0.34 becomes 0.95, one at 1 stays as it is.
  c.setAlphaF(std::max<float>(c.alphaF(), float(kSolidOpacity)));
  return c;
}

bool GlassSettings::hasShadow() const
{
  return firstShadow(*this) != nullptr;
}

QColor GlassSettings::shadowColor() const
{
  const GlassShadow* shadow = firstShadow(*this);
  if (!shadow)
    return Qt::transparent;
  if (!shadows.isEmpty())
    return shadow->color;
  // The default's alpha 0x33 is 0.2, so elevation 0.5 gives 0.1. Above 1 the colour gets no
  // stronger, while offset and blur keep growing.
  return withOpacity(shadow->color, shadow->color.alphaF() * std::min<qreal>(shadowElevation, 1));
}

QPointF GlassSettings::shadowOffset() const
{
  const GlassShadow* shadow = firstShadow(*this);
  if (!shadow)
    return {};
  return shadows.isEmpty() ? shadow->offset * shadowElevation : shadow->offset;
}

qreal GlassSettings::shadowBlur() const
{
  const GlassShadow* shadow = firstShadow(*this);
  if (!shadow)
    return 0;
  return shadows.isEmpty() ? shadow->blurRadius * shadowElevation : shadow->blurRadius;
}

qreal GlassSettings::shadowSpread() const
{
  const GlassShadow* shadow = firstShadow(*this);
  return shadow ? shadow->spread : 0;
}

QColor withOpacity(QColor color, qreal opacity)
{
  // Rounds to the nearest of 255 steps: 0.34 gives 86.7, stored as 87.
  color.setAlpha(int(std::lround(std::clamp<qreal>(opacity, 0, 1) * 255)));
  return color;
}

GlassSettings glassBase(bool dark)
{
  GlassSettings s;
  s.glassColor = QColor::fromRgba(dark ? 0x1FFFFFFF : 0x87F8F8F8);
  s.thickness = 32;
  s.blur = 0.6;
  s.frost = 14;
  s.lightIntensity = 0;
  s.ambientStrength = 0;
  s.refractiveIndex = 1.24;
  s.glowIntensity = 0.75;
  s.shadowElevation = dark ? 0 : 1.0;
  if (!dark)
    s.shadows = {GlassShadow{QColor::fromRgba(0x0A000000), QPointF(0, 7), 10, 0}};
  s.whitenStrength = 0;
  s.edgeAbsorption = 0.035;
  s.rimShade = 1.0;
  s.rimLight = dark ? 1.15 : 1.0;
  s.visibility = 1.0;
  return s;
}

GlassSettings glassSettings(const Tokens& tokens, qreal frostSize, std::optional<QColor> tint,
                            std::optional<qreal> opacity, bool shadow)
{
  const bool dark = tokens.isDark();
  GlassSettings s = glassBase(dark);
  // With neither given, the light theme keeps the base's glass colour; with just one given, the
  // other comes from the theme's default.
  if (!tint && !opacity) {
    if (dark)
      s.glassColor = withOpacity(tokens.card(), 0.34);
  } else {
    const QColor colour = tint ? *tint : (dark ? tokens.card() : QColor(Qt::white));
    s.glassColor = withOpacity(colour, opacity ? *opacity : (dark ? 0.42 : 0.55));
  }
  // Sizes of 10 or less give 6, and 30 or more give 18.
  s.frost = std::clamp<qreal>(0.6 * frostSize, 6, 18);
  // Both must be cleared: an empty list with a positive elevation would bring in the default
  // shadow.
  if (!shadow) {
    s.shadows.clear();
    s.shadowElevation = 0;
  }
  return s;
}

GlassSettings glassBarSettings(const Tokens& tokens)
{
  const bool dark = tokens.isDark();
  const qreal opacity = tokens.isBlack() ? GlassSettings::kBlackBarTint
                        : dark           ? GlassSettings::kDarkBarTint
                                         : GlassSettings::kLightBarTint;
  GlassSettings s =
      glassSettings(tokens, 26, dark ? tokens.background() : QColor(Qt::white), opacity, false);
  // The light bars' grey labels have little to spare on white: a rim darkened towards the
  // edge would take the lower ones (the tab bar's) under what reads.
  if (!dark)
    s.edgeAbsorption = 0;
  return s;
}

GlassSettings glassIconButtonSettings(const Tokens& tokens)
{
  return glassSettings(tokens, 18, std::nullopt, std::nullopt, false);
}

} // namespace quorel
