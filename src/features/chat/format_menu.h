#pragma once

// The composer's format menu: besides the field's own editing entries, while text is selected,
// entries that wrap the selection in the markup of message text (bold "**", italic "_",
// underline "__", strikethrough "~~", monospace "`", spoiler "||") and a link ("[" before the
// selection, "](" + address + ")" after it).
//
//   if (offersFormatting(text, start, end))
//     for (const FormatEntry& e : formatEntries()) ...       // bold ... spoiler, then link
//   std::optional<Wrapped> w = wrapSelection(text, start, end, u"**", u"**");
//   std::optional<QString> address = linkAddress(answer);    // what the link dialog accepts
//
// The message text takes no ")" in a link's address and no "]" or line break in its label: the
// dialog writes ")" as "%29", and a selection holding "]" or a line break is offered no link.

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace quorel::chat {

struct FormatEntry
{
  /// "bold", "italic", "underline", "strike", "mono", "spoiler" or "link".
  QString key;
  /// The marks put before and after the selection ("" for the link, which asks first).
  QString mark;
  /// The entry's icon (a name of the icon font).
  QString icon;
};

/// The seven formatting entries in the menu's order: bold, italic, underline, strike, mono,
/// spoiler, link.
const QList<FormatEntry>& formatEntries();

/// The label of a key of the format menu and its link dialog ("bold" ... "link", "url", "ok",
/// "cancel"): Persian with `fa`, else English. "" for an unknown key.
QString formatLabel(QStringView key, bool fa);

/// Whether a selection from `start` to `end` (in either order) selects something.
bool offersFormatting(const QString& text, int start, int end);
/// Whether the selection can become a link's label: it selects something and holds no "]"
/// and no line break.
bool offersLink(const QString& text, int start, int end);

struct Wrapped
{
  QString text;
  /// The formerly selected text, now after the marks.
  int selectionStart = 0;
  int selectionEnd = 0;
  bool operator==(const Wrapped&) const = default;
};

/// `text` with the selection from `start` to `end` put between `before` and `after`, and the
/// selection moved onto the same text; none when nothing valid is selected.
std::optional<Wrapped> wrapSelection(const QString& text, int start, int end, QStringView before,
                                     QStringView after);

/// The address the link dialog's answer gives: the answer trimmed must be "http://" or
/// "https://" (lower case) followed by characters that are not white space; ")" is written
/// "%29". None otherwise.
std::optional<QString> linkAddress(const QString& answer);
/// The text put after a link's label.
QString linkAfter(const QString& address);

} // namespace quorel::chat
