// A bot's chat whose messages carry a button of every kind and a bill to pay, to try the inline
// keyboard by hand: callbacks (answered over the realtime link), links, a mini app, copying, a
// game, inline queries here and elsewhere, people, and the invoice's pay button.

#include "demo_workspace.h"

#include "support/worlds/chat_world.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>

namespace quorel::test {

namespace {

// Ties the pieces together: the user, the room's peer, the author of both messages, the callback
// answer and the phone button all use this id.
constexpr qint64 kGiftBot = 32;

} // namespace

void installBotButtons(ChatWorld& world)
{
  // The room and both messages share this one fixed time, so the times can't tell the messages
  // apart; the keyboard message is simply added before the invoice.
  const QString at = QDateTime(QDate(2024, 5, 1), QTime(11, 0), Qt::UTC).toString(Qt::ISODate);
  // A display name, not a handle: its inline queries look the username up.
  world.addUser({{"id", kGiftBot},
                 {"username", "giftshop_bot"},
                 {"display_name", "Gift shop"},
                 {"is_bot", true}});
  // The peer fields repeat the bot's name and username from the user above, so a change to one has
  // to be made in both places. The messages below find the room by its id, 53.
  world.addRoom({{"id", 53},
                 {"type", "dm"},
                 {"name", "Gift shop"},
                 {"role", "member"},
                 {"peer_id", kGiftBot},
                 {"peer_name", "Gift shop"},
                 {"peer_username", "giftshop_bot"},
                 {"peer_is_bot", true},
                 {"member_count", 2},
                 {"created_at", at}});
  // One answer is set, with no callback data in it, so nothing here tells a press on Yes from a
  // press on No.
  world.setCallbackAnswer({{"text", "Thanks, the bot got your answer."},
                           {"bot", kGiftBot},
                           {"bot_name", "giftshop_bot"}});

  // Takes the button's other fields by value, adds the label to that copy and returns it. The
  // label is read as UTF-8, which "Sara's résumé" needs. The text inside copy_text is a nested
  // field and stays as it is.
  const auto button = [](const char* text, QJsonObject rest) {
    rest.insert("text", QString::fromUtf8(text));
    return rest;
  };
  // Each inner array is one row of the keyboard, and the key beside the label tells the button's
  // kind. The game button has an empty object, so its key alone marks it. The person buttons share
  // one shape and differ in "do": profile, message, resume or phone, the last also carrying a
  // number.
  const QJsonArray rows{
      QJsonArray{button("Yes", {{"callback_data", "yes"}}),
                 button("No", {{"callback_data", "no"}})},
      QJsonArray{
          button("Website", {{"url", "https://example.com"}}),
          button("Open the shop", {{"web_app", QJsonObject{{"url", "https://example.com/shop"}}}})},
      QJsonArray{button("Copy the code", {{"copy_text", QJsonObject{{"text", "GIFT-2024"}}}}),
                 button("Play", {{"callback_game", QJsonObject{}}})},
      QJsonArray{button("Search here", {{"switch_inline_query_current_chat", "mugs"}}),
                 button("Send to a friend", {{"switch_inline_query", "gift card"}})},
      QJsonArray{
          button("Sara's profile",
                 {{"person", QJsonObject{{"user_id", 2}, {"name", "Sara"}, {"do", "profile"}}}}),
          button("Write to Kian",
                 {{"person", QJsonObject{{"user_id", 3}, {"name", "Kian"}, {"do", "message"}}}})},
      QJsonArray{
          button("Sara's résumé",
                 {{"person", QJsonObject{{"user_id", 2}, {"name", "Sara"}, {"do", "resume"}}}}),
          button("Call the shop", {{"person", QJsonObject{{"user_id", kGiftBot},
                                                          {"name", "Gift shop"},
                                                          {"phone", "+982100000000"},
                                                          {"do", "phone"}}}})},
  };
  addSeedMessage(world, 53, kGiftBot, QStringLiteral("Gift shop"),
                 QStringLiteral("Hello! Here is everything I can do."), at,
                 {{"meta", QJsonObject{{"reply_markup", QJsonObject{{"inline_keyboard", rows}}}}}});
  // The invoice sits directly in meta, without a reply_markup, so this message brings no keyboard
  // rows of its own.
  addSeedMessage(world, 53, kGiftBot, QStringLiteral("Gift shop"),
                 QStringLiteral("Your order: two mugs."), at,
                 {{"meta", QJsonObject{{"invoice", QJsonObject{{"id", 7},
                                                               {"title", "Two mugs"},
                                                               {"total_amount", 50000},
                                                               {"currency", "IRT"}}}}}});
}

} // namespace quorel::test
