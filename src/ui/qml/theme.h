/*
 * Declares the data that passes from the user's theme choice to the controls: a mode with two
 * token sets, then a flat structure of colours, sizes and fonts built from one of them. ThemeSets
 * answers which set is in force for a given system appearance, and that set is the input of
 * buildTheme. AppTheme is a plain value with no change signals of its own, so a theme change
 * reaches QML only when its holder replaces the whole value and announces it. A new field needs
 * three edits: the property, the member and its assignment in buildTheme.
 */
#pragma once

// Which token sets serve the window, and the application theme built from a set.
//
// The root window asks `themeSetsFor` for its light and dark sets and its mode, picks the one
// in force (the system's appearance decides under "system") and hands it to `buildTheme`; the
// result fixes the look of the standard controls (inputs, buttons, switches, menus, dialogs,
// sheets, toasts). Views read it as `Theme.theme.<field>`.

#include "base/preferences.h"
#include "kit/layout_rules.h" // isWide, kWideWidth
#include "ui/qml/tokens.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quorel {

// Only system looks at the platform's appearance; the other two fix the side. The black look is no
// mode of its own: it is dark mode with the black set on the dark side.
enum class ThemeMode
{
  system,
  light,
  dark
};

// Both sets are held by value and filled whatever the mode is, so a change of the system's
// appearance only needs another call of inForce.
struct ThemeSets
{
  ThemeMode mode;
  Tokens light;
  // Holds either the dark or the black set, depending on the choice; code that must tell them
  // apart asks the set's isBlack.
  Tokens dark;
  /// The set in force for the platform's appearance.
  const Tokens& inForce(bool systemDark) const
  {
    // With mode light and a dark system this is false and the light set wins; with mode system and
    // a dark system it is true. The result refers into this object, so copy it when the ThemeSets
    // is a temporary.
    const bool useDark = mode == ThemeMode::dark || (mode == ThemeMode::system && systemDark);
    return useDark ? dark : light;
  }
};

/// The two sets and the mode for a theme choice; a non-zero `accent` (ARGB) derives both.
ThemeSets themeSetsFor(ThemeChoice choice, qint64 accent);

/// The text scale above every window: the system's factor (1 when it gives none, or a factor
/// that is not positive) times the preference.
double effectiveTextScale(double systemFactor, double preference);

