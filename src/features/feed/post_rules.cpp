/*
 * Cuts free text into rules line by line, stripping a leading list mark and trimming the rest, and
 * words the label that folds the list.
 */
#include "features/feed/post_rules.h"

#include "l10n/format.h"
#include "l10n/s.h"
#include "text/ecma_regex.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// Digits count as a mark only with punctuation after them: "3. Be kind" loses its "3. ", while "3
// posts a day" stays whole.
const QRegularExpression& ruleMarkPattern()
{
  // Anchored at the start of one line; `\s` is the wide white space (no-break space too).
  static const QRegularExpression mark =
      text::ecmaRegex(u"^\\s*(?:[\\-\\u2022*\\u25AA\\u25CF]+|[0-9\\u06F0-\\u06F9\\u0660-\\u0669]+"
                      u"\\s*[.)\\-:\\u060C]+)\\s*");
  return mark;
}

} // namespace

QStringList parseRules(const QString& text)
{
  QStringList rules;
  const QString clean = text::withoutLoneSurrogates(text);
  // The lines are views into `clean`, which must outlive the loop; toString() copies each rule
  // that is kept.
  for (QStringView line : QStringView(clean).split(u'\n')) {
    const QRegularExpressionMatch m = ruleMarkPattern().match(line);
    if (m.hasMatch())
      line = line.sliced(m.capturedLength());
    const QStringView rule = text::ecmaTrimmed(line);
    if (!rule.isEmpty())
      rules.append(rule.toString());
  }
  return rules;
}

QString rulesToggleLabel(bool open, qsizetype count, const S& s)
{
  if (open)
    return s.t(u"Hide"_s, u"بستن"_s);
  return s.t(u"Show"_s, u"نمایش"_s) + u" ("_s + digits(s.isFa(), qint64(count)) + u')';
}

} // namespace quorel
