// The rules of a bot's buttons: the keyboard read from a message's meta (rows, the pay row in
// front, the bot that answers), which kind a button is (in order of precedence), its caption,
// whether it is the one that spins, the bot's handle, and an invoice's amount and path.

#include "features/chat/inline_keyboard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace quorel;
using namespace quorel::chat;
using namespace Qt::StringLiterals;

// Runs JSON samples through the keyboard rules: one function builds a keyboard from a message's
// meta, and the others judge a single button, a bot's name or an invoice. The samples are kept as
// text in data tables and parsed just before the call, so each row starts afresh and no state
// passes between tests. ButtonKind is registered here, at global scope and by its full name, so
// that kind_data can use it as a column type.
Q_DECLARE_METATYPE(quorel::chat::ButtonKind)

namespace {

// Text that is not a JSON object gives an empty object and no error, so a typing slip in a row
// would quietly test a button without members.
QJsonObject parse(const QString& text)
{
  return QJsonDocument::fromJson(text.toUtf8()).object();
}

/// The rows' `text` captions, rows joined by "|", buttons by ",".
QString captions(const InlineKeyboard& keyboard)
{
  QStringList rows;
  for (const QList<QJsonObject>& row : keyboard.rows) {
    QStringList buttons;
    // A pay button is written as "<pay:caption>", so "<pay:>" is one with no caption of its own.
    // An empty row would show up as "A,B||C", which is how the tables can tell that such rows were
    // dropped.
    for (const QJsonObject& button : row)
      buttons << (button.value("pay"_L1).toBool() ? u"<pay:"_s : QString()) +
                     button.value("text"_L1).toString() +
                     (button.value("pay"_L1).toBool() ? u">"_s : QString());
    rows << buttons.join(u',');
  }
  return rows.join(u'|');
}

} // namespace

