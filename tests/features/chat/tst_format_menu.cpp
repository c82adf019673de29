// The composer's format menu: the entries a selection gets, their labels in both languages,
// wrapping that keeps the same text selected (so marks nest), and what the link dialog accepts.

#include "features/chat/format_menu.h"

#include <QtTest>

using namespace quorel;
using namespace quorel::chat;
using namespace Qt::StringLiterals;

// Exercises the format menu's functions as plain text-and-offset logic, with no editor behind
// them. Qt Test runs the slots in order of declaration, and a slot with a `_data` twin runs once
// for each row of that table. Selections are a start and an end offset, the end exclusive. The two
// wrapping tests chain calls: what wrapSelection returns is fed back into it, and the address that
// linkAddress accepts goes through linkAfter to become a closing mark.
class TestFormatMenu : public QObject
{
  Q_OBJECT

private slots:
  void entriesInOrder()
  {
    // Both lists are compared whole, so a missing, extra or moved entry fails as surely as a wrong
    // one.
    QStringList keys, marks;
    for (const FormatEntry& e : formatEntries()) {
      keys << e.key;
      marks << e.mark;
    }
    QCOMPARE(keys, (QStringList{u"bold"_s, u"italic"_s, u"underline"_s, u"strike"_s, u"mono"_s,
                                u"spoiler"_s, u"link"_s}));
    // The link's mark is empty because its closing half depends on the address typed; linkWraps
    // shows the pair used instead.
    QCOMPARE(marks, (QStringList{u"**"_s, u"_"_s, u"__"_s, u"~~"_s, u"`"_s, u"||"_s, QString()}));
  }

  void labels_data()
  {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("fa");
    QTest::newRow("bold") << u"bold"_s << u"Bold"_s << u"پررنگ"_s;
    QTest::newRow("italic") << u"italic"_s << u"Italic"_s << u"کج"_s;
    QTest::newRow("underline") << u"underline"_s << u"Underline"_s << u"زیرخط"_s;
    QTest::newRow("strike") << u"strike"_s << u"Strikethrough"_s << u"خط‌خورده"_s;
    QTest::newRow("mono") << u"mono"_s << u"Monospace"_s << u"کد"_s;
    QTest::newRow("spoiler") << u"spoiler"_s << u"Spoiler"_s << u"پنهان"_s;
    QTest::newRow("link") << u"link"_s << u"Link"_s << u"پیوند"_s;
    // This key and the two after it are not among formatEntries(), yet formatLabel must answer for
    // them too.
    QTest::newRow("url") << u"url"_s << u"Link address"_s << u"نشانی پیوند"_s;
    QTest::newRow("ok") << u"ok"_s << u"OK"_s << u"تأیید"_s;
    QTest::newRow("cancel") << u"cancel"_s << u"Cancel"_s << u"انصراف"_s;
  }
  void labels()
  {
    QFETCH(QString, key);
    QFETCH(QString, en);
    QFETCH(QString, fa);
    QCOMPARE(formatLabel(key, false), en);
    QCOMPARE(formatLabel(key, true), fa);
  }

