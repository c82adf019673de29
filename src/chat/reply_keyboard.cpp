/*
 * Turns the JSON meta of a chat message into rows of button labels, and answers what a given label
 * does when pressed. Parsing yields either a complete keyboard or none: unreadable JSON, a removal
 * flag, a list of the wrong shape or a list with no usable label all give none. Buttons that do
 * more than carry text also keep their whole JSON object, keyed by the label after trimming. The
 * later queries look labels up there, so they need the exact text found in the rows.
 */
#include "chat/reply_keyboard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

// Null, undefined, arrays and objects all give an empty text, which callers treat as nothing to
// show.
QString jsonAsText(const QJsonValue& value)
{
  switch (value.type()) {
  case QJsonValue::String:
    return value.toString();
  case QJsonValue::Bool:
    return value.toBool() ? u"true"_s : u"false"_s;
  case QJsonValue::Double: {
    const double d = value.toDouble();
    // Below 2^53 a whole double converts to qint64 exactly, so 3.0 reads "3". Anything else keeps
    // 17 significant digits, enough to restore the same double: 0.5 reads "0.5".
    if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.007199254740992e15)
      return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', 17);
  }
  default:
    return {};
  }
}

namespace {

// Only a JSON true counts; 1, "true" and an absent key are all false.
bool flag(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  return v.isBool() && v.toBool();
}

/// `text` without white space at either end; most labels have none and are kept as they are.
QString trimmedLabel(QString text)
{
  // The empty test must come first, since front() and back() need at least one character.
  if (text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace()))
    return text;
  return std::move(text).trimmed();
}

bool isSpecial(const QJsonObject& button)
{
  const QJsonValue webApp = button.value("web_app"_L1);
  return (!webApp.isUndefined() && !webApp.isNull()) || flag(button, "request_contact"_L1) ||
         flag(button, "request_location"_L1);
}

} // namespace

std::optional<ReplyKeyboard> ReplyKeyboard::fromMessage(const std::optional<db::Message>& message)
{
  if (!message)
    return std::nullopt;
  return fromMeta(message->seq, message->meta);
}

std::optional<ReplyKeyboard> ReplyKeyboard::fromMeta(qint64 seq, const QString& meta)
{
  if (meta.isEmpty())
    return std::nullopt;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(meta.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject())
    return std::nullopt;
  const QJsonValue markupValue = document.object().value("reply_markup"_L1);
  if (!markupValue.isObject())
    return std::nullopt;
  const QJsonObject markup = markupValue.toObject();
  if (flag(markup, "remove_keyboard"_L1))
    return std::nullopt;

  const QJsonValue list = markup.value("keyboard"_L1);
  if (list.isUndefined() || list.isNull())
    return std::nullopt;
  if (!list.isArray())
    return std::nullopt;

  ReplyKeyboard keyboard;
  const QJsonArray rows = list.toArray();
  keyboard.rows.reserve(rows.size());
  for (const auto rowValue : rows) {
    // A row that is not an array rejects the whole keyboard, while an unusable button inside a row
    // is merely skipped.
    if (!rowValue.isArray())
      return std::nullopt;
    const QJsonArray row = rowValue.toArray();
    QStringList labels;
    labels.reserve(row.size());
    for (const auto button : row) {
      if (button.isString()) {
        QString label = trimmedLabel(button.toString());
        if (!label.isEmpty())
          labels.append(std::move(label));
      } else if (button.isObject()) {
        const QJsonObject object = button.toObject();
        const auto text = object.constFind("text"_L1);
        if (text == object.constEnd())
          continue;
        QString label = trimmedLabel(text->isString() ? text->toString() : jsonAsText(*text));
        if (label.isEmpty())
          continue;
        // The label is copied as the key here before the move below empties it. When two special
        // buttons share a label, lookups find the later one.
        if (isSpecial(object))
          keyboard.special.insert(label, object);
        labels.append(std::move(label));
      }
    }
    if (!labels.isEmpty())
      keyboard.rows.append(std::move(labels));
  }
  // Rows without labels were dropped above, so [["  "], []] ends here with no keyboard.
  if (keyboard.rows.isEmpty())
    return std::nullopt;

  keyboard.seq = seq;
  keyboard.oneTime = flag(markup, "one_time_keyboard"_L1);
  keyboard.resize = flag(markup, "resize_keyboard"_L1);
  keyboard.placeholder = jsonAsText(markup.value("input_field_placeholder"_L1));
  return keyboard;
}

QString ReplyKeyboard::webAppUrl(const QString& label) const
{
  const auto found = special.constFind(label);
  if (found == special.constEnd())
    return {};
  const QJsonValue webApp = found->value("web_app"_L1);
  if (!webApp.isObject())
    return {};
  const QJsonValue url = webApp.toObject().value("url"_L1);
  return url.isString() ? url.toString() : QString();
}

bool ReplyKeyboard::requestsContact(const QString& label) const
{
  // Being in the map is not enough: the button may be there for its web_app or location request,
  // so its own flag is read again.
  const auto found = special.constFind(label);
  return found != special.constEnd() && flag(*found, "request_contact"_L1);
}

bool ReplyKeyboard::requestsLocation(const QString& label) const
{
  const auto found = special.constFind(label);
  return found != special.constEnd() && flag(*found, "request_location"_L1);
}

} // namespace quorel
