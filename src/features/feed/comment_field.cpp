/*
 * Counts and cuts text by walking its UTF-16 units, taking a valid surrogate pair as one step and
 * a lone surrogate as one character.
 */
#include "features/feed/comment_field.h"

namespace quorel {

qsizetype commentChars(const QString& text)
{
  qsizetype n = 0;
  for (qsizetype i = 0; i < text.size(); ++i, ++n) {
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
      ++i;
  }
  return n;
}

QString clipComment(const QString& text)
{
  qsizetype chars = 0;
  for (qsizetype i = 0; i < text.size(); ++i, ++chars) {
    // Tested only while text remains, so exactly 2000 characters pass uncut.
    if (chars == kCommentMaxChars)
      return text.left(i);
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
      ++i;
  }
  return text;
}

} // namespace quorel
