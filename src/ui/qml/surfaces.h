#pragma once

// Surfaces of the kit: glass settings, the accent gradient and the chat wallpaper, and the
// `Surfaces` singleton that hands them to QML:
//
//   import Quorel.Ui
//   Glass { radius: 22; frostSize: 20 }          // Surfaces.glass(Theme.tokens, 20, ...)
//   Wallpaper { anchors.fill: parent; name: "aurora" }
//   DiagonalGradient { colors: Surfaces.accentGradient(Theme.tokens.accent) }

#include "ui/qml/glass_settings.h"
#include "ui/qml/tokens.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quorel {

/// Three colours from `color` (in HSL): hue + 8 degrees and lightness + 0.08, the colour
/// itself, hue - 10 degrees and lightness - 0.06; drawn from the top-left corner to the
/// bottom-right one.
QList<QColor> accentGradient(const QColor& color);

/// The six wallpaper choices in the order the settings page offers them.
QStringList wallpaperNames();
/// The colours of a named wallpaper (a diagonal gradient, top-left to bottom-right); empty
/// for "none" and any other name (names are compared exactly).
QList<QColor> wallpaperColors(const QString& name, bool dark);
/// What the chat background is drawn with: the wallpaper's colours, or one colour, the set's
/// `background`, for a plain fill.
QList<QColor> wallpaperDecoration(const QString& name, const Tokens& tokens);

/// The kit's surfaces for QML (singleton `Surfaces`). Every function takes the token set, so a
/// binding that passes `Theme.tokens` follows theme changes.
class Surfaces : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QStringList wallpapers READ wallpapers CONSTANT)

public:
  using QObject::QObject;

  QStringList wallpapers() const { return wallpaperNames(); }

  /// glassSettings for `tokens`; `tint` a colour or undefined, `opacity` a number or undefined.
  Q_INVOKABLE quorel::GlassSettings glass(const quorel::Tokens& tokens, qreal frostSize,
                                          const QVariant& tint = {}, const QVariant& opacity = {},
                                          bool shadow = true) const;
  Q_INVOKABLE quorel::GlassSettings bar(const quorel::Tokens& tokens) const;
  Q_INVOKABLE quorel::GlassSettings iconButton(const quorel::Tokens& tokens) const;
  Q_INVOKABLE QList<QColor> accentGradient(const QColor& color) const;
  Q_INVOKABLE QList<QColor> wallpaper(const QString& name, const quorel::Tokens& tokens) const;
};

} // namespace quorel
