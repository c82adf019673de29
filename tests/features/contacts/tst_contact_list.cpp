// The contacts list: shown names, heading letters and their ranks, the order with headings and
// the side index, and the search.

#include "features/contacts/contact_list.h"

#include <QJsonObject>

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::contacts;

namespace {

// Turns hand-made server objects into contact lists in memory and compares names, letters, ranks,
// order and search results with tables of expected values. Each _data slot fills a table, and Qt
// Test runs the slot of the same name once per row, fetching the columns by their names. The order
// and search tests go through buildContactList and then describe, which flattens the rows to
// strings so that one comparison covers headings, order and membership together. No server, window
// or clock takes part.
QJsonObject contact(const QString& phone, const QString& name, const QJsonObject& user = {})
{
  QJsonObject c{{u"phone"_s, phone}};
  // Null and empty differ here: QString() leaves the key out, while u""_s writes the key with
  // empty text. The rows "no name key" and "account name" need both forms.
  if (!name.isNull())
    c.insert(u"name"_s, name);
  if (!user.isEmpty())
    c.insert(u"user"_s, user);
  return c;
}

/// The rows as text: "*" for the account heading, "[X]" for a letter heading, names otherwise.
QStringList describe(const ContactList& list)
{
  QStringList out;
  // A row holds no name of its own. A contact row points into entries by position, so rows and
  // entries must come from the same list.
  for (const ContactRow& row : list.rows) {
    switch (row.kind) {
    case ContactRow::Kind::QuorelHeading:
      out << u"*"_s;
      break;
    case ContactRow::Kind::LetterHeading:
      // The brackets keep a heading apart from a contact whose whole name is that letter.
      out << u"["_s + row.letter + u"]"_s;
      break;
    case ContactRow::Kind::Contact:
      out << list.entries.at(row.entry).name;
      break;
    }
  }
  return out;
}

} // namespace

class TestContactList : public QObject
{
  Q_OBJECT

private slots:
  // The rows walk down the order of choice: the contact's own name, the account's display name,
  // the phone, and at last an empty text.
  void nameOf_data()
  {
    QTest::addColumn<QJsonObject>("contact");
    QTest::addColumn<QString>("name");
    const QJsonObject sara{{u"id"_s, 7}, {u"display_name"_s, u"Sara Rad"_s}};
    QTest::newRow("own name") << contact(u"+989120000000"_s, u"Sara"_s, sara) << u"Sara"_s;
    QTest::newRow("account name") << contact(u"+989120000000"_s, u""_s, sara) << u"Sara Rad"_s;
    QTest::newRow("no name key") << contact(u"+989120000000"_s, QString(), sara) << u"Sara Rad"_s;
    // U+2066 and U+2069 isolate the phone as left-to-right text, so the plus sign stays in front
    // when the surrounding text runs right to left.
    QTest::newRow("phone, isolated")
        << contact(u"+989120000000"_s, u""_s) << u"\u2066+989120000000\u2069"_s;
    // An empty phone gets no isolate marks around it; the name stays truly empty.
    QTest::newRow("nothing at all") << contact(u""_s, u""_s) << u""_s;
    // An account with an empty display name counts as having none, and a "user:" key is shown and
    // isolated just like a phone.
    QTest::newRow("empty account name")
        << contact(u"user:ali"_s, u""_s, QJsonObject{{u"id"_s, 3}, {u"display_name"_s, u""_s}})
        << u"\u2066user:ali\u2069"_s;
  }
  void nameOf()
  {
    QFETCH(QJsonObject, contact);
    QFETCH(QString, name);
    // The namespace is needed: inside the class, plain nameOf finds this slot and not the function
    // under test. The same holds for indexLetter and letterRank below.
    QCOMPARE(contacts::nameOf(contact), name);
  }

