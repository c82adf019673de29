/*
 * Keeps the token set in force, the theme built from it and the text scale in step with the
 * preferences and the system's appearance. Every change, from a signal or a setter, goes through
 * refresh, which recomputes the values and signals QML only if something differs.
 */
#include "ui/qml/theme_object.h"

#include "ui/color_text.h"

#include "base/qml_scope.h"
#include "ui/qml/text_style.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace quorel {

ThemeObject::ThemeObject(PreferencesNotifier& preferences, SystemAppearance& system,
                         QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , system_(system)
{
  // Comes before buildTheme, which asks for the font families.
  loadBundledFonts();
  connect(&preferences_, &PreferencesNotifier::changed, this, &ThemeObject::refresh);
  connect(&system_, &SystemAppearance::changed, this, &ThemeObject::refresh);
  const Preferences& p = preferences_.state();
  tokens_ = themeSetsFor(p.theme, p.accent).inForce(system_.dark());
  theme_ = buildTheme(tokens_);
  // The preference applies directly here, as followsTextSize_ starts true; refresh is where it can
  // be left out.
  textScale_ = effectiveTextScale(systemTextScale_, p.textScale);
}

ThemeObject* ThemeObject::create(QQmlEngine* engine, QJSEngine*)
{
  // The constructor needs two dependencies that the QML engine cannot supply, so the object comes
  // through the provider.
  return scopeSingleton(engine, themeProvider);
}

void ThemeObject::refresh()
{
  const Preferences& p = preferences_.state();
  // Taken by value: inForce returns a reference into the temporary ThemeSets, which is gone after
  // this statement.
  const Tokens next = themeSetsFor(p.theme, p.accent).inForce(system_.dark());
  const qreal scale = effectiveTextScale(systemTextScale_, followsTextSize_ ? p.textScale : 1.0);
  // The theme depends on the tokens alone, so comparing them covers it too.
  if (next == tokens_ && scale == textScale_)
    return;
  textScale_ = scale;
  tokens_ = next;
  theme_ = buildTheme(tokens_);
  // Emitted last, so bindings that read back see the new scale, tokens and theme together.
  emit changed();
}

void ThemeObject::setFollowsTextSize(bool follows)
{
  if (follows == followsTextSize_)
    return;
  followsTextSize_ = follows;
  refresh();
}

QString ThemeObject::fontFamily() const
{
  return vazirmatnFamily(wghtAxisFor(400));
}

QString ThemeObject::monoFamily() const
{
  return quorel::monoFamily();
}

void ThemeObject::setSystemTextScale(qreal factor)
{
  systemTextScale_ = factor;
  refresh();
}

QFont ThemeObject::ts(qreal size, int weight) const
{
  // At a scale of 1.5, size 14 becomes 21 and is drawn at 20.37 pixels.
  return tsFont(size * textScale_, weight);
}

QFont ThemeObject::mono(qreal size) const
{
  QFont font = tsFont(size * textScale_);
  font.setFamily(quorel::monoFamily());
  return font;
}

QFont ThemeObject::plain(qreal size, int weight) const
{
  // The text scale is left out on purpose of the exact size.
  return plainFont(size, weight);
}

QString ThemeObject::iconFamily(const QString& variant) const
{
  return quorel::iconFamily(variant);
}

QColor ThemeObject::colorOr(const QString& text, const QColor& fallback) const
{
  return parseHex(text).value_or(fallback);
}

const Provider<ThemeObject> themeProvider{[](Scope& scope) {
                                            return std::make_unique<ThemeObject>(
                                                scope.read(preferencesProvider),
                                                scope.read(systemAppearanceProvider));
                                          },
                                          "theme"};

} // namespace quorel
