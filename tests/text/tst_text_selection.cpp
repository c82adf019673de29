/*
 * Turns a drag between two spots, each a row key, a block number and an offset, into the ranges to
 * mark and the text to copy. Rows plays the list: it hands RowSelection the place of a key, the
 * key at a place and the texts of a row. The table tests set the two ends with start() then
 * extendTo(), in that order since extending needs an anchor, and ask rangeIn() or text(). The
 * selection gets the row order anew with each question, so a list that changes in between changes
 * the answer. The last table checks BlockText::part(), which cuts one block's text for copying.
 */
#include "text/text_selection.h"

#include <QtTest>

using namespace quorel::text;
using namespace Qt::StringLiterals;

namespace {

using Range = std::pair<int, int>;

/// Rows "a" … "e" in reading order, each with blocks of known text.
struct Rows
{
  QStringList keys{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
  QHash<QString, RowText> texts;

  RowSelection::RowOrder order() const
  {
    // The lambda keeps a pointer to this Rows, so the Rows must outlive it, and it reads the keys
    // when called. A key not in the list gives -1: "d" gives 3, "x" gives -1.
    return [this](const QString& row) { return int(keys.indexOf(row)); };
  }
  RowSelection::RowAt at() const
  {
    // value() gives an empty key for a place outside the list, where operator[] would assert.
    return [this](int place) { return keys.value(place); };
  }
  RowSelection::TextOf textOf() const
  {
    // A row without an entry, such as "c", gives an empty RowText and leaves the hash as it was.
    return [this](const QString& row) { return texts.value(row); };
  }
};

// Each row maps block numbers to a text and its hidden ranges, none here. The tables count on the
// lengths: "first row" 9, "second" 6, "quoted" 6, "fourth row" 10 and "last" 4.
Rows sampleRows()
{
  Rows rows;
  rows.texts[u"a"_s] = {{0, {u"first row"_s, {}}}};
  rows.texts[u"b"_s] = {{0, {u"second"_s, {}}}, {1, {u"quoted"_s, {}}}};
  // "c" was never laid out: it has no text to give.
  rows.texts[u"d"_s] = {{0, {u"fourth row"_s, {}}}};
  rows.texts[u"e"_s] = {{0, {u"last"_s, {}}}};
  return rows;
}

} // namespace

Q_DECLARE_METATYPE(TextSpot)
Q_DECLARE_METATYPE(std::optional<Range>)

class TestTextSelection : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void rangeIn_data()
  {
    QTest::addColumn<TextSpot>("anchor");
    QTest::addColumn<TextSpot>("end");
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("block");
    QTest::addColumn<std::optional<Range>>("range");
    const TextSpot a6{u"a"_s, 0, 6};
    const TextSpot d4{u"d"_s, 0, 4};
    const std::optional<Range> none;
    // Forward and backward drags select the same text.
    QTest::newRow("first row, from the anchor")
        << a6 << d4 << u"a"_s << 0 << std::optional(Range{6, 9});
    // The ends are put in reading order first, so row "a" still runs from offset 6 to its length,
    // 9.
    QTest::newRow("backward: first row") << d4 << a6 << u"a"_s << 0 << std::optional(Range{6, 9});
    // Neither end lies in "b", so its block 1, "quoted", is taken from 0 to its length, 6.
    QTest::newRow("middle row whole") << a6 << d4 << u"b"_s << 1 << std::optional(Range{0, 6});
    QTest::newRow("last row up to the end")
        << a6 << d4 << u"d"_s << 0 << std::optional(Range{0, 4});
    QTest::newRow("backward: last row") << d4 << a6 << u"d"_s << 0 << std::optional(Range{0, 4});
    QTest::newRow("after the selection") << a6 << d4 << u"e"_s << 0 << none;
    QTest::newRow("unknown row") << a6 << d4 << u"x"_s << 0 << none;
    // Within one row: between blocks, and inside one block either way.
    QTest::newRow("one row, later block") << TextSpot{u"b"_s, 0, 3} << TextSpot{u"b"_s, 1, 2}
                                          << u"b"_s << 1 << std::optional(Range{0, 2});
    // Block 0 comes first although the drag ended there: it gives offset 3 up to its length, 6.
    QTest::newRow("one row, earlier block") << TextSpot{u"b"_s, 1, 2} << TextSpot{u"b"_s, 0, 3}
                                            << u"b"_s << 0 << std::optional(Range{3, 6});
    QTest::newRow("one block, right to left drag")
        << TextSpot{u"e"_s, 0, 3} << TextSpot{u"e"_s, 0, 1} << u"e"_s << 0
        << std::optional(Range{1, 3});
    // An empty range is reported as no range, not as {2, 2}.
    QTest::newRow("nothing: both ends equal")
        << TextSpot{u"e"_s, 0, 2} << TextSpot{u"e"_s, 0, 2} << u"e"_s << 0 << none;
    // Offsets past a text that has since become shorter are cut to it.
    QTest::newRow("offset past the text") << TextSpot{u"e"_s, 0, 2} << TextSpot{u"e"_s, 0, 40}
                                          << u"e"_s << 0 << std::optional(Range{2, 4});
    // The anchor row has left the list.
    QTest::newRow("anchor row gone") << TextSpot{u"x"_s, 0, 0} << d4 << u"d"_s << 0 << none;
  }

