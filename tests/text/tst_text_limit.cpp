// The length limits of typed text: counted in code points, cut between whole characters and
// clusters, from where the user typed when there is a cursor.

#include "text/text_limit.h"

#include <QtTest>

using namespace quorel::text;
using namespace Qt::StringLiterals;

class TestTextLimit : public QObject
{
  Q_OBJECT

private slots:
  // The limits count code points and cut whole characters and clusters, from where the user
  // typed when there is a cursor.
  void limits_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("cursor"); // -1: none
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("keptCursor");
    const QString family = u"👨\u200D👩\u200D👧"_s; // five code points, eight units
    QTest::newRow("within") << u"abc"_s << 5 << -1 << u"abc"_s << -1;
    QTest::newRow("an emoji at the limit") << u"ab😀"_s << 3 << -1 << u"ab😀"_s << -1;
    QTest::newRow("an emoji past it") << u"abc😀"_s << 3 << -1 << u"abc"_s << -1;
    QTest::newRow("a flag across it") << u"ab🇮🇷"_s << 3 << -1 << u"ab"_s << -1;
    QTest::newRow("a family across it") << u"a"_s + family << 4 << -1 << u"a"_s << -1;
    QTest::newRow("a family at it") << u"a"_s + family << 6 << -1 << u"a"_s + family << -1;
    QTest::newRow("a letter and its mark") << u"abe\u0301"_s << 3 << -1 << u"ab"_s << -1;
    QTest::newRow("typed in the middle") << u"abXcde"_s << 5 << 3 << u"abcde"_s << 2;
    QTest::newRow("pasted in the middle") << u"ab123cde"_s << 5 << 5 << u"abcde"_s << 2;
    QTest::newRow("an emoji typed in the middle") << u"a😀bcd"_s << 4 << 3 << u"abcd"_s << 1;
    QTest::newRow("a cursor inside an emoji") << u"ab😀c"_s << 3 << 3 << u"abc"_s << 2;
    QTest::newRow("typed at the end") << u"abcd"_s << 3 << 4 << u"abc"_s << 3;
    QTest::newRow("too little before the cursor: the end goes")
        << u"xyabcd"_s << 4 << 1 << u"xyab"_s << 1;
  }
  void limits()
  {
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(int, cursor);
    QFETCH(QString, kept);
    QFETCH(int, keptCursor);
    int at = cursor;
    if (cursor >= 0) {
      QCOMPARE(fitToLimit(text, limit, &at), kept);
      QCOMPARE(at, keptCursor);
    } else {
      QCOMPARE(fitToLimit(text, limit), kept);
    }
    QVERIFY(codePoints(kept) <= limit);
  }

  void counted_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("letters") << u"abc"_s << 3;
    QTest::newRow("an emoji") << u"😀"_s << 1;
    QTest::newRow("a flag") << u"🇮🇷"_s << 2;
    QTest::newRow("Persian with a non-joiner") << u"می‌خواهم"_s << 8;
    QTest::newRow("an unpaired surrogate") << QString(QChar(0xD83D)) + u"a"_s << 2;
  }
  void counted()
  {
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(codePoints(text), count);
  }
};

QTEST_APPLESS_MAIN(TestTextLimit)
#include "tst_text_limit.moc"
