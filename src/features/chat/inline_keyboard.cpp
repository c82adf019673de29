/*
 * Reads a message's button rows and invoice from its meta JSON, and answers what each button is,
 * how it is labelled and whether it looks busy. InlineKeyboard::fromMeta does the parsing once and
 * keeps the buttons as raw JSON objects. The other functions work on one such object, with the
 * invoice where payment matters. buttonKind decides the action, while busyMarkOf and showsBusy
 * form a pair: the first names the mark of a pressed button, the second finds the buttons that
 * carry it.
 */
#include "features/chat/inline_keyboard.h"

#include "l10n/format.h"
#include "net/http_types.h"
#include "net/json_read.h"
#include "text/ecma_regex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel::chat {

namespace {

/// A button pays the message's invoice.
bool pays(const QJsonObject& button)
{
  // Only a JSON true counts; 1 or "true" does not make a pay button.
  return button.value("pay"_L1).toBool(false);
}

/// A number, or a text that reads as one, as a double; none otherwise.
std::optional<double> amountOf(const QJsonValue& value)
{
  if (value.isDouble())
    return value.toDouble();
  if (value.isString()) {
    bool ok = false;
    // Reads in the C locale, so " 1500 " gives 1500 while "1,500" is no number and gives none.
    const double d = value.toString().trimmed().toDouble(&ok);
    if (ok)
      return d;
  }
  return std::nullopt;
}

/// A scalar as the text it stands for ("7" for 7 and for "7"); "" for anything else.
QString scalarText(const QJsonValue& value)
{
  if (value.isString())
    return value.toString();
  // Tried before the double form, which keeps six significant digits and would write 1234567 as
  // "1.23457e+06".
  if (const std::optional<qint64> whole = json::exactInteger(value))
    return QString::number(*whole);
  if (value.isDouble())
    return QString::number(value.toDouble());
  return {};
}

} // namespace

std::optional<InlineKeyboard> InlineKeyboard::fromMeta(const QString& meta, qint64 authorId,
                                                       const QString& authorName, bool compact,
                                                       qint64 roomId, qint64 seq)
{
  // Most messages carry neither: they are told apart without parsing.
  if (meta.isEmpty() || (!meta.contains("inline_keyboard"_L1) && !meta.contains("\"invoice\""_L1)))
    return std::nullopt;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(meta.toUtf8(), &error);
  // Meta that does not parse gives no keyboard, the same result as a message without one. The text
  // test above can match a word inside some other value, so the real structure is still checked
  // from here on.
  if (error.error != QJsonParseError::NoError || !document.isObject())
    return std::nullopt;
  const QJsonObject object = document.object();

  InlineKeyboard keyboard;
  const QJsonValue markup = object.value("reply_markup"_L1);
  const QJsonValue list = markup.isObject() ? markup.toObject().value("inline_keyboard"_L1)
                                            : QJsonValue(QJsonValue::Undefined);
  bool paid = false;
  // An absent or null list is fine, since an invoice alone can still make a keyboard. A list, row
  // or button of the wrong type rejects the whole keyboard, invoice included, rather than showing
  // part of it.
  if (!list.isUndefined() && !list.isNull()) {
    if (!list.isArray())
      return std::nullopt;
    for (const QJsonValue rowValue : list.toArray()) {
      if (!rowValue.isArray())
        return std::nullopt;
      QList<QJsonObject> row;
      for (const QJsonValue button : rowValue.toArray()) {
        if (!button.isObject())
          return std::nullopt;
        row.append(button.toObject());
        paid = paid || pays(row.constLast());
      }
      // Rows without buttons are dropped, so a list of empty rows counts as no keyboard in the
      // check further down.
      if (!row.isEmpty())
        keyboard.rows.append(row);
    }
  }

  const QJsonValue invoice = object.value("invoice"_L1);
  if (invoice.isObject()) {
    keyboard.invoice = invoice.toObject();
    // An invoice needs a way to pay. When no button has the pay flag, one is put in a row of its
    // own at the top; its empty text makes buttonLabel write the amount.
    if (!paid)
      keyboard.rows.prepend({QJsonObject{{"text"_L1, ""_L1}, {"pay"_L1, true}}});
  }
  if (keyboard.rows.isEmpty())
    return std::nullopt;

  keyboard.roomId = roomId;
  keyboard.seq = seq;
  keyboard.compact = compact;
  // The author is the default bot. The via_bot object then replaces id and name separately, so one
  // with just a username changes the name and keeps the author's id.
  keyboard.botId = authorId;
  keyboard.botName = authorName;
  const QJsonValue via = object.value("via_bot"_L1);
  if (via.isObject()) {
    const QJsonObject bot = via.toObject();
    if (const std::optional<qint64> id = json::exactInteger(bot.value("id"_L1)))
      keyboard.botId = *id;
    if (const QJsonValue username = bot.value("username"_L1); username.isString())
      keyboard.botName = username.toString();
  }
  return keyboard;
}

