// Reading a bot's reply keyboard from a message's meta: rows and labels (trimmed, empty keys and
// rows dropped, a number as text), flags that count only as JSON true, the keys that do more
// than send their label, a removal that wins, and every wrong shape giving no keyboard.

#include "chat/reply_keyboard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

/// A keyboard of one row. (Written out, a braced array inside a braced array is a copy for
/// some compilers and a nested array for others.)
QJsonArray rowsOf(const QJsonArray& row)
{
  QJsonArray rows;
  rows.append(row);
  return rows;
}

// Room, author and seq are fixed values that most tests never look at. flags() passes 77 in place
// of the default 31 so that it can check that the keyboard carries the seq of its message.
db::Message messageWith(const QString& meta, qint64 seq = 31)
{
  db::Message m;
  m.roomId = 64;
  m.seq = seq;
  m.authorId = 35;
  m.meta = meta;
  return m;
}

/// The meta with `markup` as its reply_markup.
QString metaOf(const QJsonValue& markup)
{
  return QString::fromUtf8(
      QJsonDocument(QJsonObject{{"reply_markup", markup}}).toJson(QJsonDocument::Compact));
}

// Flattens a result into one string, so a data row can state its whole expectation in one column:
// rows [A, B] and [C] read "A|B / C". No keyboard reads "none", which keeps it apart from a
// keyboard with rows.
QString rowsText(const std::optional<ReplyKeyboard>& keyboard)
{
  if (!keyboard)
    return u"none"_s;
  QStringList rows;
  for (const QStringList& row : keyboard->rows)
    rows << row.join(u'|');
  return rows.join(u" / "_s);
}

} // namespace

class TestReplyKeyboard : public QObject
{
  Q_OBJECT

private slots:
  void rows_data()
  {
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("rows");

    // " B " is trimmed to "B". The second and third rows hold only labels that are empty or blank,
    // so they lose their keys and then vanish themselves, leaving "A|B" with no trailing
    // separator.
    QTest::newRow("three rows, two of them empty")
        << uR"({"reply_markup":{"keyboard":[["A"," B "],[""],[{"text":"  "}]]}})"_s << u"A|B"_s;
    QTest::newRow("an empty keyboard") << uR"({"reply_markup":{"keyboard":[]}})"_s << u"none"_s;
    QTest::newRow("only empty rows")
        << uR"({"reply_markup":{"keyboard":[[],[""," "]]}})"_s << u"none"_s;
    QTest::newRow("removal wins")
        << uR"({"reply_markup":{"remove_keyboard":true,"keyboard":[["A"]]}})"_s << u"none"_s;
    // The text "true" is not the JSON value true, so it removes nothing and the keyboard beside it
    // is still read.
    QTest::newRow("removal as text does not remove")
        << uR"({"reply_markup":{"remove_keyboard":"true","keyboard":[["A"]]}})"_s << u"A"_s;
    // Only the first entry yields a key: the number 5 under "text" becomes the label "5". The bare
    // 7, the null text, the bare true and the nested list are skipped one by one without spoiling
    // the row.
    QTest::newRow("a number as text of an object key, a bare number no key")
        << uR"({"reply_markup":{"keyboard":[[{"text":5},7,{"text":null},true,["x"]]]}})"_s
        << u"5"_s;
    QTest::newRow("rows in order, keys in order")
        << uR"({"reply_markup":{"keyboard":[["1","2","3"],["4"],[{"text":"Menu"}]]}})"_s
        << u"1|2|3 / 4 / Menu"_s;
    QTest::newRow("no keyboard member")
        << uR"({"reply_markup":{"one_time_keyboard":true}})"_s << u"none"_s;
    QTest::newRow("keyboard null") << uR"({"reply_markup":{"keyboard":null}})"_s << u"none"_s;
    QTest::newRow("keyboard an object")
        << uR"({"reply_markup":{"keyboard":{"a":1}}})"_s << u"none"_s;
    // A bad entry inside a row is merely skipped, but a row that is not a list rejects the whole
    // keyboard, even though the row ["A"] before it is well formed.
    QTest::newRow("a row that is no list")
        << uR"({"reply_markup":{"keyboard":[["A"],"B"]}})"_s << u"none"_s;
    QTest::newRow("reply_markup a text") << uR"({"reply_markup":"keyboard"})"_s << u"none"_s;
    QTest::newRow("meta not JSON") << u"{\"reply_markup\":{\"keyboard\":[[\"A\"]"_s << u"none"_s;
    // The top level has to be an object. The same markup wrapped in a list is not searched for.
    QTest::newRow("meta a list") << uR"([{"reply_markup":{"keyboard":[["A"]]}}])"_s << u"none"_s;
    QTest::newRow("empty meta") << QString() << u"none"_s;
    QTest::newRow("only an inline keyboard")
        << uR"({"reply_markup":{"inline_keyboard":[[{"text":"A","callback_data":"a"}]]}})"_s
        << u"none"_s;
  }
  void rows()
  {
    QFETCH(QString, meta);
    QFETCH(QString, rows);
    QCOMPARE(rowsText(ReplyKeyboard::fromMessage(messageWith(meta))), rows);
  }

