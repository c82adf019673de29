#pragma once

// The buttons a bot attaches to its messages: the keyboard read from a message's meta, and the
// rules of drawing and pressing its buttons (which kind a button is, its caption, whether it is
// the one being pressed, the bot's handle).
//
//   const auto keyboard = chat::InlineKeyboard::fromMeta(meta, authorId, authorName, compact,
//                                                        roomId, seq);
//   chat::buttonKind(keyboard->rows[0][0], keyboard->invoice.has_value())  // ButtonKind::Pay
//
// The meta keeps the keyboard under reply_markup.inline_keyboard (rows of button objects); an
// `invoice` adds a pay row in front when no button pays it; `via_bot` names the bot that answers
// the buttons of a message sent through an inline query.

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace quorel::chat {

struct InlineKeyboard
{
  /// Rows of button objects in the order of the meta, the pay row in front; no row is empty.
  QList<QList<QJsonObject>> rows;
  qint64 roomId = 0;
  qint64 seq = 0;
  /// The bot that answers the buttons: `via_bot`'s, else the message's author.
  qint64 botId = 0;
  /// `via_bot`'s username, else the author's name (a display name, maybe not a handle).
  QString botName;
  std::optional<QJsonObject> invoice;
  /// The chat draws messages in the compact style.
  bool compact = false;

  /// The keyboard of a message, or none: when the meta names neither a keyboard nor an
  /// invoice (nothing is parsed then), does not parse, holds a row that is not a list or a
  /// button that is not an object, or leaves no row.
  static std::optional<InlineKeyboard> fromMeta(const QString& meta, qint64 authorId,
                                                const QString& authorName, bool compact,
                                                qint64 roomId, qint64 seq);
};

/// What pressing a button does: the first of these that the button is, in this order.
enum class ButtonKind
{
  Person,          ///< `person` with an integer `user_id`
  Link,            ///< `url`
  MiniApp,         ///< `web_app` with a `url`
  Pay,             ///< `pay` true, and the keyboard has an invoice
  Copy,            ///< `copy_text` with a `text`
  InlineHere,      ///< `switch_inline_query_current_chat`
  InlineElsewhere, ///< `switch_inline_query`
  Game,            ///< `callback_game`
  Callback,        ///< `callback_data` as text
  Nothing,
};

ButtonKind buttonKind(const QJsonObject& button, bool hasInvoice);

/// The busy mark a press of `button` sets: its callback data, "pay" or "game"; none for kinds
/// that set no mark.
std::optional<QString> busyMarkOf(const QJsonObject& button, ButtonKind kind);

/// Whether `button` is the one the busy mark `busy` names (it shows a spinner): its callback
/// data equals it, or it is "pay" and the button pays, or "game" and the button starts a game.
bool showsBusy(const QJsonObject& button, const QString& busy);

/// The caption: the button's `text`; an empty caption of a pay button under an invoice reads
/// "Pay" (in the language), the invoice's `total_amount` (0 when missing, digits of the
/// language) and its `currency`, separated by blanks.
QString buttonLabel(const QJsonObject& button, const std::optional<QJsonObject>& invoice, bool fa);

/// The apps mark after the caption: the button opens a mini app.
bool showsAppsMark(const QJsonObject& button);
/// The north-east arrow after the caption: the button has a link and no person.
bool showsLinkArrow(const QJsonObject& button);

/// `name` when it has the form of a bot's handle (a letter, then two or more letters, digits
/// or "_", nothing after); none otherwise (a display name: the handle has to be looked up).
std::optional<QString> handleOf(const QString& name);

/// The payment path of an invoice: "/invoices/" + its `id` (as one path segment) + "/pay".
QString invoicePayPath(const QJsonObject& invoice);

/// An invoice's amount in rials: `total_amount`, else `total`, else 0; times 10 when its
/// `currency` (in any letter case) is "IRT" (toman).
qint64 invoiceRials(const QJsonObject& invoice);

} // namespace quorel::chat