  // A name files under A to Z or under a Persian letter after folding. Whatever does not fold to
  // one of these goes to "#".
  void indexLetter_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("letter");
    QTest::newRow("latin lower") << u"alice"_s << u"A"_s;
    QTest::newRow("latin, spaces first") << u"  bob"_s << u"B"_s;
    QTest::newRow("persian") << u"ژاله"_s << u"ژ"_s;
    QTest::newRow("alef madda files under alef") << u"آرش"_s << u"ا"_s;
    // The Arabic code points for kaf and yeh look much like the Persian ones but are different
    // characters. Without folding, the same name typed on two keyboards would file under two
    // headings.
    QTest::newRow("arabic kaf") << u"\u0643مال"_s << u"ک"_s;
    QTest::newRow("arabic yeh") << u"\u064Aاسر"_s << u"ی"_s;
    QTest::newRow("alef maksura") << u"\u0649حیی"_s << u"ی"_s;
    QTest::newRow("alef hamza above") << u"\u0623حمد"_s << u"ا"_s;
    QTest::newRow("alef hamza below") << u"\u0625یمان"_s << u"ا"_s;
    QTest::newRow("waw hamza") << u"\u0624ید"_s << u"و"_s;
    QTest::newRow("teh marbuta") << u"\u0629"_s << u"ه"_s;
    // Beh followed by a fatha is one visible character made of two code points, and it is not
    // reduced to its base letter. The Latin e with a combining accent in the next row goes the
    // same way.
    QTest::newRow("letter with a mark") << u"\u0628\u064Eهار"_s << u"#"_s;
    QTest::newRow("latin with a combining accent") << u"e\u0301mile"_s << u"#"_s;
    QTest::newRow("persian digits") << u"۱۲۳"_s << u"#"_s;
    QTest::newRow("ascii digit") << u"7 eleven"_s << u"#"_s;
    QTest::newRow("emoji") << u"\U0001F600 joy"_s << u"#"_s;
    QTest::newRow("emoji with skin tone") << u"\U0001F44D\U0001F3FD"_s << u"#"_s;
    QTest::newRow("cyrillic") << u"Борис"_s << u"#"_s;
    QTest::newRow("accented latin") << u"Émile"_s << u"#"_s;
    QTest::newRow("empty") << u""_s << u"#"_s;
    QTest::newRow("spaces only") << u"   "_s << u"#"_s;
    // The first character is the isolate mark, not a letter or a digit, so a contact shown by its
    // phone lands under "#".
    QTest::newRow("isolated phone") << u"\u2066+98912\u2069"_s << u"#"_s;
  }
  void indexLetter()
  {
    QFETCH(QString, name);
    QFETCH(QString, letter);
    QCOMPARE(contacts::indexLetter(name), letter);
  }

  // The ranks put Persian letters (0 to 32) before Latin ones (165 is 100 plus 65, the code of A;
  // 190 is 100 plus 90, that of Z), and the rest last at 1000.
  void letterRank_data()
  {
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("rank");
    QTest::newRow("alef madda") << u"آ"_s << 0;
    QTest::newRow("alef") << u"ا"_s << 1;
    QTest::newRow("zheh") << u"ژ"_s << 14;
    QTest::newRow("farsi yeh") << u"ی"_s << 32;
    QTest::newRow("A") << u"A"_s << 165;
    QTest::newRow("Z") << u"Z"_s << 190;
    // Ranks expect a letter already folded by indexLetter. A raw "a" or an Arabic kaf ranks with
    // "#".
    QTest::newRow("lower a") << u"a"_s << 1000;
    QTest::newRow("hash") << u"#"_s << 1000;
    QTest::newRow("two letters") << u"AB"_s << 1000;
    QTest::newRow("arabic kaf unfolded") << u"\u0643"_s << 1000;
  }
  void letterRank()
  {
    QFETCH(QString, letter);
    QFETCH(int, rank);
    QCOMPARE(contacts::letterRank(letter), rank);
  }

  void order()
  {
    // The input order differs from the expected one, so a list that was merely passed through
    // would fail.
    const QList<QJsonObject> list{
        contact(u"+1"_s, u"Ali"_s),
        contact(u"+2"_s, u"alice"_s),
        contact(u"+3"_s, u"Bob"_s),
        contact(u"+4"_s, u"ژاله"_s),
        contact(u"+5"_s, u"آرش"_s),
        contact(u"+6"_s, u"احمد"_s),
        contact(u"+7"_s, u"۱۲۳"_s),
        contact(u"user:zed"_s, u"Zed"_s, QJsonObject{{u"id"_s, 9}, {u"display_name"_s, u"Zed"_s}}),
    };
    const ContactList built = buildContactList(list, {});
    // Zed has an account and stands under "*" without a Z heading. آرش and احمد share the alef
    // heading, with the alef madda name first.
    QCOMPARE(describe(built),
             (QStringList{u"*"_s, u"Zed"_s, u"[ا]"_s, u"آرش"_s, u"احمد"_s, u"[ژ]"_s, u"ژاله"_s,
                          u"[A]"_s, u"Ali"_s, u"alice"_s, u"[B]"_s, u"Bob"_s, u"[#]"_s, u"۱۲۳"_s}));
    // The index lists the letter headings in row order. Z is missing because its one contact is in
    // the account section.
    QCOMPARE(built.index, (QStringList{u"ا"_s, u"ژ"_s, u"A"_s, u"B"_s, u"#"_s}));
    // Each row of a contact carries its letter; the account holders head the list.
    QVERIFY(built.entries.first().onQuorel);
    // Entries are in shown order but have no headings between them: آرش is entry 1 and row 3.
    QCOMPARE(built.entries.at(1).letter, u"ا"_s);
  }

  void headingsAfterAccounts_data()
  {
    QTest::addColumn<QList<QJsonObject>>("contacts");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("index");
    const QJsonObject user{{u"id"_s, 1}, {u"display_name"_s, u"x"_s}};
    // The account section is sorted too: Al comes before Bea although Bea was given first.
    QTest::newRow("only accounts: one heading, no index")
        << QList<QJsonObject>{contact(u"1"_s, u"Bea"_s, user), contact(u"2"_s, u"Al"_s, user)}
        << QStringList{u"*"_s, u"Al"_s, u"Bea"_s} << QStringList{};
    QTest::newRow("one letter: a heading, an index of one")
        << QList<QJsonObject>{contact(u"1"_s, u"Bea"_s), contact(u"2"_s, u"bo"_s)}
        << QStringList{u"[B]"_s, u"Bea"_s, u"bo"_s} << QStringList{u"B"_s};
    // Bea sits above the B heading, so Bo must still open it. Comparing only with the letter of
    // the previous contact would lose the heading.
    QTest::newRow("account, then the same letter without one")
        << QList<QJsonObject>{contact(u"1"_s, u"Bea"_s, user), contact(u"2"_s, u"Bo"_s)}
        << QStringList{u"*"_s, u"Bea"_s, u"[B]"_s, u"Bo"_s} << QStringList{u"B"_s};
    QTest::newRow("a phone for a name files under #")
        << QList<QJsonObject>{contact(u"+98912"_s, u""_s), contact(u"2"_s, u"Zoe"_s)}
        << QStringList{u"[Z]"_s, u"Zoe"_s, u"[#]"_s, u"\u2066+98912\u2069"_s}
        << QStringList{u"Z"_s, u"#"_s};
    QTest::newRow("empty") << QList<QJsonObject>{} << QStringList{} << QStringList{};
  }
  void headingsAfterAccounts()
  {
    QFETCH(QList<QJsonObject>, contacts);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, index);
    const ContactList built = buildContactList(contacts, {});
    QCOMPARE(describe(built), rows);
    QCOMPARE(built.index, index);
  }

  void search_data()
  {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");
    // A "user:" key alone does not make an account holder: user:x has no user object and files
    // under "#".
    QTest::newRow("empty finds all")
        << u""_s << QStringList{u"*"_s,    u"Ali Rad"_s, u"[S]"_s,
                                u"Sara"_s, u"[#]"_s,     u"\u2066user:x\u2069"_s};
    // Headings are built from the matches, so "*" is gone when no account holder is found.
    QTest::newRow("name, any case, trimmed") << u"  SAR "_s << QStringList{u"[S]"_s, u"Sara"_s};
    QTest::newRow("@ and username") << u"@ali_"_s << QStringList{u"*"_s, u"Ali Rad"_s};
    QTest::newRow("username without @") << u"li_r"_s << QStringList{u"*"_s, u"Ali Rad"_s};
    QTest::newRow("digits in the stored phone") << u"912"_s << QStringList{u"[S]"_s, u"Sara"_s};
    // The phone is matched as stored: "+989120001234" contains "912" but not "0912".
    QTest::newRow("leading 0 is not folded") << u"0912"_s << QStringList{};
    QTest::newRow("plus and code") << u"+98"_s << QStringList{u"[S]"_s, u"Sara"_s};
    QTest::newRow("arabic kaf is not folded") << u"\u0643"_s << QStringList{};
    QTest::newRow("nothing") << u"zzz"_s << QStringList{};
    QTest::newRow("key of a username contact")
        << u"user:"_s << QStringList{u"*"_s, u"Ali Rad"_s, u"[#]"_s, u"\u2066user:x\u2069"_s};
  }
  void search()
  {
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    // One contact for each kind of section: a letter, the account heading and "#".
    const QList<QJsonObject> list{
        contact(u"+989120001234"_s, u"Sara"_s),
        contact(u"user:ali_r"_s, u""_s,
                QJsonObject{
                    {u"id"_s, 4}, {u"display_name"_s, u"Ali Rad"_s}, {u"username"_s, u"Ali_R"_s}}),
        contact(u"user:x"_s, u""_s),
    };
    QCOMPARE(describe(buildContactList(list, query)), found);
  }
};

// A core application is enough, since nothing here needs a display or the clipboard.
QTEST_GUILESS_MAIN(TestContactList)
#include "tst_contact_list.moc"
