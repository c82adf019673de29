#pragma once

// Glass surfaces: the settings record each frosted surface is drawn with.
//
// Every glass surface (Glass, GlassBar, GlassIconButton, GlassPillButton in module Quorel.Ui)
// starts from one of two base records, chosen by the theme's brightness, and replaces the
// tint, the frost and, without a shadow, the shadow:
//
//   GlassSettings s = glassSettings(tokens, 20);                     // a pill: frost 12
//   GlassSettings bar = glassSettings(tokens, 26, tint, 0.92, false); // a bar, no shadow
//
// In QML the window's `Surfaces` singleton hands them out (`Surfaces.glass(20)`), and the
// glass views draw them with the kit's own shaders (shaders/glass.frag).

#include "ui/qml/tokens.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

/// One shadow under a surface.
struct GlassShadow
{
  Q_GADGET
  Q_PROPERTY(QColor color MEMBER color CONSTANT)
  Q_PROPERTY(QPointF offset MEMBER offset CONSTANT)
  Q_PROPERTY(qreal blurRadius MEMBER blurRadius CONSTANT)
  Q_PROPERTY(qreal spread MEMBER spread CONSTANT)
public:
  QColor color;
  QPointF offset;
  qreal blurRadius = 0;
  qreal spread = 0;
  bool operator==(const GlassShadow&) const = default;
};

/// The parameters of one glass surface.
struct GlassSettings
{
  Q_GADGET
  QML_VALUE_TYPE(glassSettings)
  Q_PROPERTY(QColor glassColor MEMBER glassColor CONSTANT)
  Q_PROPERTY(qreal thickness MEMBER thickness CONSTANT)
  Q_PROPERTY(qreal blur MEMBER blur CONSTANT)
  Q_PROPERTY(qreal frost MEMBER frost CONSTANT)
  Q_PROPERTY(qreal lightIntensity MEMBER lightIntensity CONSTANT)
  Q_PROPERTY(qreal ambientStrength MEMBER ambientStrength CONSTANT)
  Q_PROPERTY(qreal refractiveIndex MEMBER refractiveIndex CONSTANT)
  Q_PROPERTY(qreal glowIntensity MEMBER glowIntensity CONSTANT)
  Q_PROPERTY(qreal shadowElevation MEMBER shadowElevation CONSTANT)
  Q_PROPERTY(qreal whitenStrength MEMBER whitenStrength CONSTANT)
  Q_PROPERTY(qreal edgeAbsorption MEMBER edgeAbsorption CONSTANT)
  Q_PROPERTY(qreal rimShade MEMBER rimShade CONSTANT)
  Q_PROPERTY(qreal rimLight MEMBER rimLight CONSTANT)
  Q_PROPERTY(qreal visibility MEMBER visibility CONSTANT)
  /// The surface where the glass cannot be drawn (no shaders): the tint made opaque enough
  /// that what lies under it does not read through.
  Q_PROPERTY(QColor solidColor READ solidColor CONSTANT)
  // The first shadow, for the views (the record may hold a list).
  Q_PROPERTY(bool hasShadow READ hasShadow CONSTANT)
  Q_PROPERTY(QColor shadowColor READ shadowColor CONSTANT)
  Q_PROPERTY(qreal shadowOffsetX READ shadowOffsetX CONSTANT)
  Q_PROPERTY(qreal shadowOffsetY READ shadowOffsetY CONSTANT)
  Q_PROPERTY(qreal shadowBlur READ shadowBlur CONSTANT)
  Q_PROPERTY(qreal shadowSpread READ shadowSpread CONSTANT)
public:
  QColor glassColor;
  qreal thickness = 0;
  qreal blur = 0;
  qreal frost = 0;
  qreal lightIntensity = 0;
  qreal ambientStrength = 0;
  qreal refractiveIndex = 1;
  qreal glowIntensity = 0;
  qreal shadowElevation = 0;
  /// Empty: the renderer's default shadow scaled by `shadowElevation`.
  QList<GlassShadow> shadows;
  qreal whitenStrength = 0;
  qreal edgeAbsorption = 0;
  qreal rimShade = 0;
  qreal rimLight = 0;
  qreal visibility = 1;

  /// The lowest opacity of `solidColor`.
  static constexpr qreal kSolidOpacity = 0.95;
  /// The tint opacities of the full-width bars. Rows pass under them (avatars, titles, unread
  /// pills), frosted only over the bar's own height: the tint hides enough of the brightest of
  /// them that the bars' labels keep 4.5:1 over a full list.
  static constexpr qreal kLightBarTint = 0.85;
  static constexpr qreal kDarkBarTint = 0.95;
  static constexpr qreal kBlackBarTint = 0.80;
  /// `glassColor` at kSolidOpacity at least.
  QColor solidColor() const;

  /// A shadow shows: one is listed, or the default one with a positive elevation.
  bool hasShadow() const;
  QColor shadowColor() const;
  QPointF shadowOffset() const;
  qreal shadowOffsetX() const { return shadowOffset().x(); }
  qreal shadowOffsetY() const { return shadowOffset().y(); }
  qreal shadowBlur() const;
  qreal shadowSpread() const;

  bool operator==(const GlassSettings&) const = default;
};

/// The base record of the light (`dark` false) or the dark theme.
GlassSettings glassBase(bool dark);

/// The settings of a surface of frost size `frostSize`: the base of the set's brightness with
/// its glass colour from `tint` and `opacity` (or the set's defaults), frost 0.6 x the size
/// kept within 6 and 18, and without `shadow` no shadow at all.
GlassSettings glassSettings(const Tokens& tokens, qreal frostSize,
                            std::optional<QColor> tint = std::nullopt,
                            std::optional<qreal> opacity = std::nullopt, bool shadow = true);

/// Full-width bars: frost size 26, no shadow, `background` at kDarkBarTint (kBlackBarTint in
/// the black theme), or white at kLightBarTint with no darkening towards the rim.
GlassSettings glassBarSettings(const Tokens& tokens);
/// Round icon buttons: frost size 18, no shadow.
GlassSettings glassIconButtonSettings(const Tokens& tokens);

/// `color` with its opacity replaced by `opacity` (0 to 1).
QColor withOpacity(QColor color, qreal opacity);

} // namespace quorel
