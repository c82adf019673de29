/*
 * Feeds short texts through the markup, entity, link, direction and code functions and compares
 * the results with expected strings. Runs and blocks are first flattened into a compact notation
 * by the describe overloads, the block version calling the run-list version and that one the
 * single-run version, so a row can state text, look and tap target in one literal. A change to
 * that notation therefore breaks expectations across the message, entity and highlighting tables
 * at once. The tests share no fixture or state: each slot builds its input, makes its calls and
 * compares, so the slots can run alone or in any order.
 */
#include "text/code_highlight.h"
#include "text/code_language.h"
#include "text/ecma_regex.h"
#include "text/entity_text.h"
#include "text/link_target.h"
#include "text/message_markup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace quorel::text;
using namespace Qt::StringLiterals;

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point at an
// ink added later. Until it gets a case here it prints as an empty name, which leaves an empty
// entry between the braces.
QString inkName(Ink ink)
{
  switch (ink) {
  case Ink::Current:
    return u"current"_s;
  case Ink::Text:
    return u"text"_s;
  case Ink::Link:
    return u"link"_s;
  case Ink::CodeText:
    return u"code"_s;
  case Ink::Danger:
    return u"danger"_s;
  case Ink::CodePlain:
    return u"plain"_s;
  case Ink::Keyword:
    return u"kw"_s;
  case Ink::String:
    return u"str"_s;
  case Ink::Comment:
    return u"com"_s;
  case Ink::Number:
    return u"num"_s;
  case Ink::Function:
    return u"fn"_s;
  case Ink::Variable:
    return u"var"_s;
  case Ink::Type:
    return u"type"_s;
  case Ink::Tag:
    return u"tag"_s;
  }
  return {};
}

/// One run as `text{attributes}`: weight, i, u (with its ink when set), s, mono, small, ink,
/// fill, the tap with its target and the spoiler id. Plain text runs have no braces.
QString describe(const TextRun& r, Ink plainInk)
{
  // The order of the checks below is the order inside the braces, and expected strings depend on
  // it: ink comes first, then weight, so a mention reads {link,w600,mention:bob}. Moving a check
  // or adding one in the middle changes existing rows.
  QStringList a;
  const RunStyle& s = r.style;
  // The ink that counts as ordinary is the caller's choice: Text for messages, CodePlain for
  // highlighted code. A run in that ink with no other attribute prints without braces.
  if (s.ink != plainInk)
    a << inkName(s.ink);
  if (s.weight != 400)
    a << u"w"_s + QString::number(s.weight);
  if (s.italic)
    a << u"i"_s;
  // A decoration of Current means the line follows the ink of the text and prints as a bare u.
  // Another ink is spelled out, which is how __x__ (u:text) is told from a link (u:link).
  if (s.underline)
    a << (s.decoration == Ink::Current ? u"u"_s : u"u:"_s + inkName(s.decoration));
  if (s.strike)
    a << u"s"_s;
  if (s.mono)
    a << u"mono"_s;
  if (s.smaller)
    a << u"small"_s;
  if (s.fill == Fill::Code)
    a << u"fill=code"_s;
  if (s.fill == Fill::MentionHighlight)
    a << u"fill=mention"_s;
  if (r.tap == Tap::Link)
    a << u"open:"_s + r.target;
  if (r.tap == Tap::Mention)
    a << u"mention:"_s + r.target;
  if (r.tap == Tap::Hashtag)
    a << u"hashtag:"_s + r.target;
  // Spoiler ids count from 0, so 0 is a real spoiler and a negative value means the run is in
  // none.
  if (r.spoiler >= 0)
    a << u"spoiler"_s + QString::number(r.spoiler);
  // Text is not escaped, so a brace or bar in the input looks like notation. Rows with such
  // characters, such as the unclosed spoiler ||a, still compare exactly but must be read with
  // care.
  return a.isEmpty() ? r.text : r.text + u'{' + a.join(u',') + u'}';
}

QString describe(const TextRuns& runs, Ink plainInk = Ink::Text)
{
  QStringList parts;
  for (const TextRun& r : runs)
    parts << describe(r, plainInk);
  // A run of one space between two others shows as three spaces between bars, as in b{w700} |   |
  // s{s}. Those spaces are part of the expectation.
  return parts.join(u" | "_s);
}

/// Blocks as lines: text blocks as their runs, code as `[code lang] code`, quotes as
/// `[quote] runs` (`[quote+]` when expandable), `rtl:` in front of right-to-left blocks.
QString describe(const FormattedText& f)
{
  QStringList lines;
  for (const TextBlock& b : f.blocks) {
    // Direction belongs to the block, not to the whole message, so one result can mix lines with
    // and without the prefix.
    QString line = b.rightToLeft ? u"rtl:"_s : QString();
    switch (b.kind) {
    case TextBlock::Kind::Text:
      line += describe(b.runs);
      break;
    case TextBlock::Kind::Code:
      // The code is printed raw with its line breaks, so one code block may fill several lines of
      // the result. A block without a language prints as "[code ] " with the space kept.
      line += u"[code "_s + b.language + u"] "_s + b.code;
      break;
    case TextBlock::Kind::Quote:
      line += u"[quote] "_s + describe(b.runs);
      break;
    case TextBlock::Kind::ExpandableQuote:
      line += u"[quote+] "_s + describe(b.runs);
      break;
    }
    lines << line;
  }
  return lines.join(u'\n');
}

