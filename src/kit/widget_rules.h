#pragma once

// Small rules of the kit's widgets: the unread badge's text, the handle line, the @ID fields'
// input, the one-time-code field's input, the icon tile's colours and the text menu's entries.

#include <QColor>
#include <QString>

namespace quorel {

/// The unread badge's text: empty below 1 (no badge), the count up to 999, "999+" from 1000;
/// Persian digits in the Persian interface.
QString badgeText(qint64 count, bool fa);

/// The handle line's text: "@" and the trimmed handle, or empty (no line) for a blank handle.
QString handleLineText(const QString& handle);

/// The most characters an @ID field keeps.
inline constexpr int kMaxHandleLength = 32;

/// A text field's content as an edit left it: the text, and the selection from `anchor` to
/// `caret` (equal when nothing is selected).
struct FieldValue
{
  QString text;
  int caret = 0;
  int anchor = 0;

  bool operator==(const FieldValue&) const = default;
};

/// An edit of an @ID field: every character outside A-Z, a-z, 0-9 and "_" is taken out. When
/// nothing was taken out and at most 32 are left, the edit stands as it was made (caret and
/// selection too); otherwise the first 32 that are left stay, the caret after them and nothing
/// selected. The first character and the least length are the server's to judge.
FieldValue handleEdit(const FieldValue& edited);

/// The code field's text for `input`: only Latin, Persian and Arabic-Indic digits kept, the
/// latter two as Latin digits, cut to `length`.
QString codeFieldText(const QString& input, int length);

/// The icon tile's colour for an icon without one of its own: the palette entry at the icon's
/// code point modulo 10.
QColor iconTileColor(char32_t codePoint);
/// The top of the tile's gradient: `color` mixed 12 % towards white.
QColor iconTileTop(const QColor& color);

/// The entries a text field's context menu can hold.
enum class TextMenuItem
{
  cut,
  copy,
  paste,
  selectAll,
  searchWeb,
  share,
  lookUp,
  other
};
/// The icon of a text menu entry (a name of the kit's icon font).
QString textMenuIcon(TextMenuItem item);
/// The label of a standard text menu entry in the interface's language.
QString textMenuLabel(TextMenuItem item, bool fa);

} // namespace quorel
