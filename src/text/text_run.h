#pragma once

// Formatted text as the text formatters produce it: runs of text with a semantic style and an
// optional tap target, grouped into blocks (text, code, quotes).
//
// Styles name roles, never colours: a view resolves `Ink` and `Fill` against the window's
// theme tokens (message text) or the code palette (code blocks). Runs never carry markup:
// their text is shown as it stands.

#include <QList>
#include <QMetaType>
#include <QString>

namespace quorel::text {

/// Colour roles of a run's text and of its decorations.
enum class Ink : quint8
{
  Current, ///< decorations only: the run's own ink
  Text,    ///< the text colour given to the view
  Link,
  CodeText,
  Danger,
  // Code palette roles.
  CodePlain,
  Keyword,
  String,
  Comment,
  Number,
  Function,
  Variable,
  Type,
  Tag,
};

/// Background roles.
enum class Fill : quint8
{
  None,
  Code,             ///< inline code background
  MentionHighlight, ///< own mention, drawn at 35 % alpha
};

/// What a tap on a run does.
enum class Tap : quint8
{
  None,
  Link,    ///< opens `target`, an address
  Mention, ///< `target` is a name without "@"
  Hashtag, ///< `target` is a tag without "#"
};

struct RunStyle
{
  Ink ink = Ink::Text;
  Ink decoration = Ink::Current; ///< colour of underline and line-through
  Fill fill = Fill::None;
  quint16 weight = 400;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool mono = false;
  bool smaller = false; ///< one pixel smaller than the text (code)

  friend bool operator==(const RunStyle&, const RunStyle&) = default;
};

struct TextRun
{
  QString text;
  RunStyle style;
  Tap tap = Tap::None;
  QString target;
  /// The spoiler this run belongs to, or -1. Runs of one spoiler share the id.
  int spoiler = -1;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

using TextRuns = QList<TextRun>;

struct TextBlock
{
  enum class Kind : quint8
  {
    Text,            ///< `runs`, laid out in the direction of the whole text
    Code,            ///< `code` and `language`
    Quote,           ///< `runs` in a quote box, laid out in their own direction
    ExpandableQuote, ///< a quote shown as three lines until expanded
  };
  Kind kind = Kind::Text;
  TextRuns runs;
  QString code;
  QString language;
  bool rightToLeft = false;

  friend bool operator==(const TextBlock&, const TextBlock&) = default;
};

struct FormattedText
{
  QList<TextBlock> blocks;
  bool rightToLeft = false;
  int spoilers = 0;            ///< number of spoiler ids in use (0 … spoilers - 1)
  bool revealTogether = false; ///< a tap on one spoiler reveals them all
};

/// What a tap on `run` does while its spoiler is hidden or not: a hidden spoiler takes every
/// tap to reveal itself.
enum class TapAction : quint8
{
  None,
  Reveal,
  Open,
};
inline TapAction tapActionOf(const TextRun& run, bool spoilerHidden)
{
  if (run.spoiler >= 0 && spoilerHidden)
    return TapAction::Reveal;
  return run.tap == Tap::None ? TapAction::None : TapAction::Open;
}

} // namespace quorel::text

Q_DECLARE_METATYPE(quorel::text::TextRuns)