// Malformed JSON is not reported: the parse gives a null document and so an empty array. A typing
// slip in a literal then shows up as text without formatting rather than as a parse error.
QJsonArray entities(const char* json)
{
  return QJsonDocument::fromJson(json).array();
}

} // namespace

// QtTest runs each private slot as a test. Where a slot has a partner ending in _data, that one
// fills the table first and the test runs once per row, fetching columns by name; a QFETCH type
// has to match the type given to addColumn.
class TestText : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  // ---- patterns ----

  void ecmaTranslation_data()
  {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<bool>("matches");
    // ECMAScript counts NBSP, U+202F, U+3000 and U+FEFF as white space. The translated \s has to
    // take them, and its negations, both \S and \s inside a negated class, have to refuse them.
    QTest::newRow("\\s takes NBSP") << u"a\\sb"_s << u"a\u00A0b"_s << true;
    QTest::newRow("\\s takes U+202F") << u"a\\sb"_s << u"a\u202Fb"_s << true;
    QTest::newRow("\\s takes U+3000") << u"a\\sb"_s << u"a\u3000b"_s << true;
    QTest::newRow("\\s takes U+FEFF") << u"a\\sb"_s << u"a\uFEFFb"_s << true;
    QTest::newRow("\\S refuses NBSP") << u"a\\Sb"_s << u"a\u00A0b"_s << false;
    QTest::newRow("[^\\s] refuses U+3000") << u"a[^\\s]b"_s << u"a\u3000b"_s << false;
    // In ECMAScript the dot stops at CR, U+2028 and U+2029 as well as at LF. The Arabic letter two
    // rows on shows that the translated dot still takes characters beyond ASCII.
    QTest::newRow(". refuses CR") << u"a.b"_s << u"a\rb"_s << false;
    QTest::newRow(". refuses U+2028") << u"a.b"_s << u"a\u2028b"_s << false;
    QTest::newRow(". refuses U+2029") << u"a.b"_s << u"a\u2029b"_s << false;
    QTest::newRow(". takes a letter") << u"a.b"_s << u"a\u0628b"_s << true;
    QTest::newRow("\\w is ASCII") << u"^\\w$"_s << u"\u0628"_s << false;
    QTest::newRow("\\d is ASCII") << u"^\\d$"_s << u"\u06F1"_s << false;
    // The Arabic letter is not a word character under ASCII rules, so a boundary lies between it
    // and the x and the pattern matches. Under Unicode rules both would be word characters and
    // there would be no boundary.
    QTest::newRow("\\b is ASCII") << u"\\bx"_s << u"\u0628x"_s << true;
    QTest::newRow("\\u escape") << u"^\\u200c$"_s << u"\u200C"_s << true;
    // PCRE lets $ match before a final line feed unless told otherwise; ECMAScript without its
    // multiline flag does not.
    QTest::newRow("$ is the very end") << u"a$"_s << u"a\n"_s << false;
    QTest::newRow("[\\s\\S] takes everything") << u"^[\\s\\S]+$"_s << u"a\n\u2028\r"_s << true;
  }

  void ecmaTranslation()
  {
    QFETCH(QString, pattern);
    QFETCH(QString, subject);
    QFETCH(bool, matches);
    const QRegularExpression re = ecmaRegex(pattern);
    // Validity is checked first because an invalid pattern matches nothing, which would let the
    // rows that expect false pass for the wrong reason.
    QVERIFY2(re.isValid(), qPrintable(re.errorString()));
    QCOMPARE(re.match(subject).hasMatch(), matches);
  }

  void loneSurrogates()
  {
    const QString pair = u"😀"_s;
    // Seven UTF-16 units: a, a high half, b, a low half, a whole pair and a high half at the very
    // end. The three unpaired halves each become one U+FFFD while the pair stays, so the length is
    // still seven and offsets into the text keep their meaning.
    QString broken = u"a"_s + pair[0] + u"b"_s + pair[1] + pair + QChar(0xD800);
    const QString fixed = withoutLoneSurrogates(broken);
    QCOMPARE(fixed.size(), broken.size());
    QCOMPARE(fixed, u"a\uFFFDb\uFFFD"_s + pair + u"\uFFFD"_s);
    // Formatting goes on over a text QRegularExpression would refuse, positions intact.
    const FormattedText f = formatMessage(u"**b**"_s + QChar(0xDC00) + u" #tag"_s);
    QCOMPARE(describe(f), u"b{w700} | \uFFFD  | #tag{link,hashtag:tag}"_s);
  }

  // ---- message markup ----

  void messageRuns_data()
  {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("runs");
    QTest::newRow("plain") << u"hello"_s << u"hello"_s;
    QTest::newRow("bold, strike, italic")
        << u"**b** ~~s~~ _i_"_s << u"b{w700} |   | s{s} |   | i{i}"_s;
    QTest::newRow("inline code is literal")
        << u"`a **b** #c`"_s << u"a **b** #c{code,mono,fill=code}"_s;
    QTest::newRow("code may span lines") << u"`a\nb`"_s << u"a\nb{code,mono,fill=code}"_s;
    QTest::newRow("bold does not span lines") << u"**a\nb**"_s << u"**a\nb**"_s;
    // Bold takes its content literally apart from the weight, so the tag gets no tap. Underline,
    // in the next row, is read further: bold, mention and hashtag inside it keep their own looks
    // and taps and gain the underline.
    QTest::newRow("hashtag inside bold has no tap") << u"**#tag**"_s << u"#tag{w700}"_s;
    QTest::newRow("nesting: inside underline")
        << u"__a **b** @bob #t__"_s
        << u"a {u:text} | b{w700,u:text} |  {u:text} | @bob{link,w600,u:text,mention:bob} | "
           u" {u:text} | #t{link,u:text,hashtag:t}"_s;
    // The underline is found first and splits the text, which leaves two asterisks on either side
    // with no partner in their own piece, so they stay as typed.
    QTest::newRow("underline read before bold") << u"**__x__**"_s << u"** | x{u:text} | **"_s;
    QTest::newRow("spoiler is literal")
        << u"a ||**b** https://x.io|| c"_s << u"a  | **b** https://x.io{spoiler0} |  c"_s;
    QTest::newRow("spoilers numbered") << u"||a|| ||b||"_s << u"a{spoiler0} |   | b{spoiler1}"_s;
    QTest::newRow("spoiler on one line only") << u"||a\nb||"_s << u"||a\nb||"_s;
    QTest::newRow("labelled link") << u"see [the docs](https://x.io/a?b=1)"_s
                                   << u"see  | the docs{link,u:link,open:https://x.io/a?b=1}"_s;
    QTest::newRow("labelled link label is literal")
        << u"[**a**](http://x.io)"_s << u"**a**{link,u:link,open:http://x.io}"_s;
    QTest::newRow("labelled link of another scheme")
        << u"[a](ftp://x.io)"_s << u"[a](ftp://x.io)"_s;
    // The space keeps the labelled form from matching. The address inside is then picked up by
    // itself and ends at that space, leaving "[a](" and " b)" as plain text around it.
    QTest::newRow("labelled link with a space")
        << u"[a](https://x.io/a b)"_s
        << u"[a]( | https://x.io/a{link,u:link,open:https://x.io/a} |  b)"_s;
    QTest::newRow("address loses the full stop")
        << u"go to https://x.io/a."_s
        << u"go to  | https://x.io/a{link,u:link,open:https://x.io/a} | ."_s;
    // Trailing punctuation is handed back to the text, and an opening bracket ends an address, so
    // "(p)" is not part of the second link.
    QTest::newRow("address loses ?! and stops before (")
        << u"https://x.io/a?! https://y.io/(p)"_s
        << u"https://x.io/a{link,u:link,open:https://x.io/a} | ?!  | "
           u"https://y.io/{link,u:link,open:https://y.io/} | (p)"_s;
    QTest::newRow("addresses need http")
        << u"www.x.io x@y.io +98 912"_s << u"www.x.io x@y.io +98 912"_s;
    QTest::newRow("mention ends before full stop")
        << u"hi @ali.reza."_s << u"hi  | @ali.reza{link,w600,mention:ali.reza} | ."_s;
    QTest::newRow("e-mail @ starts no mention") << u"me@host.io"_s << u"me@host.io"_s;
    QTest::newRow("one letter is no mention") << u"@a b"_s << u"@a b"_s;
    QTest::newRow("@@ is no mention") << u"@@bob"_s << u"@@bob"_s;
    QTest::newRow("Persian mention") << u"@علی"_s << u"@علی{link,w600,mention:علی}"_s;
    // A name is cut at 64 characters rather than rejected: of 70 letters, 64 form the mention and
    // the other 6 follow as plain text. Hashtags have the same limit, see the row of 65 letters
    // below.
    QTest::newRow("mention of 70 letters")
        << u"@"_s + QString(70, u'a')
        << u"@"_s + QString(64, u'a') + u"{link,w600,mention:"_s + QString(64, u'a') + u"} | "_s +
               QString(6, u'a');
    QTest::newRow("hashtag") << u"#news"_s << u"#news{link,hashtag:news}"_s;
    // ASCII digits and underscores alone make no hashtag, so "#123_4" stays text. Persian digits
    // do make one, as the next row shows.
    QTest::newRow("numeric hashtag is plain") << u"#123_4"_s << u"#123_4"_s;
    QTest::newRow("Persian digits are a hashtag") << u"#۱۴۰۳"_s << u"#۱۴۰۳{link,hashtag:۱۴۰۳}"_s;
    QTest::newRow("hashtag with ZWNJ")
        << u"#می\u200Cروم"_s << u"#می\u200Cروم{link,hashtag:می\u200Cروم}"_s;
    QTest::newRow("lone #") << u"a # b #"_s << u"a # b #"_s;
    QTest::newRow("# after letter, &, #, /") << u"a#b &#c ##d /#e"_s << u"a#b &#c ##d /#e"_s;
    QTest::newRow("hashtag of 65 letters")
        << u"#"_s + QString(65, u'x')
        << u"#"_s + QString(64, u'x') + u"{link,hashtag:"_s + QString(64, u'x') + u"} | x"_s;
    QTest::newRow("snake_case stays plain") << u"a snake_case_word"_s << u"a snake_case_word"_s;
    QTest::newRow("italic word") << u"an _it_ word"_s << u"an  | it{i} |  word"_s;
    QTest::newRow("unclosed markers") << u"**a ~~b `c [d]("_s << u"**a ~~b `c [d]("_s;
    QTest::newRow("unclosed fence") << u"```py\nprint(1)"_s << u"```py\nprint(1)"_s;
  }

  void messageRuns()
  {
    QFETCH(QString, body);
    QFETCH(QString, runs);
    const FormattedText f = formatMessage(body);
    // These bodies fit in one block at most, and value(0) gives a default block if there is none,
    // so an empty result would fail the comparison rather than index out of range.
    QVERIFY(f.blocks.size() <= 1);
    QCOMPARE(describe(f.blocks.value(0).runs), runs);
    QCOMPARE(f.revealTogether, false);
  }

  void ownMentions_data()
  {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("runs");
    // Own names are compared without regard to case, while the tap target keeps the case that was
    // typed: "@Sara" matches "sara" but opens Sara. The whole name has to match, so "@sarah" in
    // the next row is somebody else.
    QTest::newRow("own, other case")
        << u"@Sara"_s << u"@Sara{danger,w600,fill=mention,mention:Sara}"_s;
    QTest::newRow("longer name is not own") << u"@sarah"_s << u"@sarah{link,w600,mention:sarah}"_s;
    QTest::newRow("someone else") << u"@bob"_s << u"@bob{link,w600,mention:bob}"_s;
  }

  void ownMentions()
  {
    QFETCH(QString, body);
    QFETCH(QString, runs);
    const FormattedText f = formatMessage(body, {u"sara"_s});
    QCOMPARE(describe(f.blocks.value(0).runs), runs);
  }

  void messageBlocks_data()
  {
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QString>("blocks");
    QTest::newRow("empty") << QString() << false << QString();
    // With a known language the indentation of the first code line stays and the end is trimmed.
    // The line breaks touching the fence are dropped too; had they stayed in the text, blank lines
    // would show around the block.
    QTest::newRow("fence with language") << u"look:\n```python\n  x = 1  \n```\ndone"_s << false
                                         << u"look:\n[code python]   x = 1\ndone"_s;
    QTest::newRow("fence without language")
        << u"```\n  x = 1\n```"_s << false << u"[code ] x = 1"_s;
    QTest::newRow("unknown language stays in the code")
        << u"```brainfuck\n+++\n```"_s << false << u"[code ] brainfuck\n+++"_s;
    // One line break next to a fence is dropped and a further one stays, so the blank lines after
    // a and before b survive. The lone break between the two fences makes no text block of its
    // own.
    QTest::newRow("two fences, blank lines kept")
        << u"a\n\n```js\nf()\n```\n```sql\nselect\n```\n\nb"_s << false
        << u"a\n\n[code js] f()\n[code sql] select\n\nb"_s;
    // In a preview a fence becomes a small mono run inside the text instead of a block. Its first
    // line that is not blank is shown, with " …" added when more code follows; the single line in
    // the next row gets no ellipsis.
    QTest::newRow("preview: one line of code")
        << u"see ```py\n\nx = 1\ny = 2\n``` **ok**"_s << true
        << u"see  | x = 1 …{code,mono,small} |   | ok{w700}"_s;
    QTest::newRow("preview: single line")
        << u"```a = 1```"_s << true << u"a = 1{code,mono,small}"_s;
    QTest::newRow("Persian text") << u"سلام **دنیا**"_s << false << u"rtl:سلام  | دنیا{w700}"_s;
  }

  void messageBlocks()
  {
    QFETCH(QString, body);
    QFETCH(bool, preview);
    QFETCH(QString, blocks);
    QCOMPARE(describe(formatMessage(body, {}, preview)), blocks);
  }

  void plainText_data()
  {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("plain");
    QTest::newRow("empty") << QString() << QString();
    // A hidden spoiler copies as one ▒ per character up to a limit: 6 characters give 6, but 20
    // give 8 in the next row, so a long one does not reveal its length.
    QTest::newRow("spoiler of six") << u"||secret||"_s << u"▒▒▒▒▒▒"_s;
    QTest::newRow("spoiler of twenty") << u"||"_s + QString(20, u'x') + u"||"_s << u"▒▒▒▒▒▒▒▒"_s;
    QTest::newRow("fence with language") << u"a ```py\nx\n``` b"_s << u"a [code] b"_s;
    QTest::newRow("two lines") << u"one\ntwo"_s << u"one two"_s;
    // Only the line feed turns into a space, so "one\r\ntwo" keeps its carriage return in front of
    // that space.
    QTest::newRow("carriage returns stay") << u"one\r\ntwo"_s << u"one\r two"_s;
    QTest::newRow("marks go, italic stays")
        << u"**b** ~~s~~ `c` __u__ _i_ @bob #tag"_s << u"b s c u _i_ @bob #tag"_s;
    QTest::newRow("labelled link") << u"[docs](https://x.io)"_s << u"docs"_s;
    QTest::newRow("not trimmed") << u"  a  "_s << u"  a  "_s;
  }

  void plainText()
  {
    QFETCH(QString, body);
    QFETCH(QString, plain);
    // Inside the class the test slot hides the free function of the same name, so the call has to
    // be qualified. The same goes for entitiesFromMeta and parseCode below.
    QCOMPARE(quorel::text::plainText(body), plain);
  }

  void direction_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rtl");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blank") << u" \u00A0\n"_s << false;
    QTest::newRow("one Persian, two English") << u"سلام hello world"_s << false;
    QTest::newRow("two Persian, one English") << u"سلام دنیا hello"_s << true;
    QTest::newRow("Persian with a number") << u"سلام 123"_s << true;
    QTest::newRow("numbers alone") << u"123 456"_s << false;
    // The share is counted in words and has to exceed 40 %: two Persian words of five are exactly
    // 40 % and stay left to right, whereas two of three, about 67 %, turn the text.
    QTest::newRow("exactly 40 %") << u"سلام دنیا a b c"_s << false;
    QTest::newRow("http:// does not count") << u"سلام http://x.io"_s << true;
    // The address counts as a word here: one Persian word of three is 33 %, below the limit. Were
    // it skipped, one of two would be 50 % and the text would turn right to left.
    QTest::newRow("https:// counts") << u"سلام https://x.io b"_s << false;
    QTest::newRow("punctuation before a letter") << u"«سلام» (hi) there"_s << false;
    // Counted as words, the two emoji would bring the share down to one of three and the text
    // would be left to right.
    QTest::newRow("emoji do not count") << u"😀 😀 سلام"_s << true;
    QTest::newRow("Hebrew") << u"שלום"_s << true;
  }

  void direction()
  {
    QFETCH(QString, text);
    QFETCH(bool, rtl);
    QCOMPARE(directionOf(text) == Qt::RightToLeft, rtl);
  }

  // ---- links ----

  void openableLinks_data()
  {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("openable");
    QTest::newRow("https") << u"https://x.io/a"_s << true;
    QTest::newRow("http upper case") << u"HTTP://x.io"_s << true;
    QTest::newRow("mailto") << u"mailto:a@b.io"_s << true;
    QTest::newRow("tel") << u"tel:+98912"_s << true;
    // The scheme alone is not enough: tel needs something after it, and http needs a host, as the
    // last row shows.
    QTest::newRow("empty tel") << u"tel:"_s << false;
    QTest::newRow("own scheme") << u"quorel://resolve?name=x"_s << true;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
    QTest::newRow("file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("data") << u"data:text/html,x"_s << false;
    QTest::newRow("relative") << u"/tag/x"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("http without host") << u"http://"_s << false;
  }

  void openableLinks()
  {
    QFETCH(QString, address);
    QFETCH(bool, openable);
    QCOMPARE(isOpenableLink(address), openable);
  }

  void paths()
  {
    // Tags are percent-encoded as UTF-8, including the slash, question mark and hash, so a tag
    // stays one path segment and cannot start a query or fragment.
    QCOMPARE(tagPath(u"خبر فوری"_s), u"/tag/%D8%AE%D8%A8%D8%B1%20%D9%81%D9%88%D8%B1%DB%8C"_s);
    QCOMPARE(tagPath(u"a/b?c#d"_s), u"/tag/a%2Fb%3Fc%23d"_s);
    QCOMPARE(namePath(u"ali.reza_1-x!"_s), u"/@ali.reza_1-x!"_s);
    // A Latin tag is wrapped in U+2066 and U+2069, a left-to-right isolate, which keeps the # in
    // front of the word within right-to-left text. A Persian tag needs none and stays bare.
    QCOMPARE(hashtagLabel(u"news"_s), u"\u2066#news\u2069"_s);
    QCOMPARE(hashtagLabel(u"خبر"_s), u"#خبر"_s);
  }

  // ---- entity text ----

  void entitiesFromMeta_data()
  {
    QTest::addColumn<QByteArray>("meta");
    QTest::addColumn<int>("kept");
    QTest::newRow("not a list") << QByteArray(R"({"a":{"type":"bold"}})") << -1;
    QTest::newRow("empty list") << QByteArray(R"({"a":[]})") << -1;
    QTest::newRow("none valid")
        << QByteArray(R"({"a":[1,"x",{"type":1,"offset":0,"length":1},{"type":"bold"}]})") << -1;
    // Offset and length have to be whole JSON numbers. 0.5 and the string "2" cost their entries
    // but not the list, so one of three is kept.
    QTest::newRow("fractions dropped")
        << QByteArray(R"({"a":[{"type":"bold","offset":0.5,"length":1},)"
                      R"({"type":"bold","offset":0,"length":"2"},)"
                      R"({"type":"italic","offset":0,"length":2}]})")
        << 1;
    // An unknown type or a range outside the text is no reason to drop an entry here, since the
    // text is not known at this point. Ranges are cut to the text when the entities are formatted.
    QTest::newRow("all valid") << QByteArray(
                                      R"({"a":[{"type":"bold","offset":0,"length":1},)"
                                      R"({"type":"x","offset":-4,"length":100,"extra":true}]})")
                               << 2;
  }

  void entitiesFromMeta()
  {
    QFETCH(QByteArray, meta);
    QFETCH(int, kept);
    const auto list = quorel::text::entitiesFromMeta(QJsonDocument::fromJson(meta)["a"]);
    // Here -1 stands for no list at all. A list whose entries are all dropped counts as no list
    // too, so the result is never expected to be an empty one.
    QCOMPARE(list ? int(list->size()) : -1, kept);
  }

  void entityRuns_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("entities");
    QTest::addColumn<QString>("blocks");
    // Bold covers 0 to 5 and italic 3 to 8, so the text is cut at 3, 5 and 8: abc bold, de both,
    // fgh italic, ij plain.
    QTest::newRow("overlap: bold then italic")
        << u"abcdefghij"_s
        << QByteArray(R"([{"type":"bold","offset":0,"length":5},)"
                      R"({"type":"italic","offset":3,"length":5}])")
        << u"abc{w700} | de{w700,i} | fgh{i} | ij"_s;
    // An own mention gets the danger ink here but no highlight fill, unlike the same name in
    // formatMessage.
    QTest::newRow("own mention in other case")
        << u"hi @Sara and @bob"_s
        << QByteArray(R"([{"type":"mention","offset":3,"length":5},)"
                      R"({"type":"mention","offset":13,"length":4}])")
        << u"hi  | @Sara{danger,w600,mention:Sara} |  and  | @bob{link,w600,mention:bob}"_s;
    QTest::newRow("url gets https://")
        << u"x.io/a and ftp://y.io"_s
        << QByteArray(R"([{"type":"url","offset":0,"length":6},)"
                      R"({"type":"url","offset":11,"length":10}])")
        << u"x.io/a{link,u:link,open:https://x.io/a} |  and  | ftp://y.io"_s;
    QTest::newRow("url with a scheme unchanged")
        << u"http://y.io"_s << QByteArray(R"([{"type":"url","offset":0,"length":11}])")
        << u"http://y.io{link,u:link,open:http://y.io}"_s;
    QTest::newRow("phone digits") << u"+98 (912) 123-45 67"_s
                                  << QByteArray(
                                         R"([{"type":"phone_number","offset":0,"length":19}])")
                                  << u"+98 (912) 123-45 67{link,open:tel:+989121234567}"_s;
    QTest::newRow("email") << u"a@b.io"_s
                           << QByteArray(R"([{"type":"email","offset":0,"length":6}])")
                           << u"a@b.io{link,u:link,open:mailto:a@b.io}"_s;
    // The raw string needs a delimiter of its own because the address ends in a bracket followed
    // by a quote, which would close a plain raw literal early.
    QTest::newRow("text_link of an unsafe scheme is text")
        << u"click"_s
        << QByteArray(R"j([{"type":"text_link","offset":0,"length":5,"url":"javascript:x()"}])j")
        << u"click"_s;
    QTest::newRow("text_link without url is text")
        << u"click"_s << QByteArray(R"([{"type":"text_link","offset":0,"length":5}])")
        << u"click"_s;
    QTest::newRow("lone # hashtag has no tap")
        << u"# #ab"_s
        << QByteArray(R"([{"type":"hashtag","offset":0,"length":1},)"
                      R"({"type":"hashtag","offset":2,"length":3}])")
        << u"#{link} |   | #ab{link,hashtag:ab}"_s;
    // Without a username there is nobody to open, so the second name keeps the look of a mention
    // but has no tap.
    QTest::newRow("text_mention")
        << u"Ali Bob"_s
        << QByteArray(R"([{"type":"text_mention","offset":0,"length":3,"user":{"username":"ali"}},)"
                      R"({"type":"text_mention","offset":4,"length":3,"user":{}}])")
        << u"Ali{link,w600,mention:ali} |   | Bob{link,w600}"_s;
    QTest::newRow("first tap wins, later looks add")
        << u"abc"_s
        << QByteArray(R"([{"type":"text_link","offset":0,"length":3,"url":"https://a.io"},)"
                      R"({"type":"code","offset":0,"length":3},)"
                      R"({"type":"url","offset":0,"length":3}])")
        << u"abc{link,u:link,mono,fill=code,open:https://a.io}"_s;
    QTest::newRow("link inside spoiler")
        << u"see x.io"_s
        << QByteArray(R"([{"type":"spoiler","offset":0,"length":8},)"
                      R"({"type":"url","offset":4,"length":4}])")
        << u"see {spoiler0} | x.io{link,u:link,open:https://x.io,spoiler0}"_s;
    // A negative offset moves to 0 and the length stays, so -2 with length 4 covers abcd and not
    // just ab. A length past the end stops at the end, and a negative one adds nothing.
    QTest::newRow("negative offset, length past the end")
        << u"abcdef"_s
        << QByteArray(R"([{"type":"bold","offset":-2,"length":4},)"
                      R"({"type":"italic","offset":4,"length":99},)"
                      R"({"type":"strikethrough","offset":2,"length":-1}])")
        << u"abcd{w700} | ef{i}"_s;
    QTest::newRow("unknown kinds are plain")
        << u"ab"_s << QByteArray(R"([{"type":"custom_emoji","offset":0,"length":2}])") << u"ab"_s;
    // Blocks do not nest: the pre falls inside the quote's range, 7 to 18, so "code" stays
    // ordinary quote text, while the bold within the quote still applies. Both line breaks before
    // the quote are dropped, where a fence in formatMessage drops just one.
    QTest::newRow("pre inside a quote is dropped")
        << u"intro\n\nquoted code\nend"_s
        << QByteArray(R"([{"type":"blockquote","offset":7,"length":11},)"
                      R"({"type":"pre","offset":14,"length":4,"language":"c"},)"
                      R"({"type":"bold","offset":7,"length":6}])")
        << u"intro\n[quote] quoted{w700} |  code\nend"_s;
    QTest::newRow("pre block with language")
        << u"see\nint x;  \n\nafter"_s
        << QByteArray(R"([{"type":"pre","offset":4,"length":9,"language":"cpp"}])")
        << u"see\n[code cpp] int x;\nafter"_s;
    // Direction is worked out per block. Over the whole text two Persian words of five would be 40
    // % and left to right, yet the quote by itself is right to left.
    QTest::newRow("expandable quote, own direction")
        << u"hello big world\nسلام دنیا"_s
        << QByteArray(R"([{"type":"expandable_blockquote","offset":16,"length":9}])")
        << u"hello big world\nrtl:[quote+] سلام دنیا"_s;
  }

  void entityRuns()
  {
    QFETCH(QString, text);
    QFETCH(QByteArray, entities);
    QFETCH(QString, blocks);
    // The fetched column hides the entities() helper within this slot, so the JSON is parsed in
    // place.
    const FormattedText f =
        formatEntities(text, QJsonDocument::fromJson(entities).array(), {u"sara"_s});
    QCOMPARE(describe(f), blocks);
    QVERIFY(f.revealTogether);
  }

  void spoilerTaps()
  {
    const FormattedText f =
        formatEntities(u"see x.io"_s, entities(R"([{"type":"spoiler","offset":0,"length":8},
                                                   {"type":"url","offset":4,"length":4}])"));
    QCOMPARE(f.spoilers, 1);
    // Run 0 is "see " and run 1 is "x.io". While the spoiler is hidden a tap on the link reveals
    // it, and once it is shown the same tap opens the address; plain text then has no action.
    const TextRun& link = f.blocks[0].runs[1];
    QCOMPARE(tapActionOf(link, true), TapAction::Reveal);
    QCOMPARE(tapActionOf(link, false), TapAction::Open);
    QCOMPARE(tapActionOf(f.blocks[0].runs[0], false), TapAction::None);
  }

  // ---- code ----

  void parseCode_data()
  {
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("label");
    QTest::newRow("python") << u"python\nprint(1)\n"_s << u"python"_s << u"print(1)"_s
                            << u"Python"_s;
    // The language comes back as it was typed, and the label lookup resolves the alias without
    // regard to case.
    QTest::newRow("alias in capitals") << u"PY\nx"_s << u"PY"_s << u"x"_s << u"Python"_s;
    QTest::newRow("spaces and tabs, CRLF")
        << u"js \t\r\n  let a"_s << u"js"_s << u"  let a"_s << u"JavaScript"_s;
    // A first line that names no known language belongs to the code, so nothing the sender wrote
    // is lost; the label then falls back to "code".
    QTest::newRow("unknown language stays code")
        << u"cobol\nMOVE A\n"_s << QString() << u"cobol\nMOVE A"_s << u"code"_s;
    QTest::newRow("name longer than 20")
        << u"abcdefghijklmnopqrstu\nx"_s << QString() << u"abcdefghijklmnopqrstu\nx"_s << u"code"_s;
    QTest::newRow("code on the language line")
        << u"python print(1)\nx"_s << QString() << u"python print(1)\nx"_s << u"code"_s;
    QTest::newRow("no language: trimmed")
        << u"\n  x = 1  \n"_s << QString() << u"x = 1"_s << u"code"_s;
    QTest::newRow("c++") << u"c++\nx"_s << u"c++"_s << u"x"_s << u"C++"_s;
    QTest::newRow("cc") << u"cc\nx"_s << u"cc"_s << u"x"_s << u"C++"_s;
    QTest::newRow("c#") << u"c#\nx"_s << u"c#"_s << u"x"_s << u"C#"_s;
    QTest::newRow("cs") << u"cs\nx"_s << u"cs"_s << u"x"_s << u"C#"_s;
    QTest::newRow("h") << u"h\nx"_s << u"h"_s << u"x"_s << u"C"_s;
    QTest::newRow("svg") << u"svg\n<a/>"_s << u"svg"_s << u"<a/>"_s << u"HTML"_s;
  }

  void parseCode()
  {
    QFETCH(QString, content);
    QFETCH(QString, language);
    QFETCH(QString, code);
    QFETCH(QString, label);
    const ParsedCode parsed = quorel::text::parseCode(content);
    QCOMPARE(parsed.language, language);
    QCOMPARE(parsed.code, code);
    QCOMPARE(codeLabel(parsed.language), label);
  }

  void languageTable()
  {
    // The counts pin the size of each keyword list, so a word dropped or added by accident fails
    // here. A deliberate change to a list needs its number changed too; the check on 20 languages
    // below catches one added without a row.
    const QList<std::pair<const char*, int>> counts{
        {"php", 49},    {"javascript", 50}, {"typescript", 50}, {"python", 35}, {"go", 33},
        {"dart", 50},   {"java", 41},       {"kotlin", 33},     {"c", 35},      {"cpp", 51},
        {"csharp", 41}, {"swift", 34},      {"rust", 36},       {"ruby", 25},   {"sql", 58},
        {"bash", 21},   {"json", 3},        {"yaml", 5},        {"html", 0},    {"css", 5}};
    QCOMPARE(CodeLanguage::all().size(), 20);
    for (const auto& [key, count] : counts) {
      const CodeLanguage* l = CodeLanguage::of(QString::fromLatin1(key));
      QVERIFY2(l, key);
      QCOMPARE(l->keywords.size(), count);
    }
    const QStringList aliases{
        "js",  "jsx", "node", "ts",  "tsx",  "py",   "python3",    "golang", "kt",  "c++",
        "cc",  "h",   "cs",   "c#",  "rs",   "rb",   "sh",         "shell",  "zsh", "console",
        "yml", "xml", "vue",  "svg", "scss", "less", "postgresql", "mysql",  "psql"};
    // This checks the list above, not the code under test: it guards against an alias being
    // deleted from the test unnoticed.
    QCOMPARE(aliases.size(), 29);
    for (const QString& a : aliases)
      QVERIFY2(CodeLanguage::of(a), qPrintable(a));
    QCOMPARE(CodeLanguage::of(u"vue")->name, u"HTML"_s);
    QVERIFY(!CodeLanguage::of(u"cobol"));
    QVERIFY(!CodeLanguage::of(u""));
  }

  void highlight_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("runs");
    QTest::newRow("no language") << QString() << u"if (x) 1"_s << u"if (x) 1"_s;
    QTest::newRow("python comment and strings")
        << u"python"_s << u"x = 'a' + \"b\"  # note"_s
        << u"x =  | 'a'{str} |  +  | \"b\"{str} |    | # note{com,i}"_s;
    // Line breaks and single quotes inside triple quotes stay in the one string run, and normal
    // reading resumes after the closing quotes, as the def keyword shows.
    QTest::newRow("python triple quotes span lines")
        << u"python"_s << u"s = \"\"\"a\n'b'\n\"\"\"\ndef"_s
        << u"s =  | \"\"\"a\n'b'\n\"\"\"{str} | \n | def{kw}"_s;
    QTest::newRow("sql keywords in any case")
        << u"sql"_s << u"SELECT count(*) From t"_s
        << u"SELECT{kw,w600} |   | count{kw} | (*)  | From{kw,w600} |  t"_s;
    QTest::newRow("sql dash comment") << u"sql"_s << u"-- hi\nx"_s << u"-- hi{com,i} | \nx"_s;
    QTest::newRow("json has no comments")
        << u"json"_s << u"# a // b true"_s << u"# a // b  | true{kw}"_s;
    // A word followed by a bracket is a function even with a capital first letter or a space
    // between, while a capitalised word elsewhere is a type. Words in capitals throughout, such as
    // URL, stay plain.
    QTest::newRow("types, constants and functions")
        << u"java"_s << u"String URL Foo(x) foo (y)"_s
        << u"String{type} |  URL  | Foo{fn} | (x)  | foo{fn} |  (y)"_s;
    QTest::newRow("numbers")
        << u"c"_s << u"0x1F 42 3.14 1e9 2.5E-3 abc123"_s
        << u"0x1F{num} |   | 42{num} |   | 3.14{num} |   | 1e9{num} |   | 2.5E-3{num} |  abc123"_s;
    QTest::newRow("slash comments")
        << u"cpp"_s << u"int a; // x\n/* y\nz */ auto"_s
        << u"int{kw} |  a;  | // x{com,i} | \n | /* y\nz */{com,i} |   | auto{kw}"_s;
    QTest::newRow("php variables and hash comments")
        << u"php"_s << u"$a = 1; # c"_s << u"$a{var} |  =  | 1{num} | ;  | # c{com,i}"_s;
    QTest::newRow("escaped quote inside a string")
        << u"js"_s << u"'a\\'b' `x\ny`"_s << u"'a\\'b'{str} |   | `x\ny`{str}"_s;
    // A quote without a partner starts no string, so code still being typed is not coloured to its
    // end.
    QTest::newRow("unclosed string") << u"js"_s << u"\"ab"_s << u"\"ab"_s;
    // The same a="b" form is plain outside a tag and coloured inside one. Comments in markup are
    // not italic, unlike those of the other languages in this table.
    QTest::newRow("html: attributes only inside tags")
        << u"html"_s << u"a=\"b\" <p class=\"x\">t</p><!-- c -->"_s
        << u"a=\"b\"  | <p{tag} |   | class{var} | = | \"x\"{str} | >{tag} | t | </p{tag} | "
           u">{tag} | <!-- c -->{com}"_s;
    QTest::newRow("xml self-closing tag")
        << u"xml"_s << u"<br/> x=1"_s << u"<br{tag} | />{tag} |  x=1"_s;
  }

  void highlight()
  {
    QFETCH(QString, language);
    QFETCH(QString, code);
    QFETCH(QString, runs);
    const TextRuns got = highlightCode(code, CodeLanguage::of(language));
    QCOMPARE(describe(got, Ink::CodePlain), runs);
    QString joined;
    for (const TextRun& r : got)
      joined += r.text;
    // Highlighting may split the code but not change it: the runs joined together have to give
    // back the input, so a lost or doubled character fails even if the notation happens to look
    // right.
    QCOMPARE(joined, code);
  }
};

// The guiless main creates a QCoreApplication, so these tests run without a display; code that
// needs fonts, windows or the clipboard does not belong here. The moc include after it is needed
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