  void noMessage() { QVERIFY(!ReplyKeyboard::fromMessage(std::nullopt)); }

  void flags_data()
  {
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<bool>("oneTime");
    QTest::addColumn<bool>("resize");
    QTest::addColumn<QString>("placeholder");

    QTest::newRow("none") << QJsonObject{} << false << false << QString();
    // The placeholder keeps its outer blanks, unlike a key's label, which is trimmed.
    QTest::newRow("all true") << QJsonObject{{"one_time_keyboard", true},
                                             {"resize_keyboard", true},
                                             {"input_field_placeholder", " Pick one "}}
                              << true << true << u" Pick one "_s;
    // Neither the text "true" nor the number 1 counts as set, so both flags stay at false.
    QTest::newRow("true as text is false")
        << QJsonObject{{"one_time_keyboard", "true"}, {"resize_keyboard", 1}} << false << false
        << QString();
    QTest::newRow("a number as placeholder")
        << QJsonObject{{"input_field_placeholder", 12}} << false << false << u"12"_s;
    QTest::newRow("an object as placeholder")
        << QJsonObject{{"input_field_placeholder", QJsonObject{{"a", 1}}}} << false << false
        << QString();
  }
  void flags()
  {
    QFETCH(QJsonObject, extra);
    QFETCH(bool, oneTime);
    QFETCH(bool, resize);
    QFETCH(QString, placeholder);
    QJsonObject markup = extra;
    // The markup needs a usable keyboard next to the flags. Without one, fromMessage() gives
    // nothing and there would be no flags to compare.
    markup.insert("keyboard", rowsOf(QJsonArray{"A"}));
    const auto keyboard = ReplyKeyboard::fromMessage(messageWith(metaOf(markup), 77));
    // QVERIFY leaves the test function when it fails, so the lines below never dereference an
    // empty optional.
    QVERIFY(keyboard);
    QCOMPARE(keyboard->seq, 77);
    QCOMPARE(keyboard->oneTime, oneTime);
    QCOMPARE(keyboard->resize, resize);
    QCOMPARE(keyboard->placeholder, placeholder);
  }

