/*
 * Turns code text into styled runs by walking the matches of one regular expression and adding the
 * gaps between them as plain text. For token languages the expression is built once per language
 * from ordered alternatives, one capture group each, and the group that matched tells the token.
 * Markup has a fixed expression and a flag for being inside a tag. Both walks first replace lone
 * surrogates, which keeps offsets valid, and pass offsets to a sink that refers to that text, so
 * the text must outlive the sink.
 */
#include "text/code_highlight.h"

#include "text/ecma_regex.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace quorel::text {

namespace {

enum class Token : quint8
{
  String,
  Comment,
  Variable,
  Number,
  Function,
  Word,
};

struct Highlighter
{
  QRegularExpression pattern;
  QList<Token> groups; ///< the token of capture group i + 1
};

Highlighter buildHighlighter(const CodeLanguage& l)
{
  // Order decides ties, since the first alternative that matches at a position wins. Triple quotes
  // must precede plain strings, or `"""a"""` would be read as `""`, `"a"` and `""`.
  QList<std::pair<QString, Token>> alternatives;
  if (l.tripleQuotes)
    alternatives.append({uR"("""[\s\S]*?"""|'''[\s\S]*?''')"_s, Token::String});
  QStringList comments;
  if (l.slashComments)
    comments << uR"(//[^\n]*|/\*[\s\S]*?\*/)"_s;
  if (l.hashComments)
    comments << uR"(#[^\n]*)"_s;
  if (l.dashComments)
    comments << uR"(--[^\n]*)"_s;
  if (!comments.isEmpty())
    alternatives.append({comments.join(u'|'), Token::Comment});
  // Quoted strings: a quote, then escapes (a backslash and any character but a line
  // terminator) or characters other than the quote, a backslash or a line feed (backtick
  // strings may span lines), then the quote. Written unrolled and possessive: the same strings
  // as the plain alternation, in linear time and without deep backtracking.
  alternatives.append({uR"("[^"\\\n]*+(?:\\.[^"\\\n]*+)*+")"
                       uR"(|'[^'\\\n]*+(?:\\.[^'\\\n]*+)*+')"
                       uR"(|`[^`\\]*+(?:\\.[^`\\]*+)*+`)"_s,
                       Token::String});
  alternatives.append({uR"(\$[A-Za-z_]\w*)"_s, Token::Variable});
  alternatives.append(
      {uR"(\b(?:0x[0-9a-fA-F]+|\d+(?:\.\d+)?(?:[eE][+-]?\d+)?)\b)"_s, Token::Number});
  // The lookahead keeps the parenthesis out of the match. This must come before Word, which would
  // otherwise take every name.
  alternatives.append({uR"([A-Za-z_]\w*(?=\s*\())"_s, Token::Function});
  alternatives.append({uR"([A-Za-z_]\w*)"_s, Token::Word});

  Highlighter h;
  QStringList parts;
  for (const auto& [pattern, token] : alternatives) {
    // Group i + 1 belongs to alternative i, so the patterns above may use only non-capturing
    // groups; an extra capture would shift every later token.
    parts << u'(' + pattern + u')';
    h.groups << token;
  }
  h.pattern = ecmaRegex(parts.join(u'|'), true);
  return h;
}

const Highlighter& highlighterFor(const CodeLanguage& language)
{
  static const QHash<QString, Highlighter> all = [] {
    QHash<QString, Highlighter> h;
    for (const CodeLanguage& l : CodeLanguage::all())
      if (!l.markup)
        h.insert(l.key, buildHighlighter(l));
    return h;
  }();
  // The result of find() is not checked: the language must come from the table and must not be
  // markup, which highlightCode() handles before calling.
  return *all.find(language.key);
}

/// Whether `word` is a capital letter followed by ASCII letters and digits, with at least one
/// lower-case letter among them.
bool isTypeName(QStringView word)
{
  if (word.isEmpty() || word[0] < u'A' || word[0] > u'Z')
    return false;
  bool lower = false;
  // `HttpError` passes, `MAX` fails for want of a lower-case letter, and `My_Type` fails at the
  // underscore.
  for (QChar c : word.sliced(1)) {
    const bool isLower = c >= u'a' && c <= u'z';
    if (!(isLower || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
      return false;
    lower = lower || isLower;
  }
  return lower;
}

/// Appends runs, joining a plain run to a plain run before it.
class RunSink
{
public:
  explicit RunSink(const QString& text)
      : text_(text)
  {}

  void add(qsizetype from, qsizetype to, Ink ink, bool italic = false, quint16 weight = 400)
  {
    // Callers pass gaps unchecked; adjacent matches give an empty range, which adds no run.
    if (to <= from)
      return;
    // Ordinary words arrive as plain runs too, so `a + b` comes in three pieces and leaves as one
    // run.
    if (ink == Ink::CodePlain && !italic && weight == 400 && !runs_.isEmpty() &&
        runs_.back().style == plain()) {
      runs_.back().text += QStringView(text_).sliced(from, to - from);
      return;
    }
    TextRun run;
    run.text = text_.sliced(from, to - from);
    run.style = plain();
    run.style.ink = ink;
    run.style.italic = italic;
    run.style.weight = weight;
    runs_.append(std::move(run));
  }

  TextRuns take() { return std::move(runs_); }

private:
  static RunStyle plain()
  {
    RunStyle s;
    s.ink = Ink::CodePlain;
    return s;
  }

  const QString& text_;
  TextRuns runs_;
};

} // namespace

TextRuns highlightMarkup(const QString& raw)
{
  static const QRegularExpression pattern =
      ecmaRegex(uR"((<!--[\s\S]*?-->)|(</?[A-Za-z][\w:-]*)|([A-Za-z_:][\w:.\-]*)(?==))"
                uR"(|("[^"]*"|'[^']*')|(/?>))");
  const QString code = withoutLoneSurrogates(raw);
  RunSink sink(code);
  bool inTag = false;
  qsizetype emittedEnd = 0;
  QRegularExpressionMatchIterator it = pattern.globalMatch(code);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    const bool comment = m.hasCaptured(1);
    const bool tagStart = m.hasCaptured(2);
    // emittedEnd stays put, so the skipped text joins the next plain gap. In `a="b" <p>` two
    // matches are skipped, then `<p` emits offsets 0 to 6 as plain.
    if (!inTag && !comment && !tagStart)
      continue; // stays part of the plain text
    sink.add(emittedEnd, m.capturedStart(0), Ink::CodePlain);
    Ink ink = Ink::Tag;
    if (comment)
      ink = Ink::Comment;
    else if (m.hasCaptured(3))
      ink = Ink::Variable;
    else if (m.hasCaptured(4))
      ink = Ink::String;
    sink.add(m.capturedStart(0), m.capturedEnd(0), ink);
    // For `<a href="x">`, `<a` sets the flag, `href` and `"x"` get their inks, and `>` clears it.
    if (tagStart)
      inTag = true;
    else if (m.hasCaptured(5))
      inTag = false;
    emittedEnd = m.capturedEnd(0);
  }
  sink.add(emittedEnd, code.size(), Ink::CodePlain);
  return sink.take();
}

TextRuns highlightCode(const QString& raw, const CodeLanguage* language)
{
  // No expression runs on this path, so the text is passed on with its surrogates untouched.
  if (!language) {
    RunSink sink(raw);
    sink.add(0, raw.size(), Ink::CodePlain);
    return sink.take();
  }
  if (language->markup)
    return highlightMarkup(raw);

  const QString code = withoutLoneSurrogates(raw);
  const Highlighter& h = highlighterFor(*language);
  const bool sql = language->caseInsensitiveKeywords;
  const auto isKeyword = [&](QStringView word) {
    return language->keywords.contains(sql ? word.toString().toLower() : word.toString());
  };

  RunSink sink(code);
  qsizetype last = 0;
  QRegularExpressionMatchIterator it = h.pattern.globalMatch(code);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    const qsizetype start = m.capturedStart(0);
    const qsizetype end = m.capturedEnd(0);
    sink.add(last, start, Ink::CodePlain);
    last = end;
    Token token = Token::Word;
    // Each alternative is wholly one group, so just one outer group takes part in a match and the
    // first hit is the answer.
    for (qsizetype g = 0; g < h.groups.size(); ++g) {
      if (m.hasCaptured(int(g + 1))) {
        token = h.groups[g];
        break;
      }
    }
    const QStringView text = m.capturedView(0);
    switch (token) {
    case Token::Comment:
      sink.add(start, end, Ink::Comment, true);
      break;
    case Token::String:
      sink.add(start, end, Ink::String);
      break;
    case Token::Variable:
      sink.add(start, end, Ink::Variable);
      break;
    case Token::Number:
      sink.add(start, end, Ink::Number);
      break;
    case Token::Function:
      // A keyword before a parenthesis, as in `if (`, matches the Function alternative first, so
      // it has to be tested for here as well.
      sink.add(start, end, isKeyword(text) ? Ink::Keyword : Ink::Function);
      break;
    case Token::Word:
      if (isKeyword(text))
        sink.add(start, end, Ink::Keyword, false, sql ? 600 : 400);
      else
        sink.add(start, end, isTypeName(text) ? Ink::Type : Ink::CodePlain);
      break;
    }
  }
  // The text after the last match, or the whole text when nothing matched.
  sink.add(last, code.size(), Ink::CodePlain);
  return sink.take();
}

} // namespace quorel::text
