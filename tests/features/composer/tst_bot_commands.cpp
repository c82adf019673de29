// The text of a bot's command, the palette's choice for the field's text, and which texts are
// inline queries (the name's length and first letter, the one white-space character, queries
// over several lines).

#include "features/composer/bot_commands.h"
#include "features/composer/inline_bot.h"

#include <QJsonArray>
#include <QtTest>

using namespace quorel;
using namespace quorel::composer;
using namespace Qt::StringLiterals;

namespace {

// The two entries differ in each point the palette must cope with: the first has no slash and a
// description, the second brings its own slash and a capital letter but no description.
QList<QJsonObject> startAndSettings()
{
  return {QJsonObject{{"command", "start"}, {"description", "Begin"}},
          QJsonObject{{"command", "/Settings"}}};
}

} // namespace

class TestBotCommands : public QObject
{
  Q_OBJECT

private slots:
  // However many slashes the field starts with, the text has exactly one, so "help", "/help" and
  // "//help" all become "/help". Slashes further in are part of the command and stay.
  void text_data()
  {
    QTest::addColumn<QJsonObject>("command");
    QTest::addColumn<QString>("text");
    QTest::newRow("bare") << QJsonObject{{"command", "help"}} << u"/help"_s;
    QTest::newRow("one slash") << QJsonObject{{"command", "/help"}} << u"/help"_s;
    QTest::newRow("two slashes") << QJsonObject{{"command", "//help"}} << u"/help"_s;
    QTest::newRow("slash inside kept") << QJsonObject{{"command", "/a/b"}} << u"/a/b"_s;
    QTest::newRow("a number") << QJsonObject{{"command", 42}} << u"/42"_s;
    // A missing field still gives the lone slash, so an empty text is no sign of a command without
    // a name.
    QTest::newRow("absent") << QJsonObject{} << u"/"_s;
  }
  void text()
  {
    QFETCH(QJsonObject, command);
    QFETCH(QString, text);
    QCOMPARE(commandText(command), text);
  }

  // The palette lists something only while the whole field is a slash and the beginning of a
  // command. Matches keep the order of the bot's list, and case is ignored on both sides: "/S"
  // fits "/start" as well as "/Settings".
  void palette_data()
  {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("a lone slash") << u"/"_s << QStringList{u"/start"_s, u"/Settings"_s};
    QTest::newRow("/S, either case") << u"/S"_s << QStringList{u"/start"_s, u"/Settings"_s};
    QTest::newRow("/st") << u"/st"_s << QStringList{u"/start"_s};
    QTest::newRow("/SET") << u"/SET"_s << QStringList{u"/Settings"_s};
    QTest::newRow("no match") << u"/x"_s << QStringList{};
    QTest::newRow("a space after") << u"/start "_s << QStringList{};
    QTest::newRow("more words") << u"/start now"_s << QStringList{};
    // In Perl-style expressions "$" also matches before a final line break, so this row guards
    // against a check that would let "/start\n" through.
    QTest::newRow("a line break after") << u"/start\n"_s << QStringList{};
    QTest::newRow("a letter outside ASCII") << u"/سلام"_s << QStringList{};
    QTest::newRow("an accented letter") << u"/sé"_s << QStringList{};
    QTest::newRow("no slash") << u"start"_s << QStringList{};
    QTest::newRow("text before") << u" /st"_s << QStringList{};
    QTest::newRow("empty") << QString() << QStringList{};
  }
  void palette()
  {
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    QStringList texts;
    for (const QJsonObject& command : paletteCommands(typed, startAndSettings()))
      texts << commandText(command);
    QCOMPARE(texts, listed);
  }

  void noCommandsNoPalette() { QVERIFY(paletteCommands(u"/"_s, {}).isEmpty()); }

  void descriptions()
  {
    QCOMPARE(commandDescription(startAndSettings().at(0)), u"Begin"_s);
    // A null and an empty QString compare equal, so this accepts either for the missing
    // description.
    QCOMPARE(commandDescription(startAndSettings().at(1)), QString());
  }

  // A name has 4 to 32 characters, so the three of "pic" and "gif" are too few. Exactly one
  // white-space character is taken as the separator; what follows it is the query, unchanged.
  void inlinePattern_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<QString>("bot");
    QTest::addColumn<QString>("query");
    QTest::newRow("@picbot cats") << u"@picbot cats"_s << true << u"picbot"_s << u"cats"_s;
    QTest::newRow("@pic cats is plain") << u"@pic cats"_s << false << QString() << QString();
    QTest::newRow("@gif cats is plain") << u"@gif cats"_s << false << QString() << QString();
    QTest::newRow("four characters") << u"@pics x"_s << true << u"pics"_s << u"x"_s;
    QTest::newRow("32 characters")
        << u"@a"_s + QString(31, u'b') + u" q"_s << true << u"a"_s + QString(31, u'b') << u"q"_s;
    // One "a" and 32 "b" make 33. The pattern has to fail here rather than capture the first 32
    // characters.
    QTest::newRow("33 characters")
        << u"@a"_s + QString(32, u'b') + u" q"_s << false << QString() << QString();
    QTest::newRow("digit first") << u"@1picbot cats"_s << false << QString() << QString();
    QTest::newRow("alone") << u"@picbot"_s << false << QString() << QString();
    QTest::newRow("one space, empty query") << u"@picbot "_s << true << u"picbot"_s << QString();
    // The first line break is the separator and the second belongs to the query, so the query's
    // part of the pattern has to match across lines.
    QTest::newRow("a line break and more")
        << u"@picbot\nred\ncats"_s << true << u"picbot"_s << u"red\ncats"_s;
    QTest::newRow("a no-break space") << u"@picbot\u00A0cats"_s << true << u"picbot"_s << u"cats"_s;
    QTest::newRow("two spaces keep one") << u"@picbot  cats"_s << true << u"picbot"_s << u" cats"_s;
    QTest::newRow("text before") << u"hi @picbot cats"_s << false << QString() << QString();
    QTest::newRow("non-ASCII name") << u"@پیکبات cats"_s << false << QString() << QString();
  }
  void inlinePattern()
  {
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QFETCH(QString, bot);
    QFETCH(QString, query);
    const QRegularExpressionMatch match = InlineQueryController::pattern().match(text);
    QCOMPARE(match.hasMatch(), matches);
    // Rows without a match leave the bot and query columns empty, and these are not compared.
    if (matches) {
      QCOMPARE(match.captured(1), bot);
      QCOMPARE(match.captured(2), query);
    }
  }
};

QTEST_GUILESS_MAIN(TestBotCommands)
#include "tst_bot_commands.moc"
