/*
 * Reads message markup in three nested passes. formatMessage splits the body at code fences,
 * formatInline splits the pieces at underlines, spoilers and labelled links, and plainSpans
 * handles the rest. Each pass hands the text between its matches down to the next, and the runs
 * are appended in text order. One spoiler counter runs through all pieces of a message, so ids do
 * not repeat. plainText instead strips the marks by successive replacements, and directionOf
 * decides by counting words.
 */
#include "text/message_markup.h"

#include "text/code_language.h"
#include "text/ecma_regex.h"

using namespace Qt::StringLiterals;

namespace quorel::text {

namespace {

// The lazy group ends a fence at the next three backticks; an opening without a closing does not
// match and stays text.
const QRegularExpression& blockPattern()
{
  static const QRegularExpression re = ecmaRegex(u"```([\\s\\S]*?)```");
  return re;
}

// formatInline reads the groups by number: 2 is the underlined text, 4 the spoiler, 6 the label
// and 7 the address. A group added in front shifts them.
const QRegularExpression& extraPattern()
{
  static const QRegularExpression re =
      ecmaRegex(uR"((__(.+?)__)|(\|\|(.+?)\|\|)|(\[([^\]\n]+)\]\((https?://[^)\s]+)\)))");
  return re;
}

const QRegularExpression& inlinePattern()
{
  static const QRegularExpression re =
      ecmaRegex(uR"((\*\*(.+?)\*\*)|(~~(.+?)~~)|(`([^`]+?)`)|(\b_(.+?)_\b))"
                uR"(|(https?://[^\s<>()]+[^\s<>().,;:!?]))"
                uR"(|((?<![\w@])@([\p{L}\p{N}_.\-]{1,63}[\p{L}\p{N}_])))"
                uR"(|((?<![\p{L}\p{N}\p{M}_&#/\u200c])#([\p{L}\p{N}\p{M}_\u200c]{1,64})))");
  return re;
}

/// A tag of ASCII digits, underscores and zero-width non-joiners only is no hashtag.
bool isNumericTag(QStringView tag)
{
  // "2024" and "1_0" are numeric, "v2" is not.
  for (QChar c : tag) {
    if (!((c >= u'0' && c <= u'9') || c == u'_' || c == QChar(0x200C)))
      return false;
  }
  return !tag.isEmpty();
}

// Adds a run unless the text is empty, so adjacent matches leave no empty runs between them and an
// empty list means there is no text at all.
void append(TextRuns& runs, QStringView text, const RunStyle& style, Tap tap = Tap::None,
            const QString& target = {}, int spoiler = -1)
{
  if (text.isEmpty())
    return;
  runs.append(TextRun{text.toString(), style, tap, target, spoiler});
}

RunStyle linkStyle(RunStyle s)
{
  s.ink = Ink::Link;
  s.underline = true;
  s.decoration = Ink::Link;
  return s;
}

/// Level 3: emphasis, code, bare addresses, mentions and hashtags.
void plainSpans(TextRuns& runs, QStringView text, const RunStyle& style,
                const QSet<QString>& highlightNames)
{
  qsizetype last = 0;
  QRegularExpressionMatchIterator it = inlinePattern().globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    append(runs, text.sliced(last, m.capturedStart(0) - last), style);
    last = m.capturedEnd(0);
    RunStyle s = style;
    if (m.hasCaptured(2)) {
      s.weight = 700;
      // The inner text is not parsed again: "**a _b_**" becomes one bold run reading "a _b_".
      append(runs, m.capturedView(2), s);
    } else if (m.hasCaptured(4)) {
      s.strike = true;
      append(runs, m.capturedView(4), s);
    } else if (m.hasCaptured(6)) {
      s.mono = true;
      s.ink = Ink::CodeText;
      s.fill = Fill::Code;
      append(runs, m.capturedView(6), s);
    } else if (m.hasCaptured(8)) {
      s.italic = true;
      append(runs, m.capturedView(8), s);
    } else if (m.hasCaptured(9)) {
      append(runs, m.capturedView(9), linkStyle(s), Tap::Link, m.captured(9));
    } else if (m.hasCaptured(13)) {
      // A numeric tag has matched already, so it is put back as ordinary text, "#" included.
      if (isNumericTag(m.capturedView(13))) {
        append(runs, m.capturedView(12), s);
      } else {
        s.ink = Ink::Link;
        append(runs, m.capturedView(12), s, Tap::Hashtag, m.captured(13));
      }
    } else if (m.hasCaptured(11)) {
      const QString name = m.captured(11);
      s.weight = 600;
      // Names are compared in lower case, but the tap target keeps the name as written.
      if (highlightNames.contains(name.toLower())) {
        s.ink = Ink::Danger;
        s.fill = Fill::MentionHighlight;
      } else {
        s.ink = Ink::Link;
      }
      append(runs, m.capturedView(10), s, Tap::Mention, name);
    }
  }
  append(runs, text.sliced(last), style);
}

/// Drops one line feed (with its carriage return) at the end of the text before a code block
/// and at the start of the text after it: the block stands on lines of its own.
QStringView besideBlock(QStringView piece, bool blockBefore, bool blockAfter)
{
  // Only one line break goes on each side, so a blank line left on purpose survives: "a\n\n"
  // before a fence becomes "a\n". A single "\n" between two fences leaves nothing and yields no
  // text block.
  if (blockBefore) {
    if (piece.startsWith(u"\r\n"))
      piece = piece.sliced(2);
    else if (piece.startsWith(u'\n'))
      piece = piece.sliced(1);
  }
  if (blockAfter) {
    if (piece.endsWith(u"\r\n"))
      piece.chop(2);
    else if (piece.endsWith(u'\n'))
      piece.chop(1);
  }
  return piece;
}

/// One line of code standing for a whole fence in a preview: the first line that is not blank,
/// followed by "…" when more lines follow.
QString previewLine(const QString& code)
{
  const QStringList lines = code.split(u'\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith(u'\r'))
      line.chop(1);
    // Trimming serves the test only; the line returned keeps its indentation.
    if (ecmaTrimmed(line).isEmpty())
      continue;
    // Blank lines do not count as more code: "a\n\n" gives "a", while "a\n\nb" gives "a …".
    for (qsizetype j = i + 1; j < lines.size(); ++j) {
      if (!ecmaTrimmed(lines[j]).isEmpty())
        return line + u" …"_s;
    }
    return line;
  }
  return {};
}

// Replaces all matches in one pass. What `replacement` returns is not searched again, and a text
// without a match is returned as it is.
template <class Fn>
QString replaceMatches(const QString& text, const QRegularExpression& re, Fn replacement)
{
  QString out;
  qsizetype last = 0;
  QRegularExpressionMatchIterator it = re.globalMatch(text);
  if (!it.hasNext())
    return text;
  out.reserve(text.size());
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    out += QStringView(text).sliced(last, m.capturedStart(0) - last);
    out += replacement(m);
    last = m.capturedEnd(0);
  }
  out += QStringView(text).sliced(last);
  return out;
}