// Tables hold raw text and not built objects, so that broken JSON, null members and values of the
// wrong type can be written just as a message would carry them.
class TestInlineKeyboard : public QObject
{
  Q_OBJECT

private slots:
  void fromMeta_data()
  {
    QTest::addColumn<QString>("meta");
    // The captions (see captions()), or "none" for no keyboard.
    QTest::addColumn<QString>("rows");
    // Rows expecting "none" carry 0 and an empty name only as fillers; fromMeta returns before
    // comparing them.
    QTest::addColumn<qint64>("botId");
    QTest::addColumn<QString>("botName");

    QTest::newRow("empty") << QString() << u"none"_s << 0LL << QString();
    // Neither keyword: nothing is parsed, even text that is no JSON.
    QTest::newRow("no keyword") << u"{\"link\":{\"url\":\"https://a.example\"}}"_s << u"none"_s
                                << 0LL << QString();
    QTest::newRow("keyword in bad JSON")
        << u"{\"inline_keyboard\": [["_s << u"none"_s << 0LL << QString();
    // The row is an object where a list belongs. It yields no buttons, and a keyboard left with no
    // rows is no keyboard at all.
    QTest::newRow("row not a list")
        << u"{\"reply_markup\":{\"inline_keyboard\":[{\"text\":\"A\"}]}}"_s << u"none"_s << 0LL
        << QString();
    QTest::newRow("button not an object")
        << u"{\"reply_markup\":{\"inline_keyboard\":[[\"A\"]]}}"_s << u"none"_s << 0LL << QString();
    QTest::newRow("only empty rows")
        << u"{\"reply_markup\":{\"inline_keyboard\":[[],[]]}}"_s << u"none"_s << 0LL << QString();
    QTest::newRow("rows, empty ones dropped")
        << u"{\"reply_markup\":{\"inline_keyboard\":[[{\"text\":\"A\",\"callback_data\":\"a\"},"
           u"{\"text\":\"B\"}],[],[{\"text\":\"C\"}]]}}"_s
        << u"A,B|C"_s << 9LL << u"Shop Bot"_s;
    // An invoice by itself makes a one-button row. Its caption stays empty here; buttonLabel
    // supplies the words later.
    QTest::newRow("invoice only") << u"{\"invoice\":{\"id\":7,\"total_amount\":50000,"
                                     u"\"currency\":\"IRT\"}}"_s
                                  << u"<pay:>"_s << 9LL << u"Shop Bot"_s;
    QTest::newRow("invoice in front of the rows")
        << u"{\"invoice\":{\"id\":7},\"reply_markup\":{\"inline_keyboard\":[[{\"text\":\"A\"}]]}}"_s
        << u"<pay:>|A"_s << 9LL << u"Shop Bot"_s;
    // A pay button anywhere in the rows, here in the second, stops the extra pay row from being
    // put in front.
    QTest::newRow("a pay button already there")
        << u"{\"invoice\":{\"id\":7},\"reply_markup\":{\"inline_keyboard\":[[{\"text\":\"A\"}],"
           u"[{\"text\":\"Pay now\",\"pay\":true}]]}}"_s
        << u"A|<pay:Pay now>"_s << 9LL << u"Shop Bot"_s;
    // The keyword is there, but a bare number is not an invoice, so no pay row is made.
    QTest::newRow("invoice not an object") << u"{\"invoice\":7}"_s << u"none"_s << 0LL << QString();
    // The bot the message came through replaces the author, 9 and "Shop Bot", as the one that
    // answers.
    QTest::newRow("via bot") << u"{\"via_bot\":{\"id\":12,\"username\":\"gifbot\"},"
                                u"\"reply_markup\":{\"inline_keyboard\":[[{\"text\":\"A\"}]]}}"_s
                             << u"A"_s << 12LL << u"gifbot"_s;
    // Each of via_bot's members stands on its own.
    QTest::newRow("via bot without a name")
        << u"{\"via_bot\":{\"id\":12},\"reply_markup\":{\"inline_keyboard\":[[{\"text\":\"A\"}]]}}"_s
        << u"A"_s << 12LL << u"Shop Bot"_s;
    QTest::newRow("via bot without an id")
        << u"{\"via_bot\":{\"username\":\"gifbot\"},\"reply_markup\":{\"inline_keyboard\":"
           u"[[{\"text\":\"A\"}]]}}"_s
        << u"A"_s << 9LL << u"gifbot"_s;
  }
  void fromMeta()
  {
    QFETCH(QString, meta);
    QFETCH(QString, rows);
    QFETCH(qint64, botId);
    QFETCH(QString, botName);
    // The 9 and the name are the author's, used where the meta has no via_bot value. The arguments
    // after them come back as compact, roomId and seq.
    const std::optional<InlineKeyboard> keyboard =
        InlineKeyboard::fromMeta(meta, 9, u"Shop Bot"_s, true, 21, 5);
    // A refused keyboard ends the test here, because the checks below dereference the optional.
    if (rows == u"none"_s) {
      QVERIFY(!keyboard);
      return;
    }
    QVERIFY(keyboard);
    QCOMPARE(captions(*keyboard), rows);
    QCOMPARE(keyboard->botId, botId);
    QCOMPARE(keyboard->botName, botName);
    QCOMPARE(keyboard->roomId, 21);
    QCOMPARE(keyboard->seq, 5);
    QVERIFY(keyboard->compact);
    // The expected value is read from the meta's text. That works because the one row whose
    // invoice is not an object expects no keyboard and has already returned.
    QCOMPARE(keyboard->invoice.has_value(), meta.contains(u"\"invoice\""_s));
  }

  // Most rows give a button two claims and expect the stronger. Together they fix three chains:
  // person, url, callback; then mini app, pay, copy, callback; then inline here, inline elsewhere,
  // game, callback.
  void kind_data()
  {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("invoice");
    QTest::addColumn<ButtonKind>("kind");

    QTest::newRow("person") << u"{\"person\":{\"user_id\":5},\"url\":\"https://a.example\"}"_s
                            << false << ButtonKind::Person;
    // A person whose id is text falls to the later rules.
    QTest::newRow("person, text id")
        << u"{\"person\":{\"user_id\":\"5\"},\"url\":\"https://a.example\"}"_s << false
        << ButtonKind::Link;
    // The id must be a whole number, and with no other member to fall back on the button does
    // nothing.
    QTest::newRow("person, fractional id")
        << u"{\"person\":{\"user_id\":5.5}}"_s << false << ButtonKind::Nothing;
    QTest::newRow("url wins over callback")
        << u"{\"url\":\"https://a.example\",\"callback_data\":\"x\"}"_s << false
        << ButtonKind::Link;
    QTest::newRow("mini app") << u"{\"web_app\":{\"url\":\"https://app.example\"},\"pay\":true}"_s
                              << true << ButtonKind::MiniApp;
    // A web_app without a url makes no claim, so the callback beside it wins.
    QTest::newRow("mini app without a url")
        << u"{\"web_app\":{},\"callback_data\":\"x\"}"_s << false << ButtonKind::Callback;
    QTest::newRow("pay") << u"{\"pay\":true,\"copy_text\":{\"text\":\"t\"}}"_s << true
                         << ButtonKind::Pay;
    // The same button as in the row above: only the missing invoice turns it from paying to
    // copying.
    QTest::newRow("pay without an invoice")
        << u"{\"pay\":true,\"copy_text\":{\"text\":\"t\"}}"_s << false << ButtonKind::Copy;
    QTest::newRow("copy") << u"{\"copy_text\":{\"text\":\"t\"},\"callback_data\":\"x\"}"_s << false
                          << ButtonKind::Copy;
    QTest::newRow("inline here")
        << u"{\"switch_inline_query_current_chat\":\"q\",\"switch_inline_query\":\"r\"}"_s << false
        << ButtonKind::InlineHere;
    // An empty query still counts, as a bot may want just its handle typed.
    QTest::newRow("inline elsewhere") << u"{\"switch_inline_query\":\"\",\"callback_game\":{}}"_s
                                      << false << ButtonKind::InlineElsewhere;
    // For a game the key alone decides: even null counts.
    QTest::newRow("game") << u"{\"callback_game\":null,\"callback_data\":\"x\"}"_s << false
                          << ButtonKind::Game;
    // Empty data is still a callback, but the number in the next row is not, since the value must
    // be text.
    QTest::newRow("callback") << u"{\"callback_data\":\"\"}"_s << false << ButtonKind::Callback;
    QTest::newRow("callback not text")
        << u"{\"callback_data\":5}"_s << false << ButtonKind::Nothing;
    QTest::newRow("caption only") << u"{\"text\":\"Hi\"}"_s << false << ButtonKind::Nothing;
  }
  void kind()
  {
    QFETCH(QString, button);
    QFETCH(bool, invoice);
    QFETCH(ButtonKind, kind);
    QCOMPARE(buttonKind(parse(button), invoice), kind);
  }

