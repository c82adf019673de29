#pragma once

// The languages the code highlighter knows, their aliases, and the split of a code fence's
// content into a language name and the code.

#include <QSet>
#include <QString>
#include <QStringView>

namespace quorel::text {

struct CodeLanguage
{
  QString key;  ///< "python"
  QString name; ///< shown in the block's header: "Python"
  QSet<QString> keywords;
  bool hashComments = false;
  bool slashComments = false;
  bool dashComments = false;
  bool markup = false;
  bool tripleQuotes = false;
  bool caseInsensitiveKeywords = false; ///< SQL: keywords are held and matched in lower case

  /// The language for `name` (a key or an alias, in any letter case), or nullptr.
  static const CodeLanguage* of(QStringView name);
  /// Every language, in table order.
  static const QList<CodeLanguage>& all();
};

struct ParsedCode
{
  QString language; ///< the name as written on the first line, or "" when there is none
  QString code;

  friend bool operator==(const ParsedCode&, const ParsedCode&) = default;
};

/// Splits the content between two fences: a first line naming a known language (1 to 20 of
/// A-Z a-z 0-9 _ + # . -, then optional spaces and tabs) becomes the language, and the code is
/// the rest without trailing white space. Otherwise there is no language and the code is the
/// whole content trimmed at both ends.
ParsedCode parseCode(const QString& content);

/// The header label of a block: the language's display name, else `language` as written, else
/// "code".
QString codeLabel(const QString& language);

} // namespace quorel::text
