// The public ID of a personal channel: the name a field's text stands for, and the rule
// (5 to 32 characters, English letters, digits and "_", a letter first, a letter or digit
// last, as JavaScript reads the expression).

#include "features/channel/channel_rules.h"
#include "l10n/s.h"

#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

class TestChannel : public QObject
{
  Q_OBJECT

private slots:
  void rule_data()
  {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("abcd: 4 characters") << u"abcd"_s << u"abcd"_s << false;
    QTest::newRow("1abcd: a digit first") << u"1abcd"_s << u"1abcd"_s << false;
    QTest::newRow("abcd_: _ last") << u"abcd_"_s << u"abcd_"_s << false;
    QTest::newRow("abcd1") << u"abcd1"_s << u"abcd1"_s << true;
    QTest::newRow("@abcde checked as abcde") << u"@abcde"_s << u"abcde"_s << true;
    QTest::newRow("spaces and @") << u"  @MyName "_s << u"MyName"_s << true;
    QTest::newRow("only the first @ goes") << u"@@abcde"_s << u"@abcde"_s << false;
    QTest::newRow("32 characters")
        << u"a"_s + u"b"_s.repeated(31) << u"a"_s + u"b"_s.repeated(31) << true;
    QTest::newRow("33 characters")
        << u"a"_s + u"b"_s.repeated(32) << u"a"_s + u"b"_s.repeated(32) << false;
    QTest::newRow("underscore inside") << u"my_name"_s << u"my_name"_s << true;
    QTest::newRow("a space inside") << u"my name"_s << u"my name"_s << false;
    QTest::newRow("Persian letters") << u"کانالمن"_s << u"کانالمن"_s << false;
    QTest::newRow("a final line feed inside") << u"abcde\nx"_s << u"abcde\nx"_s << false;
    QTest::newRow("a dash") << u"ab-cde"_s << u"ab-cde"_s << false;
    QTest::newRow("empty") << u"   "_s << QString() << false;
  }
  void rule()
  {
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(channel::idOf(typed), name);
    QCOMPARE(channel::validId(name), valid);
  }

  // JavaScript's "$" is the end of the text: a final line feed does not pass (PCRE2's own
  // "$" would let it).
  void finalLineFeed() { QVERIFY(!channel::validId(u"abcde\n"_s)); }

  void texts()
  {
    const SEn en;
    const SFa fa;
    QCOMPARE(channel::ruleError(en), u"Use English letters, digits and _, at least 5."_s);
    QCOMPARE(
        channel::ruleError(fa),
        u"شناسه باید انگلیسی باشد: حروف، عدد و _ ، دست‌کم ۵ نویسه."_s);
    QCOMPARE(channel::takenError(en), u"This ID is taken"_s);
    QCOMPARE(channel::takenError(fa), u"این شناسه گرفته شده است"_s);
  }
};

QTEST_GUILESS_MAIN(TestChannel)
#include "tst_channel.moc"
