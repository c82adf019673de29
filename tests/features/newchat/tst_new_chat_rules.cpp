// Addresses on other organisations' servers, the not-added text in both languages and when a
// new room may be created.

#include "features/newchat/new_chat_rules.h"
#include "l10n/s.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;

// Checks four rule functions that turn plain values into a boolean or a text. Qt Test runs each
// slot once per row of the table that its "_data" twin fills, and the slot fetches its columns by
// name; the note check has no table and runs once. Column names and types must agree between twin
// and slot, or the fetch aborts the test. No state passes from one slot to another.
class TestNewChatRules : public QObject
{
  Q_OBJECT

private slots:
  void fedAddress_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("address");
    QTest::newRow("name and host") << u"sara:chat.example.org"_s << true;
    QTest::newRow("with @") << u"@sara:chat.example.org"_s << true;
    QTest::newRow("trimmed, any case") << u"  @Sara:Chat.Example.ORG "_s << true;
    QTest::newRow("dash in host") << u"ali_r:my-org.ir"_s << true;
    // The host needs a dot and an ending longer than one letter: "my-org.ir" above passes with two
    // letters, while "localhost" and "example.o" do not.
    QTest::newRow("no dot in host") << u"sara:localhost"_s << false;
    QTest::newRow("one-letter ending") << u"sara:example.o"_s << false;
    QTest::newRow("digits ending") << u"sara:10.0.0.1"_s << false;
    QTest::newRow("two @") << u"@@sara:example.org"_s << false;
    QTest::newRow("space in name") << u"sa ra:example.org"_s << false;
    QTest::newRow("no name") << u":example.org"_s << false;
    QTest::newRow("plain name") << u"@sara"_s << false;
    QTest::newRow("two colons") << u"sara:x:example.org"_s << false;
    QTest::newRow("empty") << u""_s << false;
  }
  void fedAddress()
  {
    QFETCH(QString, text);
    QFETCH(bool, address);
    QCOMPARE(looksLikeFedAddress(text), address);
  }

  void notAdded_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("text");
    // With no names the whole text is empty, not a sentence with a gap after the colon.
    QTest::newRow("none") << u"en"_s << QStringList{} << u""_s;
    QTest::newRow("english")
        << u"en"_s << QStringList{u"Sara"_s, u"Reza"_s}
        << u"Not added because of their privacy settings: Sara, Reza. You can send them the "
           u"invite link."_s;
    QTest::newRow("one name, no separator")
        << u"en"_s << QStringList{u"Sara"_s}
        << u"Not added because of their privacy settings: Sara. You can send them the invite "
           u"link."_s;
    QTest::newRow("three names")
        << u"en"_s << QStringList{u"Sara"_s, u"Reza"_s, u"Mina"_s}
        << u"Not added because of their privacy settings: Sara, Reza, Mina. You can send them "
           u"the invite link."_s;
    // clang-format off
    QTest::newRow("one name, Persian")
        << u"fa"_s << QStringList{u"سارا"_s}
        << u"سارا اضافه نشد، چون در تنظیمات حریم خصوصی اجازه‌ی این کار را به شما نداده است. می‌توانید لینک دعوت را برایش بفرستید."_s;
    // Persian puts the names first and joins them with its own comma "،". The rest of the sentence
    // is the same for one name or three.
    QTest::newRow("three names, Persian")
        << u"fa"_s << QStringList{u"سارا"_s, u"رضا"_s, u"مینا"_s}
        << u"سارا، رضا، مینا اضافه نشد، چون در تنظیمات حریم خصوصی اجازه‌ی این کار را به شما نداده است. می‌توانید لینک دعوت را برایش بفرستید."_s;
    QTest::newRow("persian")
        << u"fa"_s << QStringList{u"سارا"_s, u"رضا"_s}
        << u"سارا، رضا اضافه نشد، چون در تنظیمات حریم خصوصی اجازه‌ی این کار را به شما نداده است. می‌توانید لینک دعوت را برایش بفرستید."_s;
    // clang-format on
  }
  void notAdded()
  {
    QFETCH(QString, language);
    QFETCH(QStringList, names);
    QFETCH(QString, text);
    SEn en;
    SFa fa;
    // The cast gives both branches one type, so s refers to a local object without a copy. Any
    // language other than "fa" takes en.
    const S& s = language == u"fa" ? static_cast<const S&>(fa) : en;
    QCOMPARE(notAddedText(s, names), text);
  }

  void fedNote()
  {
    SEn en;
    SFa fa;
    // Only the start and the end are pinned, so the sample address between them can change without
    // breaking the test.
    QVERIFY(fedNoteText(en).startsWith(u"Nobody found at this address. Check it (like @name:"_s));
    QVERIFY(fedNoteText(en).endsWith(
        u"); their organisation may not be connected to yours yet, or may not allow it."_s));
    // The address reads left to right inside the Persian sentence.
    QVERIFY(fedNoteText(fa).contains(u"(مثل \u200E@name:"_s));
    // A second left-to-right mark closes the sample address, so the bracket and "؛" after it keep
    // their place in the right-to-left sentence.
    QVERIFY(fedNoteText(fa).contains(u"\u200E)؛ ممکن است"_s));
  }

  void valid_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isPublic");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("valid");
    QTest::newRow("private, named") << u"Team"_s << false << u""_s << true;
    // A private room ignores the status, so a leftover "taken" does not block it.
    QTest::newRow("private, taken status kept") << u"Team"_s << false << u"taken"_s << true;
    QTest::newRow("spaces only") << u"   "_s << false << u""_s << false;
    QTest::newRow("public, available") << u"Team"_s << true << u"available"_s << true;
    QTest::newRow("public, checking") << u"Team"_s << true << u"checking"_s << false;
    QTest::newRow("public, no status") << u"Team"_s << true << u""_s << false;
    // A public room passes on "available"; an unknown status is refused just like "checking" or an
    // empty one.
    QTest::newRow("public, odd reason") << u"Team"_s << true << u"banned"_s << false;
  }
  void valid()
  {
    QFETCH(QString, name);
    QFETCH(bool, isPublic);
    QFETCH(QString, status);
    QFETCH(bool, valid);
    QCOMPARE(newchat::roomValid(name, isPublic, status), valid);
  }
};

QTEST_GUILESS_MAIN(TestNewChatRules)
#include "tst_new_chat_rules.moc"
