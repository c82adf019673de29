// The demo's archived rooms and the bot whose chats-list row offers its app: a muted group
// (95, "Old project"), a channel (96, "Weekly deals"), a person's chat (97, Nima) and a Persian
// group (98), all archived; and the chat of "Ticket bot" (user 99, room 99), whose menu button
// (GET /bots/99/menu-button) opens a web app ("Book"): a page this server serves at
// /demo/tickets/, given as a path of the server.

#include "demo_workspace.h"
#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>

namespace quorel::test {

namespace {

constexpr qint64 kOldProject = 95;
constexpr qint64 kDeals = 96;
constexpr qint64 kNimaChat = 97;
constexpr qint64 kOldBookClub = 98;
constexpr qint64 kTicketBotRoom = 99;
constexpr qint64 kTicketBot = 99;

} // namespace

void installDemoArchive(ChatWorld& world, TestServer& server, qint64 myId)
{
  const QDateTime start(QDate(2024, 2, 10), QTime(8, 0), Qt::UTC);
  const auto at = [&](int minutes) { return start.addSecs(minutes * 60).toString(Qt::ISODate); };
  const auto archived = [&](QJsonObject room) {
    room.insert("role", "member");
    room.insert("created_at", at(0));
    room.insert("archived_at", at(600));
    world.addRoom(room);
  };
  archived({{"id", kOldProject},
            {"type", "group"},
            {"name", "Old project"},
            {"mute_until", QDateTime::currentDateTimeUtc().addYears(5).toString(Qt::ISODate)}});
  archived({{"id", kDeals}, {"type", "channel"}, {"name", "Weekly deals"}});
  archived({{"id", kNimaChat},
            {"type", "dm"},
            {"name", "Nima"},
            {"peer_id", 39},
            {"peer_name", "Nima"}});
  archived({{"id", kOldBookClub},
            {"type", "group"},
            {"name", QString::fromUtf8("کتاب‌خوانی پاییز")}});
  world.addRoom({{"id", kTicketBotRoom},
                 {"type", "dm"},
                 {"name", "Ticket bot"},
                 {"role", "member"},
                 {"peer_id", kTicketBot},
                 {"peer_name", "Ticket bot"},
                 {"peer_username", "ticketbot"},
                 {"peer_is_bot", true},
                 {"created_at", at(0)}});
  world.addUser({{"id", kTicketBot},
                 {"username", "ticketbot"},
                 {"display_name", "Ticket bot"},
                 {"is_bot", true}});
  server.replyJson("GET", QStringLiteral("/api/v1/bots/99/menu-button"), 200,
                   QJsonObject{{"type", "web_app"},
                               {"text", "Book"},
                               {"web_app", QJsonObject{{"url", "/demo/tickets/"}}}});
  // The app's page: a timetable to book from, which tells the bridge it is ready.
  server.route("GET", QStringLiteral("/demo/tickets/"), [](const TestRequest&) {
    return TestResponse::text(
        200,
        QStringLiteral(
            "<!doctype html><html><head><meta charset='utf-8'>"
            "<meta name='viewport' content='width=device-width'><title>Tickets</title></head>"
            "<body style='margin:0;font:16px sans-serif;background:#f4f6fa;color:#1b2330'>"
            "<h1 style='margin:0;padding:20px;background:#2a7ae2;color:white'>Tickets</h1>"
            "<ul style='list-style:none;margin:0;padding:8px 20px'>"
            "<li style='padding:12px 0'>Tehran &rarr; Mashhad, train, 08:30</li>"
            "<li style='padding:12px 0'>Tehran &rarr; Isfahan, bus, 10:15</li>"
            "<li style='padding:12px 0'>Shiraz &rarr; Yazd, bus, 14:00</li></ul>"
            "<script>if (window.TelegramWebviewProxy)"
            " window.TelegramWebviewProxy.postEvent('web_app_ready');</script>"
            "</body></html>"),
        "text/html; charset=utf-8");
  });

  const auto say = [&](qint64 room, qint64 author, const char* name, const char* body,
                       int minutes) {
    addSeedMessage(world, room, author, QString::fromUtf8(name), QString::fromUtf8(body),
                   at(minutes));
  };
  say(kOldProject, 2, "Sara", "The old project's files are on the shared drive now.", 10);
  say(kOldProject, myId, "Demo", "Thanks, closing this one.", 12);
  say(kDeals, 2, "Sara", "This week: 20% off every notebook.", 20);
  say(kNimaChat, 39, "Nima", "Happy new year!", 30);
  say(kOldBookClub, 3, "Kian", "کتاب بعدی را کی انتخاب می‌کنیم؟", 40);
  say(kTicketBotRoom, kTicketBot, "Ticket bot", "Hi! Tap Open to book a train or bus ticket.", 50);
}

} // namespace quorel::test
