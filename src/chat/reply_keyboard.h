#pragma once

// A bot's reply keyboard: the grid of text keys a bot attaches to one of its messages, read
// from the message's meta (`reply_markup` with `keyboard` rows, `remove_keyboard`,
// `one_time_keyboard`, `resize_keyboard` and `input_field_placeholder`). This is the one reader
// of that object for the whole application.
//
//   const std::optional<ReplyKeyboard> keyboard = ReplyKeyboard::fromMessage(row);
//   if (keyboard) for (const QStringList& row : keyboard->rows) ...
//
// A flag counts only when it is JSON true. A key is a string or an object with `text`; its
// label is trimmed and an empty label is no key. Keys that share the phone number, the place or
// open a mini app (`request_contact`, `request_location`, `web_app`) are kept in `special` under
// their label; a later key of the same label replaces an earlier one. Anything of the wrong
// shape gives no keyboard.

#include "store/records.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorel {

struct ReplyKeyboard
{
  /// The seq of the message that carried the keyboard: it tells keyboards apart.
  qint64 seq = 0;
  /// The key labels row by row; never empty, no row empty.
  QList<QStringList> rows;
  bool oneTime = false;
  /// Keys 42 pixels high instead of 48.
  bool resize = false;
  /// The field's hint while the keyboard is open; may be empty.
  QString placeholder;
  /// The keys that do more than send their label, by label.
  QMap<QString, QJsonObject> special;

  bool operator==(const ReplyKeyboard&) const = default;

  /// The keyboard a message carries; none for none, no usable keyboard, or a removal.
  static std::optional<ReplyKeyboard> fromMessage(const std::optional<db::Message>& message);
  static std::optional<ReplyKeyboard> fromMeta(qint64 seq, const QString& meta);

  /// The address a mini-app key opens: its `web_app` object's `url` text; "" for a key that
  /// has none (a `web_app` that is no object or a `url` that is no text counts as none).
  QString webAppUrl(const QString& label) const;
  bool requestsContact(const QString& label) const;
  bool requestsLocation(const QString& label) const;
};

/// A JSON value as the text it stands for: a string itself, a number in its shortest form, true
/// or false; "" for null, a list or an object.
QString jsonAsText(const QJsonValue& value);

} // namespace quorel
