// The attachment menu's bots of the demo: "Shop helper" (33, an SVG menu icon served at
// /media/attach/shop.svg, for people and groups, in the menu) and "Poll maker" (34, no icon,
// for groups, channels and its own chat, not in the menu). GET /attach-menu lists the added
// ones; GET and PUT /attach-menu/<bot> read and change one.
#include "demo_workspace.h"
#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace quorel::test {

// The bot list made here outlives the call: the three /attach-menu handlers share it, so a change
// made by PUT shows in the next GET. Nothing is written elsewhere, so a new server starts with
// these values again.
void installDemoAttachMenu(ChatWorld& world, TestServer& server)
{
  world.addUser(
      {{"id", 33}, {"username", "shophelper"}, {"display_name", "Shop helper"}, {"is_bot", true}});
  world.addUser(
      {{"id", 34}, {"username", "pollmaker"}, {"display_name", "Poll maker"}, {"is_bot", true}});
  // Each handler copies the shared pointer, not the list, which keeps the list alive for as long
  // as one of the handlers exists. QJsonValue() is JSON null, so avatar_url is present in the
  // reply with no value rather than left out.
  auto bots = std::make_shared<QList<QJsonObject>>(
      QList<QJsonObject>{QJsonObject{{"bot_id", 33},
                                     {"name", "Shop helper"},
                                     {"username", "shophelper"},
                                     {"url", "https://shop.example/attach"},
                                     {"avatar_url", QJsonValue()},
                                     {"icon_url", "/media/attach/shop.svg"},
                                     {"chats", QJsonArray{"users", "groups"}},
                                     {"side_menu", false},
                                     {"added", true}},
                         QJsonObject{{"bot_id", 34},
                                     {"name", "Poll maker"},
                                     {"username", "pollmaker"},
                                     {"url", "https://polls.example/app"},
                                     {"avatar_url", QJsonValue()},
                                     {"icon_url", QJsonValue()},
                                     {"chats", QJsonArray{"groups", "channels", "self"}},
                                     {"side_menu", false},
                                     {"added", false}}});
  // The filter runs on each request. At first only 33 is listed; after a PUT that sets added for
  // 34, both are, in list order. With none added the reply is an empty array, still with status
  // 200.
  server.route("GET", QStringLiteral("/api/v1/attach-menu"), [bots](const TestRequest&) {
    QJsonArray added;
    for (const QJsonObject& bot : *bots)
      if (bot.value("added").toBool())
        added.append(bot);
    return TestResponse::json(200, added);
  });
  // The path part is text, so the numeric id is turned into decimal text to compare: "33" finds
  // the shop, while "033" or "abc" matches nothing and ends in the 404 below.
  server.route("GET", QStringLiteral("/api/v1/attach-menu/<bot>"), [bots](const TestRequest& r) {
    for (const QJsonObject& bot : *bots)
      if (QString::number(bot.value("bot_id").toInteger()) == r.params.value(QStringLiteral("bot")))
        return TestResponse::json(200, bot);
    return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("No such bot"));
  });
  server.route("PUT", QStringLiteral("/api/v1/attach-menu/<bot>"), [bots](const TestRequest& r) {
    // The loop variable must be a non-const reference: with a copy, the insert would be lost when
    // the request ends.
    for (QJsonObject& bot : *bots)
      if (QString::number(bot.value("bot_id").toInteger()) ==
          r.params.value(QStringLiteral("bot"))) {
        // Only the added flag is taken from the body; other keys are ignored. toBool() gives false
        // for a missing or non-boolean value, so an empty object takes the bot out of the menu,
        // just as added set to false does.
        bot.insert("added", r.jsonObject().value("added").toBool());
        return TestResponse::json(200, QJsonObject{{"ok", true}});
      }
    return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("No such bot"));
  });
  const QByteArray svg =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
      "<path d='M7 18a2 2 0 1 0 .001 4A2 2 0 0 0 7 18zm10 0a2 2 0 1 0 .001 4A2 2 0 0 0 17 18z"
      "M5.2 4l1.9 9h10.4l2.3-7H7.1L6.5 3H2v1z' fill='#000'/></svg>";
  // The handler keeps its own QByteArray, since the local one is gone by the time a request
  // arrives.
  server.route("GET", QStringLiteral("/media/attach/shop.svg"), [svg](const TestRequest&) {
    return TestResponse{200, {{"Content-Type", "image/svg+xml"}}, svg};
  });
}

} // namespace quorel::test