  // Special keys are kept by label: a plain key sharing the label of a place key is a place key
  // too, and a later special key replaces an earlier one.
  void specialKeys()
  {
    // The plain "Where" and the blank-padded " Where " meet under one trimmed label, as do the two
    // "Shop" keys. The remaining entries carry a request or web_app of the wrong JSON type.
    const QJsonArray rows{
        QJsonArray{"Where", QJsonObject{{"text", " Where "}, {"request_location", true}}},
        QJsonArray{QJsonObject{{"text", "Phone"}, {"request_contact", true}},
                   QJsonObject{{"text", "Maybe"}, {"request_contact", "true"}}},
        QJsonArray{
            QJsonObject{{"text", "Shop"}, {"web_app", QJsonObject{{"url", "https://a.example/1"}}}},
            QJsonObject{{"text", "Shop"}, {"web_app", QJsonObject{{"url", "https://a.example/2"}}}},
            QJsonObject{{"text", "Odd"}, {"web_app", "https://a.example"}},
            QJsonObject{{"text", "Num"}, {"web_app", QJsonObject{{"url", 5}}}}}};
    const auto keyboard =
        ReplyKeyboard::fromMessage(messageWith(metaOf(QJsonObject{{"keyboard", rows}})));
    QVERIFY(keyboard);
    // Sharing a label merges nothing in the rows: all eight keys are still there, in order, with
    // "Where" and "Shop" shown twice.
    QCOMPARE(rowsText(keyboard), u"Where|Where / Phone|Maybe / Shop|Shop|Odd|Num"_s);
    // "Maybe" is absent because its request_contact is text. "Odd" and "Num" are listed although
    // their web_app gives no address, so being in this map does not mean that webAppUrl() returns
    // something. The comparison also expects the labels in alphabetical order.
    QCOMPARE(keyboard->special.keys(),
             (QStringList{u"Num"_s, u"Odd"_s, u"Phone"_s, u"Shop"_s, u"Where"_s}));
    QVERIFY(keyboard->requestsLocation(u"Where"_s));
    QVERIFY(!keyboard->requestsContact(u"Where"_s));
    QVERIFY(keyboard->requestsContact(u"Phone"_s));
    QVERIFY(!keyboard->requestsContact(u"Maybe"_s));
    QCOMPARE(keyboard->webAppUrl(u"Shop"_s), u"https://a.example/2"_s);
    // A web_app that is no object, or a url that is no text, opens nothing.
    QCOMPARE(keyboard->webAppUrl(u"Odd"_s), QString());
    QCOMPARE(keyboard->webAppUrl(u"Num"_s), QString());
    QCOMPARE(keyboard->webAppUrl(u"Phone"_s), QString());
  }

  // Thousands of keys and huge labels read; a label is kept whole (the panel elides it).
  void large()
  {
    // 500 rows of 8 keys make 4000 keys, and the single huge key adds one more row, hence 501 rows
    // below. The last regular key sits at row 499, position 7, and reads "key 499.7".
    QJsonArray rows;
    for (int r = 0; r < 500; ++r) {
      QJsonArray row;
      for (int k = 0; k < 8; ++k)
        row.append(u"key %1.%2"_s.arg(r).arg(k));
      rows.append(row);
    }
    const QString huge(100000, u'x');
    rows.append(QJsonArray{huge});
    const auto keyboard =
        ReplyKeyboard::fromMessage(messageWith(metaOf(QJsonObject{{"keyboard", rows}})));
    QVERIFY(keyboard);
    QCOMPARE(keyboard->rows.size(), 501);
    QCOMPARE(keyboard->rows.at(499).at(7), u"key 499.7"_s);
    QCOMPARE(keyboard->rows.last().first().size(), huge.size());
  }

  void asText_data()
  {
    // Scalars turn into the text a user would read, while null and containers turn into an empty
    // string. QCOMPARE treats a null QString and an empty one as equal, so these rows do not pin
    // down which of the two comes back.
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("text") << QJsonValue(u"a b"_s) << u"a b"_s;
    QTest::newRow("integer") << QJsonValue(5) << u"5"_s;
    QTest::newRow("negative") << QJsonValue(-12) << u"-12"_s;
    QTest::newRow("fraction") << QJsonValue(2.5) << u"2.5"_s;
    QTest::newRow("true") << QJsonValue(true) << u"true"_s;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString();
    QTest::newRow("list") << QJsonValue(QJsonArray{1}) << QString();
  }
  void asText()
  {
    QFETCH(QJsonValue, value);
    QFETCH(QString, text);
    QCOMPARE(jsonAsText(value), text);
  }
};

// The tests touch only JSON and strings, so a core application without a GUI is enough to run
// them.
QTEST_GUILESS_MAIN(TestReplyKeyboard)
#include "tst_reply_keyboard.moc"
