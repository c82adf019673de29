#pragma once

// The code highlighter: a code text turned into runs whose ink names a code palette role
// (keyword, string, comment, ...). Plain code has the ink CodePlain; the block's view draws
// every run over the mono code style and resolves the roles against its light or dark palette.

#include "text/code_language.h"
#include "text/text_run.h"

namespace quorel::text {

/// The runs of `code` for `language`: one plain run without a language, the markup highlighter
/// for markup languages, else the token highlighter. The runs' texts joined give `code`.
TextRuns highlightCode(const QString& code, const CodeLanguage* language);

/// The tag-aware highlighter of markup (HTML, XML, SVG): attribute names and values count only
/// inside tags; comments count everywhere.
TextRuns highlightMarkup(const QString& code);

} // namespace quorel::text