/// The application theme of one token set.
struct AppTheme
{
  // The properties are CONSTANT because a gadget cannot emit signals; bindings update through the
  // notify signal of the property that hands out the theme.
  Q_GADGET
  QML_VALUE_TYPE(appTheme)
  Q_PROPERTY(bool dark MEMBER dark CONSTANT)
  Q_PROPERTY(QString fontFamily MEMBER fontFamily CONSTANT)
  Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
  Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
  Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
  Q_PROPERTY(QColor onSurface MEMBER onSurface CONSTANT)
  Q_PROPERTY(QColor error MEMBER error CONSTANT)
  Q_PROPERTY(QColor outline MEMBER outline CONSTANT)
  Q_PROPERTY(QColor scaffoldBackground MEMBER scaffoldBackground CONSTANT)
  Q_PROPERTY(QColor dividerColor MEMBER dividerColor CONSTANT)
  Q_PROPERTY(qreal dividerThickness MEMBER dividerThickness CONSTANT)
  Q_PROPERTY(int iconSize MEMBER iconSize CONSTANT)
  Q_PROPERTY(QColor iconColor MEMBER iconColor CONSTANT)
  Q_PROPERTY(QColor appBarBackground MEMBER appBarBackground CONSTANT)
  Q_PROPERTY(QColor appBarForeground MEMBER appBarForeground CONSTANT)
  Q_PROPERTY(int appBarHeight MEMBER appBarHeight CONSTANT)
  Q_PROPERTY(QColor appBarBorderColor MEMBER appBarBorderColor CONSTANT)
  Q_PROPERTY(qreal appBarBorderWidth MEMBER appBarBorderWidth CONSTANT)
  Q_PROPERTY(QFont appBarTitleFont MEMBER appBarTitleFont CONSTANT)
  Q_PROPERTY(int appBarIconSize MEMBER appBarIconSize CONSTANT)
  Q_PROPERTY(QColor appBarIconColor MEMBER appBarIconColor CONSTANT)
  Q_PROPERTY(QColor inputFill MEMBER inputFill CONSTANT)
  Q_PROPERTY(int inputPadding MEMBER inputPadding CONSTANT)
  Q_PROPERTY(int inputRadius MEMBER inputRadius CONSTANT)
  Q_PROPERTY(quorel::BorderSide inputBorder MEMBER inputBorder CONSTANT)
  Q_PROPERTY(quorel::BorderSide inputFocusedBorder MEMBER inputFocusedBorder CONSTANT)
  Q_PROPERTY(QFont inputLabelFont MEMBER inputLabelFont CONSTANT)
  Q_PROPERTY(QColor inputLabelColor MEMBER inputLabelColor CONSTANT)
  Q_PROPERTY(QFont inputHintFont MEMBER inputHintFont CONSTANT)
  Q_PROPERTY(QColor inputHintColor MEMBER inputHintColor CONSTANT)
  Q_PROPERTY(QColor buttonBackground MEMBER buttonBackground CONSTANT)
  Q_PROPERTY(QColor buttonDisabledBackground MEMBER buttonDisabledBackground CONSTANT)
  Q_PROPERTY(QColor buttonForeground MEMBER buttonForeground CONSTANT)
  Q_PROPERTY(int buttonHeight MEMBER buttonHeight CONSTANT)
  Q_PROPERTY(int buttonRadius MEMBER buttonRadius CONSTANT)
  Q_PROPERTY(QFont buttonFont MEMBER buttonFont CONSTANT)
  Q_PROPERTY(QColor radioFill MEMBER radioFill CONSTANT)
  Q_PROPERTY(QColor switchThumbOn MEMBER switchThumbOn CONSTANT)
  Q_PROPERTY(QColor switchThumbOff MEMBER switchThumbOff CONSTANT)
  Q_PROPERTY(QColor switchTrackOn MEMBER switchTrackOn CONSTANT)
  Q_PROPERTY(QColor switchTrackOff MEMBER switchTrackOff CONSTANT)
  Q_PROPERTY(QColor checkboxFill MEMBER checkboxFill CONSTANT)
  Q_PROPERTY(int checkboxRadius MEMBER checkboxRadius CONSTANT)
  Q_PROPERTY(quorel::BorderSide checkboxSide MEMBER checkboxSide CONSTANT)
  Q_PROPERTY(QColor menuBackground MEMBER menuBackground CONSTANT)
  Q_PROPERTY(int menuRadius MEMBER menuRadius CONSTANT)
  Q_PROPERTY(quorel::BorderSide menuSide MEMBER menuSide CONSTANT)
  Q_PROPERTY(int menuPadding MEMBER menuPadding CONSTANT)
  Q_PROPERTY(QFont menuItemFont MEMBER menuItemFont CONSTANT)
  Q_PROPERTY(QColor menuItemColor MEMBER menuItemColor CONSTANT)
  Q_PROPERTY(QColor dialogBackground MEMBER dialogBackground CONSTANT)
  Q_PROPERTY(int dialogRadius MEMBER dialogRadius CONSTANT)
  Q_PROPERTY(quorel::BorderSide dialogSide MEMBER dialogSide CONSTANT)
  Q_PROPERTY(QColor dialogBarrier MEMBER dialogBarrier CONSTANT)
  Q_PROPERTY(QColor sheetBackground MEMBER sheetBackground CONSTANT)
  Q_PROPERTY(int sheetRadius MEMBER sheetRadius CONSTANT)
  Q_PROPERTY(quorel::BorderSide sheetSide MEMBER sheetSide CONSTANT)
  Q_PROPERTY(QColor sheetBarrier MEMBER sheetBarrier CONSTANT)
  Q_PROPERTY(QColor toastBackground MEMBER toastBackground CONSTANT)
  Q_PROPERTY(QColor toastForeground MEMBER toastForeground CONSTANT)
  Q_PROPERTY(QFont toastFont MEMBER toastFont CONSTANT)
  Q_PROPERTY(QColor listRowColor MEMBER listRowColor CONSTANT)
  Q_PROPERTY(int listRowVerticalPadding MEMBER listRowVerticalPadding CONSTANT)
  Q_PROPERTY(quorel::Tokens tokens MEMBER tokens CONSTANT)

public:
  // True for the dark and the black set alike, as both have dark brightness.
  bool dark{};
  // The family of the instance for weight 400, which is axis value 370.
  QString fontFamily{};
  QColor primary{};
  // Fixed white in every set, like buttonForeground and toastForeground; it is not read from the
  // tokens.
  QColor onPrimary{};
  QColor surface{};
  QColor onSurface{};
  QColor error{};
  QColor outline{};
  // The same background token as surface, so the two match in every set.
  QColor scaffoldBackground{};
  QColor dividerColor{};
  // Half a logical pixel, which is why this and the app bar's border width are qreal while most
  // sizes are int.
  qreal dividerThickness{};
  int iconSize{};
  QColor iconColor{};
  QColor appBarBackground{};
  QColor appBarForeground{};
  int appBarHeight{};
  QColor appBarBorderColor{};
  qreal appBarBorderWidth{};
  // Theme fonts come from tsFont at fixed sizes, without the text scale that Theme.ts applies:
  // this one is 16 * 0.97 = 15.52 pixels on the axis instance 530.
  QFont appBarTitleFont{};
  int appBarIconSize{};
  QColor appBarIconColor{};
  QColor inputFill{};
  int inputPadding{};
  int inputRadius{};
  quorel::BorderSide inputBorder{};
  // Wider than inputBorder as well as differently coloured: 1.5 against 1.
  quorel::BorderSide inputFocusedBorder{};
  QFont inputLabelFont{};
  QColor inputLabelColor{};
  QFont inputHintFont{};
  QColor inputHintColor{};
  QColor buttonBackground{};
  // The accentSoft token: opaque in the built-in sets, but the accent at 40 % opacity once an
  // accent has been derived, so what lies behind the button then shows through.
  QColor buttonDisabledBackground{};
  QColor buttonForeground{};
  int buttonHeight{};
  int buttonRadius{};
  QFont buttonFont{};
  QColor radioFill{};
  QColor switchThumbOn{};
  QColor switchThumbOff{};
  // The accent at 40 % opacity, so the thumb, drawn in the full accent, stands out on it.
  QColor switchTrackOn{};
  QColor switchTrackOff{};
  QColor checkboxFill{};
  int checkboxRadius{};
  quorel::BorderSide checkboxSide{};
  QColor menuBackground{};
  int menuRadius{};
  // A default BorderSide except in the black set, where it is one pixel wide in a faint white; the
  // dialog's and the sheet's sides follow the same rule.
  quorel::BorderSide menuSide{};
  int menuPadding{};
  QFont menuItemFont{};
  QColor menuItemColor{};
  QColor dialogBackground{};
  int dialogRadius{};
  quorel::BorderSide dialogSide{};
  // An invalid colour outside the black set, meaning that the control keeps its own dimming. Check
  // that it is valid before drawing with it; sheetBarrier holds the same value.
  QColor dialogBarrier{};
  QColor sheetBackground{};
  int sheetRadius{};
  quorel::BorderSide sheetSide{};
  QColor sheetBarrier{};
  QColor toastBackground{};
  QColor toastForeground{};
  QFont toastFont{};
  QColor listRowColor{};
  int listRowVerticalPadding{};
  // A copy of the set this theme was built from, so a view holding the theme can reach the colours
  // that have no field here.
  quorel::Tokens tokens{};
};

// Builds every field afresh from the set. It asks for font families and, through tsFont, the
// primary screen's resolution, so it needs a running QGuiApplication.
AppTheme buildTheme(const Tokens& tokens);

} // namespace quorel