  // The busy mark is a plain string: a callback's own data, or the fixed words "pay" and "game".
  // Exactly the button that matches it should spin.
  void busyMarks_data()
  {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("busy");
    QTest::addColumn<bool>("spins");

    QTest::newRow("its data") << u"{\"callback_data\":\"y\"}"_s << u"y"_s << true;
    QTest::newRow("other data") << u"{\"callback_data\":\"n\"}"_s << u"y"_s << false;
    QTest::newRow("pay") << u"{\"pay\":true}"_s << u"pay"_s << true;
    QTest::newRow("pay, not paying") << u"{\"callback_data\":\"n\"}"_s << u"pay"_s << false;
    QTest::newRow("game") << u"{\"callback_game\":{}}"_s << u"game"_s << true;
    QTest::newRow("game, other button") << u"{\"pay\":true}"_s << u"game"_s << false;
  }
  void busyMarks()
  {
    QFETCH(QString, button);
    QFETCH(QString, busy);
    QFETCH(bool, spins);
    QCOMPARE(showsBusy(parse(button), busy), spins);
  }

  void markOfAPress()
  {
    const QJsonObject callback = parse(u"{\"callback_data\":\"y\"}"_s);
    // The kind passed in decides, not the button's members: this object holds only callback_data,
    // yet Pay and Game give their fixed marks. Links and copying give none, so they never make the
    // keyboard busy.
    QCOMPARE(busyMarkOf(callback, ButtonKind::Callback), std::optional<QString>(u"y"_s));
    QCOMPARE(busyMarkOf(callback, ButtonKind::Pay), std::optional<QString>(u"pay"_s));
    QCOMPARE(busyMarkOf(callback, ButtonKind::Game), std::optional<QString>(u"game"_s));
    QVERIFY(!busyMarkOf(callback, ButtonKind::Link));
    QVERIFY(!busyMarkOf(callback, ButtonKind::Copy));
  }

  void label_data()
  {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("label");

    const QString invoice = u"{\"id\":7,\"total_amount\":50000,\"currency\":\"IRT\"}"_s;
    // A caption of the bot's own wins over the generated one, even on a pay button.
    QTest::newRow("caption") << u"{\"text\":\"Open\",\"pay\":true}"_s << invoice << false
                             << u"Open"_s;
    QTest::newRow("pay") << u"{\"text\":\"\",\"pay\":true}"_s << invoice << false
                         << u"Pay 50000 IRT"_s;
    // In Persian the amount's digits change too, while the currency code stays as sent.
    QTest::newRow("pay, Persian") << u"{\"text\":\"\",\"pay\":true}"_s << invoice << true
                                  << u"پرداخت ۵۰۰۰۰ IRT"_s;
    // A missing amount reads as 0 and a missing currency as nothing, which leaves the space at the
    // end.
    QTest::newRow("pay, no amount or currency")
        << u"{\"pay\":true}"_s << u"{\"id\":7}"_s << false << u"Pay 0 "_s;
    QTest::newRow("pay, no invoice") << u"{\"pay\":true}"_s << QString() << false << QString();
    // Only a pay button gets a generated caption; an invoice beside it does not help a callback.
    QTest::newRow("empty caption")
        << u"{\"text\":\"\",\"callback_data\":\"x\"}"_s << invoice << false << QString();
  }
  void label()
  {
    QFETCH(QString, button);
    QFETCH(QString, invoice);
    QFETCH(bool, fa);
    QFETCH(QString, label);
    // Empty text must become nullopt and not go through parse(), which would return an empty
    // object and so an invoice that is present.
    const std::optional<QJsonObject> bill =
        invoice.isEmpty() ? std::nullopt : std::optional<QJsonObject>(parse(invoice));
    QCOMPARE(buttonLabel(parse(button), bill, fa), label);
  }

