// The rules of the cards a message shows in place of its text, without a view: a game's score
// lines (places, skipped entries, scores of every JSON type), its picture made absolute, and a
// contact's fields, shown name and options menu.

#include "features/chat/contact_card.h"
#include "features/chat/game_card.h"
#include "l10n/s.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <optional>

using namespace quorel;
using namespace quorel::chat;
using namespace Qt::StringLiterals;

using Account = std::optional<ContactAccount>;
// The contactNames table keeps an optional account in a column, and addColumn refuses a type that
// is not declared as a metatype. The macro has to stand at global scope, outside the namespace
// below.
Q_DECLARE_METATYPE(Account)

namespace {

// Text that does not parse gives an undefined value, not an error, so a typo in a row shows up as
// missing lines or fields.
QJsonValue json(const QString& text)
{
  // A bare value is read as the one element of a list.
  return QJsonDocument::fromJson(u"["_s.append(text).append(u']').toUtf8()).array().first();
}

QString absolute(const QString& link)
{
  return link.startsWith(u"http") ? link : u"https://chat.example"_s + link;
}

} // namespace

// Each slot ending in _data fills a table, and Qt Test runs the slot of the same name once per
// row. Several slots share their name with the function they check, so calls inside the class need
// the chat:: qualifier; without it the name finds the slot itself.
class TestBubbleCards : public QObject
{
  Q_OBJECT

private slots:
  // Each row pairs the raw JSON of a score list with the exact lines expected from it.
  void scoreLines_data()
  {
    QTest::addColumn<QString>("scores");
    QTest::addColumn<QStringList>("lines");
    // The place comes from the entry's position, not from its index: Omid is third in the list but
    // is shown as "5.", without a medal.
    QTest::newRow("places 1, 2, 5 in list order")
        << uR"([{"position":1,"name":"Sara","score":420},{"position":2,"name":"Kian","score":315},
               {"position":5,"name":"Omid","score":90}])"_s
        << QStringList{u"🥇 Sara · 420"_s, u"🥈 Kian · 315"_s, u"5. Omid · 90"_s};
    // Neither position nor score reorders the list: places 5, 3, 1 stay in the order sent.
    QTest::newRow("not re-sorted")
        << uR"([{"position":5,"name":"Omid","score":9},{"position":3,"name":"Ali","score":10},
               {"position":1,"name":"Sara","score":30}])"_s
        << QStringList{u"5. Omid · 9"_s, u"🥉 Ali · 10"_s, u"🥇 Sara · 30"_s};
    // Only the last of the five elements is an object; the list holding an object is skipped too,
    // not unwrapped. A text score is shown as it is, without quotes.
    QTest::newRow("entries that are not objects are skipped")
        << uR"([1,"Sara",null,[{"position":1}],{"position":4,"name":"Kian","score":"12 pts"}])"_s
        << QStringList{u"4. Kian · 12 pts"_s};
    // A place has to be a JSON number, whole and above zero. Missing, 0, -3, 1.5 and the text "1"
    // each give a dash, and the entry still keeps its line.
    QTest::newRow("no place to tell")
        << uR"([{"name":"A","score":1},{"position":0,"name":"B","score":2},
               {"position":-3,"name":"C","score":3},{"position":1.5,"name":"D","score":4},
               {"position":"1","name":"E","score":5}])"_s
        << QStringList{u"– A · 1"_s, u"– B · 2"_s, u"– C · 3"_s, u"– D · 4"_s, u"– E · 5"_s};
    // The separators stay when the values are missing, hence the two spaces after the medal and
    // the one after the dot.
    QTest::newRow("missing name and score")
        << uR"([{"position":2}])"_s << QStringList{u"🥈  · "_s};
    // Objects and lists are written as compact JSON; null leaves the score empty, just like a
    // missing one.
    QTest::newRow("scores of every type")
        << uR"([{"position":10,"name":"A","score":12.5},{"position":11,"name":"B","score":true},
               {"position":12,"name":"C","score":{"w":3}},{"position":13,"name":"D","score":null},
               {"position":14,"name":"E","score":[1,2]}])"_s
        << QStringList{u"10. A · 12.5"_s, u"11. B · true"_s, u"12. C · {\"w\":3}"_s, u"13. D · "_s,
                       u"14. E · [1,2]"_s};
    // A single entry outside a list is not taken as a list of one, even with all its fields right.
    QTest::newRow("an object is not a list")
        << uR"({"position":1,"name":"A","score":1})"_s << QStringList{};
    QTest::newRow("a text is not a list") << uR"("🥇 Sara")"_s << QStringList{};
    QTest::newRow("an empty list") << u"[]"_s << QStringList{};
  }

  void scoreLines()
  {
    QFETCH(QString, scores);
    QFETCH(QStringList, lines);
    QCOMPARE(chat::scoreLines(json(scores)), lines);
    // The card takes the same lines; nothing at all for a missing list.
    QCOMPARE(chat::gameCard({}, json(scores), absolute).scoreLines, lines);
    // QJsonObject gives an undefined value for an absent key, so this is the case of a game sent
    // without scores.
    QVERIFY(chat::gameCard({}, QJsonValue(QJsonValue::Undefined), absolute).scoreLines.isEmpty());
  }

  void gameCard_data()
  {
    QTest::addColumn<QString>("game");
    QTest::addColumn<QString>("photo");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::newRow("everything")
        << uR"({"title":"Snake","description":"Eat apples.","photo_url":"/media/snake.png"})"_s
        << u"https://chat.example/media/snake.png"_s << u"🎮 Snake"_s << u"Eat apples."_s;
    QTest::newRow("an absolute picture stays")
        << uR"({"title":"Snake","photo_url":"https://cdn.example/s.png"})"_s
        << u"https://cdn.example/s.png"_s << u"🎮 Snake"_s << QString();
    QTest::newRow("no picture: no frame")
        << uR"({"title":"Quiz"})"_s << QString() << u"🎮 Quiz"_s << QString();
    QTest::newRow("an empty picture: no frame")
        << uR"({"title":"Quiz","photo_url":""})"_s << QString() << u"🎮 Quiz"_s << QString();
    // Unlike scores, these fields are not converted to text: the title 7 is dropped and only the
    // emoji and its space remain.
    QTest::newRow("values of the wrong type count as missing")
        << uR"({"title":7,"description":["x"],"photo_url":{"u":"/a.png"}})"_s << QString()
        << u"🎮 "_s << QString();
  }

  void gameCard()
  {
    QFETCH(QString, game);
    QFETCH(QString, photo);
    QFETCH(QString, title);
    QFETCH(QString, description);
    const GameCardInfo card =
        chat::gameCard(json(game).toObject(), QJsonValue(QJsonValue::Undefined), absolute);
    // A null and an empty QString compare equal, so rows expecting QString() accept either.
    QCOMPARE(card.photo, photo);
    QCOMPARE(card.title, title);
    QCOMPARE(card.description, description);
    // Without a way to make it absolute the address stays as sent.
    QCOMPARE(chat::gameCard(json(game).toObject(), {}, {}).photo.isEmpty(), photo.isEmpty());
  }

  // The name column comes from the contact alone; the shown column falls back from that name to
  // the account's display name, then to the number.
  void contactNames_data()
  {
    QTest::addColumn<QString>("contact");
    QTest::addColumn<Account>("account");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("shown");
    const Account mina = ContactAccount{.id = 30, .displayName = u"Mina"_s, .avatarUrl = {}};
    // The outer spaces go, the one inside the number stays, and the contact's own name wins over
    // the account's "Mina".
    QTest::newRow("first and last")
        << uR"({"first_name":" Ali ","last_name":"Rezaei","phone_number":" +98 935 "})"_s << mina
        << u"Ali Rezaei"_s << u"+98 935"_s << u"Ali Rezaei"_s;
    QTest::newRow("first only") << uR"({"first_name":"Ali","phone_number":"+98935"})"_s << Account()
                                << u"Ali"_s << u"+98935"_s << u"Ali"_s;
    // A first name of spaces counts as absent, so no space is left before "Rezaei".
    QTest::newRow("last only") << uR"({"first_name":"  ","last_name":"Rezaei"})"_s << Account()
                               << u"Rezaei"_s << QString() << u"Rezaei"_s;
    QTest::newRow("neither: the account's display name")
        << uR"({"phone_number":"+989121234567"})"_s << mina << QString() << u"+989121234567"_s
        << u"Mina"_s;
    QTest::newRow("neither and no account: the number")
        << uR"({"first_name":"","phone_number":"+989121234567"})"_s << Account() << QString()
        << u"+989121234567"_s << u"+989121234567"_s;
    // Having an account is not enough: its empty display name is passed over for the number.
    QTest::newRow("an account without a display name: the number")
        << uR"({"phone_number":"+98912"})"_s
        << Account(ContactAccount{.id = 30, .displayName = {}, .avatarUrl = {}}) << QString()
        << u"+98912"_s << u"+98912"_s;
    // A phone sent as a JSON number is not turned into text, so nothing is left to show.
    QTest::newRow("values of the wrong type count as empty")
        << uR"({"first_name":5,"last_name":null,"phone_number":989121234567})"_s << Account()
        << QString() << QString() << QString();
  }

  void contactNames()
  {
    QFETCH(QString, contact);
    QFETCH(Account, account);
    QFETCH(QString, name);
    QFETCH(QString, phone);
    QFETCH(QString, shown);
    const ContactFields fields = ContactFields::fromJson(json(contact).toObject());
    QCOMPARE(fields.name(), name);
    // The phone is read as a plain field, so fromJson must already have trimmed it.
    QCOMPARE(fields.phone, phone);
    QCOMPARE(contactShownName(fields, account), shown);
  }

  // An account puts two entries ahead of the two that are always there. The ids stay the same in
  // both languages; only the labels change.
  void contactMenu_data()
  {
    QTest::addColumn<bool>("account");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("no account") << false << u"en"_s << QStringList{u"add"_s, u"copy"_s}
                                << QStringList{u"Add contact"_s, u"Copy number"_s};
    QTest::newRow("an account") << true << u"en"_s
                                << QStringList{u"profile"_s, u"message"_s, u"add"_s, u"copy"_s}
                                << QStringList{u"View profile"_s, u"Message"_s, u"Add contact"_s,
                                               u"Copy number"_s};
    QTest::newRow("an account, Persian")
        << true << u"fa"_s << QStringList{u"profile"_s, u"message"_s, u"add"_s, u"copy"_s}
        << QStringList{u"مشاهده‌ی پروفایل"_s, u"پیام"_s, u"افزودن مخاطب"_s,
                       u"کپی شماره"_s};
  }

  void contactMenu()
  {
    QFETCH(bool, account);
    QFETCH(QString, language);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, labels);
    const SEn en;
    const SFa fa;
    // The two language classes have no common type for the conditional operator, so both sides are
    // cast to the base reference.
    const S& s = language == u"fa" ? static_cast<const S&>(fa) : static_cast<const S&>(en);
    QStringList shownIds, shownLabels;
    for (const ContactMenuEntry entry : chat::contactMenu(account)) {
      shownIds << contactMenuId(entry);
      shownLabels << contactMenuLabel(entry, s);
      QVERIFY(!contactMenuIcon(entry).isEmpty());
    }
    QCOMPARE(shownIds, ids);
    QCOMPARE(shownLabels, labels);
  }

  // Both outcomes in both languages; a failure gets a general text that names no cause.
  void addedText()
  {
    const SEn en;
    const SFa fa;
    QCOMPARE(chat::addedText(true, en), u"Added to your contacts"_s);
    QCOMPARE(chat::addedText(false, en), u"Something went wrong"_s);
    QCOMPARE(chat::addedText(true, fa), u"به مخاطبین شما اضافه شد"_s);
    QCOMPARE(chat::addedText(false, fa), u"مشکلی پیش آمد"_s);
  }
};

// Runs on a QCoreApplication, so the card functions checked here must work without a GUI
// application.
QTEST_GUILESS_MAIN(TestBubbleCards)
#include "tst_bubble_cards.moc"
