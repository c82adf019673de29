/*
 * Rewrites JavaScript-style patterns for PCRE2, compiles them and prepares text for matching and
 * trimming. The translator makes one pass, tracking whether it is inside a character class,
 * because dots, dollars and white-space escapes need different output there. The white-space set
 * is spelt twice, as class text for patterns and as a code-point test, and the two must stay
 * equal.
 */
#include "text/ecma_regex.h"

namespace quorel::text {

namespace {

// Has no brackets of its own, so it can also be spliced into an open class: `[\s,]` must not gain
// a nested bracket.
constexpr QStringView spaceClassBody =
    u"\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}"
    u"\\x{205F}\\x{3000}\\x{FEFF}";
constexpr QStringView dotClass = u"[^\\n\\r\\x{2028}\\x{2029}]";

bool isHex(QChar c)
{
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

QString ecmaToPcre(QStringView pattern, bool multiline)
{
  QString out;
  out.reserve(pattern.size() * 2);
  bool inClass = false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    // An escape is consumed as a pair, so `\]` does not close a class and `\.` is not taken for a
    // dot.
    if (c == u'\\' && i + 1 < pattern.size()) {
      const QChar e = pattern[i + 1];
      if (e == u's') {
        if (inClass) {
          out += spaceClassBody;
        } else {
          out += u'[';
          out += spaceClassBody;
          out += u']';
        }
        ++i;
      } else if (e == u'S' && !inClass) {
        out += u"[^";
        out += spaceClassBody;
        out += u']';
        ++i;
      } else if (e == u'u' && i + 5 < pattern.size() && isHex(pattern[i + 2]) &&
                 isHex(pattern[i + 3]) && isHex(pattern[i + 4]) && isHex(pattern[i + 5])) {
        out += u"\\x{";
        out += pattern.sliced(i + 2, 4);
        out += u'}';
        i += 5;
      } else {
        // Other escapes mean the same to both (inside a class `[\s\S]` stays "anything").
        out += c;
        out += e;
        ++i;
      }
      continue;
    }
    if (inClass) {
      if (c == u']')
        inClass = false;
      out += c;
      continue;
    }
    if (c == u'[') {
      inClass = true;
      out += c;
      // A leading "]" or "^]" is a literal in PCRE2 but an empty class in JavaScript; the
      // patterns here never use either.
    } else if (c == u'.') {
      out += dotClass;
    } else if (c == u'$' && !multiline) {
      out += u"\\z";
    } else {
      out += c;
    }
  }
  return out;
}

QRegularExpression ecmaRegex(QStringView pattern, bool multiline)
{
  QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
  if (multiline)
    options |= QRegularExpression::MultilineOption;
  QRegularExpression re(ecmaToPcre(pattern, multiline), options);
  Q_ASSERT_X(re.isValid(), "ecmaRegex", qPrintable(re.errorString()));
  re.optimize();
  return re;
}

QString withoutLoneSurrogates(QString text)
{
  const qsizetype n = text.size();
  // The first scan only reads, so text without lone surrogates is returned without detaching the
  // string.
  const QChar* data = text.constData();
  qsizetype i = 0;
  for (; i < n; ++i) {
    const QChar c = data[i];
    if (c.isHighSurrogate() && i + 1 < n && data[i + 1].isLowSurrogate()) {
      ++i;
      continue;
    }
    if (c.isSurrogate())
      break;
  }
  if (i == n)
    return text;
  // data() detaches a shared string. The second scan resumes at the first lone surrogate, and
  // one-for-one replacement keeps every offset.
  QChar* w = text.data();
  for (; i < n; ++i) {
    if (w[i].isHighSurrogate() && i + 1 < n && w[i + 1].isLowSurrogate()) {
      ++i;
      continue;
    }
    if (w[i].isSurrogate())
      w[i] = QChar::ReplacementCharacter;
  }
  return text;
}

bool isEcmaSpace(QChar c)
{
  const char16_t u = c.unicode();
  return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0xA0 || u == 0x1680 ||
         (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F ||
         u == 0x3000 || u == 0xFEFF;
}

QStringView ecmaTrimmed(QStringView text)
{
  qsizetype a = 0;
  qsizetype b = text.size();
  while (a < b && isEcmaSpace(text[a]))
    ++a;
  // Stopping at `a` makes all-white text an empty view. The result points into the caller's text,
  // which must outlive it.
  while (b > a && isEcmaSpace(text[b - 1]))
    --b;
  return text.sliced(a, b - a);
}

} // namespace quorel::text