// directionOf's character classes, by code point.
bool isLtrLetter(char32_t c)
{
  // Code points above U+FFFF, such as the emoji U+1F600, belong to neither class and so give a
  // word no direction.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2B8) || (c >= 0x300 && c <= 0x590) ||
         (c >= 0x800 && c <= 0x1FFF) || (c >= 0x2C00 && c <= 0xFB1C) ||
         (c >= 0xFDFE && c <= 0xFE6F) || (c >= 0xFEFD && c <= 0xFFFF);
}

bool isRtlLetter(char32_t c)
{
  return (c >= 0x591 && c <= 0x7FF) || (c >= 0xFB1D && c <= 0xFDFD) || (c >= 0xFE70 && c <= 0xFEFC);
}

enum class WordDirection
{
  None,
  Ltr,
  Rtl
};

// Works on code points, not UTF-16 units: the halves of a surrogate pair fall in the left-to-right
// ranges and would make an emoji count as a letter. The first loop stops at the first
// left-to-right letter, so a right-to-left letter after it changes nothing.
WordDirection wordDirection(QStringView word)
{
  // Right to left when a right-to-left letter comes before any left-to-right one.
  for (char32_t c : word.toUcs4()) {
    if (isLtrLetter(c))
      break;
    if (isRtlLetter(c))
      return WordDirection::Rtl;
  }
  if (word.startsWith(u"http://"))
    return WordDirection::None;
  for (char32_t c : word.toUcs4()) {
    if (isLtrLetter(c))
      return WordDirection::Ltr;
  }
  return WordDirection::None;
}

} // namespace

TextRuns formatInline(QStringView text, const QSet<QString>& highlightNames, int* nextSpoiler)
{
  TextRuns runs;
  const RunStyle base;
  qsizetype last = 0;
  // Text on either side of a match is parsed separately, so level 3 markup cannot span one: in
  // "**a ||b|| c**" the asterisks stay literal.
  QRegularExpressionMatchIterator it = extraPattern().globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    plainSpans(runs, text.sliced(last, m.capturedStart(0) - last), base, highlightNames);
    last = m.capturedEnd(0);
    if (m.hasCaptured(2)) {
      RunStyle underlined = base;
      underlined.underline = true;
      underlined.decoration = Ink::Text;
      // Underlined text still goes through level 3 with the underline as its base style, so
      // "__**a**__" is bold and underlined.
      plainSpans(runs, m.capturedView(2), underlined, highlightNames);
    } else if (m.hasCaptured(4)) {
      // Spoiler text is taken literally, without level 3. Each spoiler uses the next id and moves
      // the caller's counter on, so `nextSpoiler` must point to a valid int.
      append(runs, m.capturedView(4), base, Tap::None, {}, (*nextSpoiler)++);
    } else if (m.hasCaptured(6)) {
      append(runs, m.capturedView(6), linkStyle(base), Tap::Link, m.captured(7));
    }
  }
  plainSpans(runs, text.sliced(last), base, highlightNames);
  return runs;
}