  void marks()
  {
    QVERIFY(showsAppsMark(parse(u"{\"web_app\":{\"url\":\"https://a.example\"}}"_s)));
    QVERIFY(!showsAppsMark(parse(u"{\"url\":\"https://a.example\"}"_s)));
    QVERIFY(showsLinkArrow(parse(u"{\"url\":\"https://a.example\"}"_s)));
    // Here the mere presence of person hides the arrow, even with no user_id inside, although
    // buttonKind asks for a numeric id.
    QVERIFY(!showsLinkArrow(parse(u"{\"url\":\"https://a.example\",\"person\":{}}"_s)));
    QVERIFY(!showsLinkArrow(parse(u"{\"web_app\":{\"url\":\"https://a.example\"}}"_s)));
  }

  void handle_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isHandle");

    QTest::newRow("handle") << u"shop_bot2"_s << true;
    QTest::newRow("three long") << u"abc"_s << true;
    // Three characters is the least: "abc" passes and "ab" does not. The first must be a letter;
    // digits and "_" may only follow.
    QTest::newRow("two long") << u"ab"_s << false;
    QTest::newRow("starts with a digit") << u"2shop"_s << false;
    QTest::newRow("starts with _") << u"_shop"_s << false;
    QTest::newRow("display name") << u"Shop Bot"_s << false;
    // "$" is the end of the text, as JavaScript reads it: a final line feed is no handle.
    QTest::newRow("line feed at the end") << u"shopbot\n"_s << false;
    // Only Latin letters count, so a test for letters in the Unicode sense would be too wide.
    QTest::newRow("Persian letters") << u"ربات"_s << false;
    QTest::newRow("empty") << QString() << false;
  }
  void handle()
  {
    QFETCH(QString, name);
    QFETCH(bool, isHandle);
    QCOMPARE(handleOf(name), isHandle ? std::optional<QString>(name) : std::nullopt);
  }

  void rials_data()
  {
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<qint64>("rials");
    QTest::addColumn<QString>("path");

    // One toman is ten rials, so 50000 IRT is 500000 rials. The path uses the id and not the
    // amount.
    QTest::newRow("toman") << u"{\"id\":7,\"total_amount\":50000,\"currency\":\"IRT\"}"_s
                           << 500000LL << u"/invoices/7/pay"_s;
    QTest::newRow("toman, any case")
        << u"{\"id\":7,\"total_amount\":5,\"currency\":\"irt\"}"_s << 50LL << u"/invoices/7/pay"_s;
    // Rials pass through unscaled, and the id may be text as well as a number.
    QTest::newRow("rials") << u"{\"id\":\"ab-9\",\"total_amount\":50000,\"currency\":\"IRR\"}"_s
                           << 50000LL << u"/invoices/ab-9/pay"_s;
    // With no currency the amount is taken as rials: 120 stays 120.
    QTest::newRow("total when no total_amount")
        << u"{\"id\":7,\"total\":120}"_s << 120LL << u"/invoices/7/pay"_s;
    QTest::newRow("nothing") << u"{\"id\":7,\"currency\":\"IRT\"}"_s << 0LL << u"/invoices/7/pay"_s;
    // The id is one path segment, whatever it holds.
    QTest::newRow("id with a slash")
        << u"{\"id\":\"../wallet\",\"total\":1}"_s << 1LL << u"/invoices/..%2Fwallet/pay"_s;
  }
  void rials()
  {
    QFETCH(QString, invoice);
    QFETCH(qint64, rials);
    QFETCH(QString, path);
    QCOMPARE(invoiceRials(parse(invoice)), rials);
    QCOMPARE(invoicePayPath(parse(invoice)), path);
  }
};

QTEST_GUILESS_MAIN(TestInlineKeyboard)
#include "tst_inline_keyboard.moc"
