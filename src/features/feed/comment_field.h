#pragma once

// The comment field's limit: at most 2000 characters, counted in code points as the server
// counts them (an emoji outside the basic plane is one character, not two UTF-16 units). The
// field refuses further input itself: its text is cut back to the limit after every edit.
//
//   onTextChanged: { const t = comments.clipped(text); if (t !== text) text = t; }

#include <QString>

namespace quorel {

inline constexpr int kCommentMaxChars = 2000;

/// The number of code points in `text`.
qsizetype commentChars(const QString& text);

/// `text` cut to its first kCommentMaxChars code points, never inside a surrogate pair.
QString clipComment(const QString& text);

} // namespace quorel