FormattedText formatMessage(const QString& rawBody, const QSet<QString>& highlightNames,
                            bool preview)
{
  const QString body = withoutLoneSurrogates(rawBody);
  FormattedText out;
  out.rightToLeft = directionOf(body) == Qt::RightToLeft;
  int spoilers = 0;

  TextRuns runs;
  // Closes the current text block. The exchange leaves `runs` empty for the next one, and no block
  // is made when there is nothing to hold.
  const auto endText = [&] {
    if (runs.isEmpty())
      return;
    TextBlock b;
    b.rightToLeft = out.rightToLeft;
    b.runs = std::exchange(runs, {});
    out.blocks.append(std::move(b));
  };

  qsizetype last = 0;
  bool afterBlock = false;
  QRegularExpressionMatchIterator it = blockPattern().globalMatch(body);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    const QStringView before = QStringView(body).sliced(last, m.capturedStart(0) - last);
    last = m.capturedEnd(0);
    const ParsedCode parsed = parseCode(m.captured(1));
    // In a preview the runs pile up across fences and endText is called only after the loop, which
    // is what keeps them in one block. Line breaks around the fence stay.
    if (preview) {
      runs += formatInline(before, highlightNames, &spoilers);
      RunStyle s;
      s.mono = true;
      s.smaller = true;
      s.ink = Ink::CodeText;
      append(runs, previewLine(parsed.code), s);
      continue;
    }
    runs += formatInline(besideBlock(before, afterBlock, true), highlightNames, &spoilers);
    // The text before the fence must be closed before the code block is appended, or the blocks
    // would change places.
    endText();
    TextBlock code;
    code.kind = TextBlock::Kind::Code;
    code.code = parsed.code;
    code.language = parsed.language;
    out.blocks.append(std::move(code));
    afterBlock = true;
  }
  // The text after the last fence, or the whole body when it has none.
  const QStringView rest = QStringView(body).sliced(last);
  runs += formatInline(preview ? rest : besideBlock(rest, afterBlock, false), highlightNames,
                       &spoilers);
  endText();
  out.spoilers = spoilers;
  return out;
}

QString plainText(const QString& rawBody)
{
  static const QRegularExpression fence = ecmaRegex(u"```[\\s\\S]*?```");
  static const QRegularExpression underline = ecmaRegex(u"__(.+?)__");
  static const QRegularExpression spoiler = ecmaRegex(uR"(\|\|(.+?)\|\|)");
  static const QRegularExpression link = ecmaRegex(uR"(\[([^\]\n]+)\]\((https?://[^)\s]+)\))");
  static const QRegularExpression bold = ecmaRegex(uR"(\*\*(.+?)\*\*)");
  static const QRegularExpression strike = ecmaRegex(u"~~(.+?)~~");
  static const QRegularExpression code = ecmaRegex(u"`([^`]+?)`");

  QString text = withoutLoneSurrogates(rawBody);
  // Fences go first, so that marks inside code vanish with it and are not taken for markup.
  text = replaceMatches(text, fence, [](const QRegularExpressionMatch&) { return u"[code]"_s; });
  const auto group1 = [](const QRegularExpressionMatch& m) { return m.captured(1); };
  text = replaceMatches(text, underline, group1);
  // A hidden text of 3 units shows 3 blocks, one of 20 shows 8: neither its words nor its full
  // length can be read.
  text = replaceMatches(text, spoiler, [](const QRegularExpressionMatch& m) {
    return QString(std::min<qsizetype>(m.capturedLength(1), 8), QChar(0x2592));
  });
  text = replaceMatches(text, link, group1);
  text = replaceMatches(text, bold, group1);
  text = replaceMatches(text, strike, group1);
  text = replaceMatches(text, code, group1);
  text.replace(u'\n', u' ');
  return text;
}

Qt::LayoutDirection directionOf(QStringView text)
{
  // Trimming makes the first word start at 0; from there `i` moves to the start of the next word
  // on each round, so no word is empty.
  const QStringView trimmed = ecmaTrimmed(text);
  int counted = 0;
  int rtl = 0;
  qsizetype i = 0;
  while (i < trimmed.size()) {
    qsizetype j = i;
    while (j < trimmed.size() && !isEcmaSpace(trimmed[j]))
      ++j;
    switch (wordDirection(trimmed.sliced(i, j - i))) {
    case WordDirection::Rtl:
      ++rtl;
      ++counted;
      break;
    case WordDirection::Ltr:
      ++counted;
      break;
    case WordDirection::None:
      break;
    }
    i = j;
    while (i < trimmed.size() && isEcmaSpace(trimmed[i]))
      ++i;
  }
  // The share must exceed 40 %: 1 of 2 words is right to left, 2 of 5 is not. Text without any
  // directed word is left to right.
  return counted > 0 && rtl > 0.4 * counted ? Qt::RightToLeft : Qt::LeftToRight;
}

} // namespace quorel::text