  void whatIsOffered_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("formatting");
    QTest::addColumn<bool>("link");
    QTest::newRow("a word") << u"hello world"_s << 0 << 5 << true << true;
    // The ends may come in either order: 5 to 0 is the same "hello" as 0 to 5.
    QTest::newRow("backwards") << u"hello world"_s << 5 << 0 << true << true;
    QTest::newRow("no selection") << u"hello"_s << 2 << 2 << false << false;
    // Offsets outside the text are refused, not clamped: clamping -1 to 0 would offer formatting
    // on "hel".
    QTest::newRow("negative") << u"hello"_s << -1 << 3 << false << false;
    QTest::newRow("past the end") << u"hello"_s << 0 << 9 << false << false;
    // Offsets 4 to 7 cover "[1]". The closing bracket is what rules out the link, since 4 to 6,
    // "[1", still gets one in the last row.
    QTest::newRow("a square bracket") << u"see [1] here"_s << 4 << 7 << true << false;
    QTest::newRow("a line break") << u"one\ntwo"_s << 0 << 7 << true << false;
    // U+2029 is what QTextCursor::selectedText() puts between paragraphs, so it has to count as a
    // break just like "\n".
    QTest::newRow("a paragraph break") << u"one\u2029two"_s << 0 << 7 << true << false;
    QTest::newRow("an opening bracket only") << u"see [1 here"_s << 4 << 6 << true << true;
  }
  void whatIsOffered()
  {
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(bool, formatting);
    QFETCH(bool, link);
    QCOMPARE(offersFormatting(text, start, end), formatting);
    QCOMPARE(offersLink(text, start, end), link);
  }

  void marksNest()
  {
    // Bold, then italic on what is still selected: the underscores go inside the asterisks.
    const std::optional<Wrapped> bold = wrapSelection(u"say hello now"_s, 4, 9, u"**", u"**");
    QVERIFY(bold);
    QCOMPARE(bold->text, u"say **hello** now"_s);
    QCOMPARE(bold->text.mid(bold->selectionStart, bold->selectionEnd - bold->selectionStart),
             u"hello"_s);
    const std::optional<Wrapped> italic =
        wrapSelection(bold->text, bold->selectionStart, bold->selectionEnd, u"_", u"_");
    QVERIFY(italic);
    QCOMPARE(italic->text, u"say **_hello_** now"_s);
    // Each wrap shifts the selection by the length of its opening mark: 4 to 9 becomes 6 to 11
    // after "**", then 7 to 12 after "_".
    QCOMPARE(italic->selectionStart, 7);
    QCOMPARE(italic->selectionEnd, 12);
    // A selection made backwards wraps the same text.
    QCOMPARE(wrapSelection(u"say hello now"_s, 9, 4, u"||", u"||")->text, u"say ||hello|| now"_s);
    // Nothing selected: nothing changes.
    QVERIFY(!wrapSelection(u"hello"_s, 3, 3, u"**", u"**"));
    QVERIFY(!wrapSelection(u"hello"_s, -1, 3, u"**", u"**"));
  }

  void linkWraps()
  {
    const std::optional<QString> address = linkAddress(u"https://example.com/a"_s);
    QVERIFY(address);
    // "page" sits at 10 to 14. Only the one-character "[" comes before it, so the selection moves
    // to 11 to 15 however long the address is.
    const std::optional<Wrapped> w =
        wrapSelection(u"read this page"_s, 10, 14, u"[", linkAfter(*address));
    QCOMPARE(w->text, u"read this [page](https://example.com/a)"_s);
    QCOMPARE(w->selectionStart, 11);
    QCOMPARE(w->selectionEnd, 15);
  }

  void linkDialog_data()
  {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("address"); // "" when refused
    QTest::newRow("the prefilled text alone") << u"https://"_s << QString();
    QTest::newRow("http alone") << u"http://"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("a space") << u"https://exa mple.com"_s << QString();
    QTest::newRow("a no-break space inside") << u"https://exa\u00A0mple.com"_s << QString();
    QTest::newRow("a tab inside") << u"https://a.com/\tb"_s << QString();
    // The scheme is matched case-sensitively, so capitals are refused, not lowered.
    QTest::newRow("capitals") << u"HTTPS://example.com"_s << QString();
    QTest::newRow("another scheme") << u"ftp://example.com"_s << QString();
    QTest::newRow("no scheme") << u"example.com"_s << QString();
    QTest::newRow("plain") << u"https://example.com"_s << u"https://example.com"_s;
    QTest::newRow("trimmed") << u"  http://a.io/x \n"_s << u"http://a.io/x"_s;
    QTest::newRow("no-break spaces around") << u"\u00A0https://a.io\u00A0"_s << u"https://a.io"_s;
    // Only the closing parenthesis is encoded, as a bare one would end the "(address)" part too
    // early.
    QTest::newRow("a closing parenthesis") << u"https://en.wikipedia.org/wiki/Tea_(drink)"_s
                                           << u"https://en.wikipedia.org/wiki/Tea_(drink%29"_s;
  }
  void linkDialog()
  {
    QFETCH(QString, answer);
    QFETCH(QString, address);
    // A refusal arrives as nullopt and is turned into an empty string, so one column serves both
    // outcomes.
    QCOMPARE(linkAddress(answer).value_or(QString()), address);
  }
};

QTEST_GUILESS_MAIN(TestFormatMenu)
#include "tst_format_menu.moc"
