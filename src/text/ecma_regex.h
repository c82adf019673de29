#pragma once

// Regular expressions written with JavaScript semantics, run on QRegularExpression (PCRE2).
//
// The text formatters' patterns are written as JavaScript would read them. PCRE2 differs in a
// few places, which ecmaRegex() translates:
//
// - `\s` is ASCII in PCRE2 without Unicode properties, while JavaScript's also covers NBSP,
//   U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000 and U+FEFF: `\s` and `\S`
//   become explicit classes;
// - `.` also matches `\r`, U+2028 and U+2029 in PCRE2: it becomes `[^\n\r\x{2028}\x{2029}]`;
// - `\uXXXX` is spelt `\x{XXXX}`;
// - outside multi-line mode `$` is the end of the text only (PCRE2 also allows a final
//   line feed before it): it becomes `\z`.
//
// Unicode properties stay off, so `\w`, `\d` and `\b` are ASCII, as in JavaScript; `\p{L}`,
// `\p{N}` and `\p{M}` work regardless.
//
// QRegularExpression refuses subjects that are not valid UTF-16: pass every subject through
// withoutLoneSurrogates() first (it keeps the length, so positions hold).

#include <QRegularExpression>
#include <QString>
#include <QStringView>

namespace quorel::text {

/// `pattern` translated from JavaScript to PCRE2 syntax (see above).
QString ecmaToPcre(QStringView pattern, bool multiline = false);

/// A compiled, optimised expression of the JavaScript `pattern`.
QRegularExpression ecmaRegex(QStringView pattern, bool multiline = false);

/// `text` with every unpaired surrogate replaced by U+FFFD.
QString withoutLoneSurrogates(QString text);

/// Whether `c` is white space to JavaScript (`\s`).
bool isEcmaSpace(QChar c);

/// `text` without JavaScript white space at either end (String.prototype.trim).
QStringView ecmaTrimmed(QStringView text);

} // namespace quorel::text