ButtonKind buttonKind(const QJsonObject& button, bool hasInvoice)
{
  // The order of the tests sets the priority when a button has several members, and a member that
  // fails its test lets the later ones try. A person without a whole-number user_id but with a url
  // is a Link.
  const QJsonValue person = button.value("person"_L1);
  if (person.isObject() && json::exactInteger(person.toObject().value("user_id"_L1)))
    return ButtonKind::Person;
  if (button.contains("url"_L1))
    return ButtonKind::Link;
  const QJsonValue webApp = button.value("web_app"_L1);
  if (webApp.isObject() && webApp.toObject().value("url"_L1).isString())
    return ButtonKind::MiniApp;
  // Without an invoice the pay flag is passed over, so a button that also has callback_data
  // becomes a Callback.
  if (pays(button) && hasInvoice)
    return ButtonKind::Pay;
  const QJsonValue copy = button.value("copy_text"_L1);
  if (copy.isObject() && copy.toObject().value("text"_L1).isString())
    return ButtonKind::Copy;
  if (button.contains("switch_inline_query_current_chat"_L1))
    return ButtonKind::InlineHere;
  if (button.contains("switch_inline_query"_L1))
    return ButtonKind::InlineElsewhere;
  if (button.contains("callback_game"_L1))
    return ButtonKind::Game;
  if (button.value("callback_data"_L1).isString())
    return ButtonKind::Callback;
  return ButtonKind::Nothing;
}

std::optional<QString> busyMarkOf(const QJsonObject& button, ButtonKind kind)
{
  switch (kind) {
  case ButtonKind::Pay:
    return u"pay"_s;
  case ButtonKind::Game:
    return u"game"_s;
  case ButtonKind::Callback:
    // The data itself is the mark, so showsBusy lights up every button with the same
    // callback_data.
    return button.value("callback_data"_L1).toString();
  default:
    // The remaining kinds have no busy state, which is told apart from an empty mark by returning
    // none.
    return std::nullopt;
  }
}

bool showsBusy(const QJsonObject& button, const QString& busy)
{
  const QJsonValue data = button.value("callback_data"_L1);
  if (data.isString() && data.toString() == busy)
    return true;
  if (busy == "pay"_L1 && pays(button))
    return true;
  return busy == "game"_L1 && button.contains("callback_game"_L1);
}

QString buttonLabel(const QJsonObject& button, const std::optional<QJsonObject>& invoice, bool fa)
{
  const QString text = button.value("text"_L1).toString();
  // The button's own text wins. The label is composed only for a pay button with an empty text and
  // a known invoice, such as the one fromMeta adds.
  if (!text.isEmpty() || !pays(button) || !invoice)
    return text;
  const QJsonValue amount = invoice->value("total_amount"_L1);
  // A missing or null amount reads as 0. The amount stays in the invoice's own currency here; only
  // invoiceRials converts it.
  const QString total = amount.isUndefined() || amount.isNull() ? u"0"_s : scalarText(amount);
  return (fa ? u"پرداخت"_s : u"Pay"_s) + u' ' + digits(fa, total) + u' ' +
         invoice->value("currency"_L1).toString();
}

bool showsAppsMark(const QJsonObject& button)
{
  return button.contains("web_app"_L1);
}

bool showsLinkArrow(const QJsonObject& button)
{
  // A person button may also carry a url, and buttonKind treats it as a Person when its user_id is
  // valid, so the arrow is left out whenever a person is present.
  return button.contains("url"_L1) && !button.contains("person"_L1);
}

std::optional<QString> handleOf(const QString& name)
{
  // Written as JavaScript reads it: "$" is the end of the text, so a name that ends in a line
  // feed is no handle.
  static const QRegularExpression handle = text::ecmaRegex(uR"(^[A-Za-z][A-Za-z0-9_]{2,}$)");
  // A letter and at least two more letters, digits or underscores: "abc" and "a_1" pass, "ab" and
  // "1abc" do not. The name is returned as given, without an added "@".
  if (handle.match(text::withoutLoneSurrogates(name)).hasMatch())
    return name;
  return std::nullopt;
}

QString invoicePayPath(const QJsonObject& invoice)
{
  return u"/invoices/"_s + pathSegment(scalarText(invoice.value("id"_L1))) + u"/pay"_s;
}

qint64 invoiceRials(const QJsonObject& invoice)
{
  std::optional<double> amount = amountOf(invoice.value("total_amount"_L1));
  // The second member is read when the first is missing or does not read as a number; a
  // total_amount of 0 is a valid amount and is kept.
  if (!amount)
    amount = amountOf(invoice.value("total"_L1));
  double rials = amount.value_or(0);
  // One IRT counts as ten rials, so "1500" with currency "irt" gives 15000. Amounts in any other
  // currency pass through unscaled.
  if (invoice.value("currency"_L1).toString().toUpper() == "IRT"_L1)
    rials *= 10;
  // A text such as "inf" or "nan" reads as a double, and rounding it to an integer would have no
  // defined result, so it counts as 0.
  if (!std::isfinite(rials))
    return 0;
  return qint64(std::llround(rials));
}

} // namespace quorel::chat
