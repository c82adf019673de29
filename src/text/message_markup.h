#pragma once

// The inline markup of message bodies, post bodies and comments, read into runs:
//
//   level 1  ```code fences``` (the first line inside may name a language)
//   level 2  __underline__  ||spoiler||  [label](https://address)
//   level 3  **bold**  ~~strike~~  `code`  _italic_  bare http(s) addresses  @mentions  #hashtags
//
// A lower level never looks inside what a higher level took. Markup that is not closed stays
// literal text; no input fails.

#include "text/text_run.h"

#include <QSet>
#include <QString>
#include <QStringView>

namespace quorel::text {

/// `body` read into blocks of runs. `highlightNames` holds lower-case names whose mentions
/// are highlighted as the reader's own. A preview keeps everything in one text block, a code
/// fence becoming one line of code; otherwise each fence is a code block of its own.
FormattedText formatMessage(const QString& body, const QSet<QString>& highlightNames = {},
                            bool preview = false);

/// The runs of a piece of markup without code fences (levels 2 and 3). Spoiler ids start at
/// `*nextSpoiler` and advance it.
TextRuns formatInline(QStringView text, const QSet<QString>& highlightNames, int* nextSpoiler);

/// The text of `body` without markup, on one line: fences become "[code]", emphasis marks go,
/// labelled links become their label, spoilers a run of "▒" (1 to 8), line feeds spaces.
QString plainText(const QString& body);

/// Right to left when more than 40 % of the words that have a strong direction start
/// right-to-left; words of digits, punctuation or emoji, and http:// addresses, do not count.
Qt::LayoutDirection directionOf(QStringView text);

} // namespace quorel::text
