/*
 * Turns the user's theme choice and accent into a light set, a dark set and a mode, and spreads
 * one chosen token set over the fields of the application theme. The two steps are separate: the
 * caller picks the set in force between them. Nothing is cached here, so a changed choice, accent
 * or system appearance means building again.
 */
#include "ui/qml/theme.h"

#include "ui/qml/text_style.h"

namespace quorel {

ThemeSets themeSetsFor(ThemeChoice choice, qint64 accent)
{
  // The dark side starts as the black set, so "system" on a dark platform shows black; only the
  // dark choice replaces it.
  ThemeSets sets{ThemeMode::system, Tokens::light(), Tokens::black()};
  switch (choice) {
  case ThemeChoice::system:
    break;
  case ThemeChoice::light:
    sets.mode = ThemeMode::light;
    break;
  case ThemeChoice::dark:
    sets.mode = ThemeMode::dark;
    sets.dark = Tokens::dark();
    break;
  case ThemeChoice::black:
    sets.mode = ThemeMode::dark;
    break;
  }
  // Zero means no accent of the user's own, and both sets keep their built-in colours.
  if (accent != 0) {
    // The cast keeps the low 32 bits, the ARGB value, whether the 64-bit number was stored as
    // positive or negative.
    const QRgb colour = QRgb(quint32(accent));
    sets.light = sets.light.derive(colour);
    sets.dark = sets.dark.derive(colour);
  }
  return sets;
}

AppTheme buildTheme(const Tokens& t)
{
  const QColor white(Qt::white);
  AppTheme a;
  a.dark = t.isDark();
  a.fontFamily = vazirmatnFamily(wghtAxisFor(400));
  a.primary = t.accent();
  a.onPrimary = white;
  a.surface = t.background();
  a.onSurface = t.text();
  a.error = t.danger();
  a.outline = t.separator();
  a.scaffoldBackground = t.background();
  a.dividerColor = t.separator();
  a.dividerThickness = 0.5;
  a.iconSize = 22;
  a.iconColor = t.text();

  a.appBarBackground = t.fill();
  a.appBarForeground = t.textHeading();
  a.appBarHeight = 64;
  a.appBarBorderColor = t.separator();
  a.appBarBorderWidth = 0.5;
  a.appBarTitleFont = tsFont(16, 600);
  a.appBarIconSize = 24;
  a.appBarIconColor = t.text();

  a.inputFill = t.card();
  a.inputPadding = 14;
  a.inputRadius = 4;
  a.inputBorder = BorderSide{1, t.separator()};
  a.inputFocusedBorder = BorderSide{1.5, t.focus()};
  a.inputLabelFont = tsFont(14);
  a.inputLabelColor = t.text();
  a.inputHintFont = tsFont(16);
  a.inputHintColor = t.textHint();

  a.buttonBackground = t.accent();
  a.buttonDisabledBackground = t.accentSoft();
  a.buttonForeground = white;
  a.buttonHeight = 48;
  a.buttonRadius = 4;
  a.buttonFont = tsFont(16, 600);

  a.radioFill = t.accent();
  a.switchThumbOn = t.accent();
  a.switchThumbOff = t.border();
  QColor track = t.accent();
  // Replaces the accent's alpha rather than multiplying it, so the track is at 40 % whatever the
  // accent's own alpha was.
  track.setAlphaF(0.4f);
  a.switchTrackOn = track;
  a.switchTrackOff = t.fill();
  a.checkboxFill = t.accent();
  a.checkboxRadius = 4;
  a.checkboxSide = BorderSide{1.5, t.border()};

  // popup returns the card colour unchanged except in the black set, which has its own popup
  // colour and a thin edge from popupSide to set popups off from the black background.
  a.menuBackground = t.popup(t.card());
  a.menuRadius = 8;
  a.menuSide = t.popupSide();
  a.menuPadding = 4;
  a.menuItemFont = tsFont(14);
  a.menuItemColor = t.text();

  // The barrier is set only in the black set; elsewhere the control's own dimming applies
  // (an invalid colour).
  QColor barrier;
  // A black set with a derived accent still counts as black, because derive leaves the background
  // alone and isBlack looks only at that and the brightness.
  if (t.isBlack())
    barrier = t.modalBarrier(QColor::fromRgba(0x8A000000));
  a.dialogBackground = t.popup(t.card());
  a.dialogRadius = 10;
  a.dialogSide = t.popupSide();
  a.dialogBarrier = barrier;
  a.sheetBackground = t.popup(t.card());
  a.sheetRadius = 16;
  a.sheetSide = t.popupSide();
  a.sheetBarrier = barrier;

  a.toastBackground = t.toast();
  a.toastForeground = white;
  a.toastFont = tsFont(14);
  a.listRowColor = t.text();
  a.listRowVerticalPadding = 6;
  a.tokens = t;
  return a;
}

} // namespace quorel

namespace quorel {

double effectiveTextScale(double systemFactor, double preference)
{
  // A factor of 0 with a preference of 1.2 gives 1.2; a factor of 1.5 gives 1.8. The preference
  // itself is not checked.
  return (systemFactor > 0 ? systemFactor : 1.0) * preference;
}

} // namespace quorel