  void rangeIn()
  {
    QFETCH(TextSpot, anchor);
    QFETCH(TextSpot, end);
    QFETCH(QString, row);
    QFETCH(int, block);
    QFETCH(std::optional<Range>, range);
    const Rows rows = sampleRows();
    RowSelection sel;
    sel.start(anchor);
    sel.extendTo(end);
    // rangeIn() is told the length of the block as it is now, which is what cuts a stored offset
    // of 40 in "last" to 4. For the unknown row "x" the defaults make it 0.
    const int length = rows.texts.value(row).value(block).text.size();
    QCOMPARE(sel.rangeIn(row, block, length, rows.order()), range);
  }

  void text_data()
  {
    QTest::addColumn<TextSpot>("anchor");
    QTest::addColumn<TextSpot>("end");
    QTest::addColumn<QString>("text");
    // "a" from offset 6 gives "row", "b" gives both its blocks, and "d" up to 6 gives "fourth".
    // One newline joins blocks as well as rows, and "c", having no text, leaves no blank line.
    QTest::newRow("across rows, in reading order")
        << TextSpot{u"a"_s, 0, 6} << TextSpot{u"d"_s, 0, 6} << u"row\nsecond\nquoted\nfourth"_s;
    QTest::newRow("backward drag gives the same order")
        << TextSpot{u"d"_s, 0, 6} << TextSpot{u"a"_s, 0, 6} << u"row\nsecond\nquoted\nfourth"_s;
    // The end at offset 0 of "quoted" adds neither text nor a trailing newline.
    QTest::newRow("ends at a block's start: nothing of it")
        << TextSpot{u"a"_s, 0, 0} << TextSpot{u"b"_s, 1, 0} << u"first row\nsecond"_s;
    QTest::newRow("inside one block")
        << TextSpot{u"d"_s, 0, 7} << TextSpot{u"d"_s, 0, 2} << u"urth "_s;
    QTest::newRow("nothing selected")
        << TextSpot{u"a"_s, 0, 2} << TextSpot{u"a"_s, 0, 2} << QString();
  }

  void text()
  {
    QFETCH(TextSpot, anchor);
    QFETCH(TextSpot, end);
    QFETCH(QString, text);
    const Rows rows = sampleRows();
    RowSelection sel;
    sel.start(anchor);
    sel.extendTo(end);
    QCOMPARE(sel.text(rows.order(), rows.at(), rows.textOf()), text);
  }

  // The ends are kept by row key. Once "d" has left the list its place is -1, the ends can't be
  // ordered, and the text is empty rather than cut off at some other row.
  void rowLeavingEndsTheText()
  {
    Rows rows = sampleRows();
    RowSelection sel;
    sel.select({u"b"_s, 0, 0}, {u"d"_s, 0, 4});
    QCOMPARE(sel.text(rows.order(), rows.at(), rows.textOf()), u"second\nquoted\nfour"_s);
    rows.keys.removeAll(u"d"_s);
    QVERIFY(!sel.ordered(rows.order()));
    QCOMPARE(sel.text(rows.order(), rows.at(), rows.textOf()), QString());
    sel.clear();
    QVERIFY(!sel.isStarted());
    sel.extendTo({u"a"_s, 0, 1}); // no anchor: nothing to extend
    QVERIFY(!sel.hasText());
  }

  void part_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Range>>("hidden");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("part");
    const QChar lri(0x2066);
    const QChar pdi(0x2069);
    QTest::newRow("plain") << u"hello world"_s << QList<Range>{} << 6 << 11 << u"world"_s;
    // The range 0 to 17 is the whole string: 5 + 1 + 5 + 1 + 5 units. Offsets count the two
    // isolates, though the result drops them.
    QTest::newRow("isolates around a Latin name are left out")
        << (u"سلام "_s + lri + u"@sara"_s + pdi + u" خوبی"_s) << QList<Range>{} << 0 << 17
        << u"سلام @sara خوبی"_s;
    // The hidden range 14 to 23 is "forty-two"; the full stop at 23 lies outside it and stays
    // readable.
    QTest::newRow("a hidden spoiler is not given away")
        << u"the answer is forty-two."_s << QList<Range>{{14, 23}} << 4 << 24
        << u"answer is ▒▒▒▒▒▒▒▒."_s;
    QTest::newRow("part of a hidden spoiler")
        << u"the answer is forty-two."_s << QList<Range>{{14, 23}} << 18 << 20 << u"▒▒"_s;
    QTest::newRow("a revealed spoiler reads as it is")
        << u"the answer is forty-two."_s << QList<Range>{} << 14 << 23 << u"forty-two"_s;
    // The range -3 to 10 is cut to 0 to 3.
    QTest::newRow("out of range is cut") << u"abc"_s << QList<Range>{} << -3 << 10 << u"abc"_s;
  }

  void part()
  {
    QFETCH(QString, text);
    QFETCH(QList<Range>, hidden);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, part);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE((BlockText{text, hidden}.part(from, to)), part);
  }
};

// Nothing here opens a window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestTextSelection)
#include "tst_text_selection.moc"
