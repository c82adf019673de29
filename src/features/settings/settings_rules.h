#pragma once

// Rules of the settings list and of the pages that edit the local preferences: the list's
// sections and rows, the profile card's lines, the accent swatches, the text-size slider, the
// lunar adjustment and the send-key note. Pure functions; the view models feed them.
//
//   settings::listSections(profile.isAdmin, s)      // the rows, "Admin panel" for an operator
//   settings::swatchIndex(prefs.accent)             // -1 for an accent outside the eight
//   settings::textScaleLabel(0.85)                  // "85%"

#include "base/preferences.h"

#include <QList>
#include <QString>

#include <array>

namespace quorel {

class S;
struct Profile;

namespace settings {

/// A row of the settings list. `id` is the page key of a row that opens a page, else one of
/// "version", "about" and "signOut".
struct Row
{
  QString id;
  QString title;
  /// A second line under the title ("" for none).
  QString subtitle;
  QString icon;
  bool chevron = true;
  /// An icon at the row's end ("open_in_new" for About), "" for none.
  QString trailingIcon;
  /// Drawn in the danger colour with a plain icon (Sign out).
  bool danger = false;
  /// Opens the page of the key `id`.
  bool opensPage = true;

  bool operator==(const Row&) const = default;
};

struct Section
{
  QString id;
  /// "" for a section without a caption.
  QString header;
  QList<Row> rows;

  bool operator==(const Section&) const = default;
};

/// The sections of the list, in order; the administrator's section only for an operator, and
/// "Other messengers" (row "bridges", after the stickers) only while the account may connect an
/// outside network. `version` is the application's version as the version row shows it.
QList<Section> listSections(bool admin, const QString& version, const S& s, bool bridges = false);

/// The profile card's lines: the name, the phone and "@" + the username, each "" when the
/// profile has none (the view leaves an empty line out).
struct Card
{
  QString name;
  QString phone;
  QString username;

  bool operator==(const Card&) const = default;
};
Card profileCard(const Profile& profile);

/// The accent swatches in their order: 0 (the theme's own accent), then seven opaque colours
/// as 32-bit ARGB values.
inline constexpr std::array<qint64, 8> kAccentSwatches{
    0, 0xFF2F80ED, 0xFF7B5CFF, 0xFFE0457B, 0xFFF2994A, 0xFF27AE60, 0xFF00A8A8, 0xFF5D6B82};
/// The swatch of `accent`, or -1 for a value that is none of them.
int swatchIndex(qint64 accent);
/// A swatch's accessible name: "Default" ("پیش‌فرض") for 0, else "#" and the eight
/// lower-case hexadecimal digits of the colour, alpha first.
QString swatchLabel(qint64 accent, const S& s);

/// The text-size slider's range and step.
inline constexpr double kTextScaleMin = Preferences::kMinTextScale;
inline constexpr double kTextScaleMax = Preferences::kMaxTextScale;
inline constexpr double kTextScaleStep = 0.05;
/// The slider's place for a stored text scale: the nearest step within the range; a value
/// outside it (or not a number) shows as the default, 1.0.
double sliderScale(double stored);
/// What the slider stores for a position it reports: the nearest step, within the range.
double textScaleFor(double position);
/// The slider's label: the value times 100, to the nearest whole number, and "%".
QString textScaleLabel(double scale);

/// The lunar calendar's adjustment choices, -2 to 2, and their labels ("-2" ... "+2", ASCII
/// digits in both languages).
inline constexpr std::array<int, 5> kLunarOffsets{-2, -1, 0, 1, 2};
QString lunarOffsetLabel(int offset);
/// Whether the adjustment section shows: only under the Lunar Hijri calendar.
bool lunarSectionShown(CalendarKind calendar);

/// The note under the send-key choices: which keys make a new line.
QString sendKeyNote(SendKey key, const S& s);

} // namespace settings
} // namespace quorel
