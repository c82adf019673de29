// The demo's archived rooms and the bot whose chats-list row offers its app: a muted group
// (95, "Old project"), a channel (96, "Weekly deals"), a person's chat (97, Nima) and a Persian
// group (98), all archived; and the chat of "Ticket bot" (user 99, room 99), whose menu button
// (GET /bots/99/menu-button) opens a web app ("Book"): a page this server serves at
// /demo/tickets/, given as a path of the server.

#include "demo_workspace.h"
#include "support/worlds/chat_world.h"
#include "support/worlds/mini_app_world.h"
#include "test_server.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace quorel::test {

namespace {

constexpr qint64 kOldProject = 95;
constexpr qint64 kDeals = 96;
constexpr qint64 kNimaChat = 97;
constexpr qint64 kOldBookClub = 98;
// The same number as the bot's user id below, but a room id; the two are kept apart because rooms
// and users are looked up separately.
constexpr qint64 kTicketBotRoom = 99;
// The menu button's route below spells this id out in its path, so a change here has to be made
// there too.
constexpr qint64 kTicketBot = 99;

} // namespace

// Rooms come first, then the pages and the server's side of the apps, and the messages last, when
// the rooms they belong to exist. myId is the demo user's own id, used as the author of the reply
// in the old project's room.
void installDemoArchive(ChatWorld& world, TestServer& server, qint64 myId)
{
  // A fixed moment, so the rooms and messages carry the same times on every run.
  const QDateTime start(QDate(2024, 2, 10), QTime(8, 0), Qt::UTC);
  // Minutes after the start as ISO text: at(50) is 08:50 and at(600) is 18:00 on the same day, in
  // UTC.
  const auto at = [&](int minutes) { return start.addSecs(minutes * 60).toString(Qt::ISODate); };
  // Takes the room by value, since it adds the fields all archived rooms share before passing it
  // on. The archiving time, minute 600, lies after every message seeded below, the last of which
  // is at minute 50.
  const auto archived = [&](QJsonObject room) {
    room.insert("role", "member");
    room.insert("created_at", at(0));
    room.insert("archived_at", at(600));
    world.addRoom(room);
  };
  // The mute is counted from now and not from the fixed start: a date five years after early 2024
  // would run out one day, and the group would no longer be muted.
  archived({{"id", kOldProject},
            {"type", "group"},
            {"name", "Old project"},
            {"mute_until", QDateTime::currentDateTimeUtc().addYears(5).toString(Qt::ISODate)}});
  archived({{"id", kDeals}, {"type", "channel"}, {"name", "Weekly deals"}});
  // The peer's id 39 is also the author of the message seeded in this room, so both stand for the
  // same person.
  archived({{"id", kNimaChat},
            {"type", "dm"},
            {"name", "Nima"},
            {"peer_id", 39},
            {"peer_name", "Nima"}});
  archived({{"id", kOldBookClub},
            {"type", "group"},
            {"name", QString::fromUtf8("کتاب‌خوانی پاییز")}});
  // Added directly and not through archived(), so it has no archived_at and is not among the
  // archived rooms.
  world.addRoom({{"id", kTicketBotRoom},
                 {"type", "dm"},
                 {"name", "Ticket bot"},
                 {"role", "member"},
                 {"peer_id", kTicketBot},
                 {"peer_name", "Ticket bot"},
                 {"peer_username", "ticketbot"},
                 {"peer_is_bot", true},
                 {"created_at", at(0)}});
  // The bot as a user, besides being the peer of its room; id, username and name repeat the peer
  // fields above and have to stay in step with them.
  world.addUser({{"id", kTicketBot},
                 {"username", "ticketbot"},
                 {"display_name", "Ticket bot"},
                 {"is_bot", true}});
  // The url is the path of the route registered next; the two must be changed together.
  server.replyJson("GET", QStringLiteral("/api/v1/bots/99/menu-button"), 200,
                   QJsonObject{{"type", "web_app"},
                               {"text", "Book"},
                               {"web_app", QJsonObject{{"url", "/demo/tickets/"}}}});
  // The app's page: a timetable to book from, which tells the bridge it is ready, sets its
  // bottom buttons and tries every request the host answers (see MiniAppWorld); the answers
  // are listed under the buttons.
  server.route("GET", QStringLiteral("/demo/tickets/"), [](const TestRequest&) {
    // The script's table gives each button its label, the event to send and the event's data.
    // post() does nothing when the page finds no TelegramWebviewProxy, so the page also opens in a
    // plain browser. The listener for answers is registered before the first events go out, so an
    // early answer is not missed. The slug "ticket" and the id "trip" have to match the invoice
    // and the prepared message added below; "Read the seat" asks for the key that "Save a seat"
    // wrote, which holds 12A.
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
            "<div id='tries' style='padding:0 20px'></div><ol id='answers'></ol>"
            "<script>"
            "var P=window.TelegramWebviewProxy;function "
            "post(t,d){if(P)P.postEvent(t,JSON.stringify(d||{}));}"
            "var tries={'Popup':['web_app_open_popup',{title:'Book',message:'Book this seat?',"
            "buttons:[{id:'yes',type:'ok'},{id:'no',type:'cancel'}]}],"
            "'Save a seat':['web_app_invoke_custom_method',{req_id:'s1',method:'setStorageValue',"
            "params:{key:'seat',value:'12A'}}],"
            "'Read the "
            "seat':['web_app_invoke_custom_method',{req_id:'s2',method:'getStorageValues',"
            "params:{keys:['seat']}}],"
            "'Clipboard':['web_app_read_text_from_clipboard',{req_id:'c1'}],"
            "'Phone':['web_app_request_phone',{}],"
            "'Pay':['web_app_open_invoice',{slug:'ticket'}],"
            "'Share':['web_app_send_prepared_message',{id:'trip'}],"
            "'Timetable site':['web_app_open_link',{url:'https://example.com/timetable'}],"
            "'Ask before closing':['web_app_setup_closing_behavior',{need_confirmation:true}],"
            "'Back button':['web_app_setup_back_button',{is_visible:true}],"
            "'Full screen':['web_app_request_fullscreen',{}],"
            "'Close':['web_app_close',{}]};"
            "Object.keys(tries).forEach(function(k){var b=document.createElement('button');"
            "b.textContent=k;b.style.margin='4px';b.onclick=function(){post(tries[k][0],tries[k][1]"
            ");};"
            "document.getElementById('tries').appendChild(b);});"
            "if(window.Telegram&&window.Telegram.WebView)window.Telegram.WebView.onEvent("
            "['popup_closed','custom_method_invoked','clipboard_text_received','phone_requested',"
            "'invoice_closed','prepared_message_sent','prepared_message_failed','fullscreen_"
            "changed',"
            "'main_button_pressed','secondary_button_pressed','back_button_pressed'],"
            "function(t,d){var li=document.createElement('li');li.textContent=t+' "
            "'+JSON.stringify(d);"
            "document.getElementById('answers').appendChild(li);});"
            "post('web_app_setup_main_button',{is_visible:true,text:'Book 08:30'});"
            "post('web_app_setup_secondary_button',{is_visible:true,text:'Later',position:'left'});"
            "post('web_app_ready');"
            "</script>"
            "</body></html>"),
        "text/html; charset=utf-8");
  });
  // The server's side of the app: its start-up, storage, the shared trip and the ticket.
  auto* apps = new MiniAppWorld(server, &server);
  apps->botName = QStringLiteral("Ticket bot");
  // The Apps tab's catalogue (the build's loopback site): the demo's bots.
  apps->catalogue = {{QStringLiteral("shopbot"), QStringLiteral("Shop bot"),
                      QStringLiteral("Notebooks, pens and gifts")},
                     {QStringLiteral("weatherbot"), QStringLiteral("Weather bot"),
                      QStringLiteral("Today's forecast for your city")},
                     {QStringLiteral("BotFather"), QStringLiteral("BotFather"),
                      QStringLiteral("Make and manage your own bots")}};
  // The id the page's Share button sends; under another id the button would ask for a message that
  // was not added here.
  apps->addPrepared(QStringLiteral("trip"), {{"text", "Tehran \u2192 Mashhad, 08:30"},
                                             {"allow", QJsonArray{"users", "groups"}}});
  // The slug the page's Pay button sends.
  apps->addInvoice(QStringLiteral("ticket"),
                   {{"title", "Train ticket"}, {"total_amount", 1200000}, {"currency", "IRR"}});

  // The team room's bot tabs, which the demo user may manage: a calendar, a board without an
  // icon (its bot's avatar stands for it) and a hidden poll.
  const auto tabPage = [&](const QString& path, const QString& title, const QString& body) {
    // Title and body are captured by value: the parameters refer to temporary strings that are
    // gone once tabPage() returns, long before a request comes. Both go into the HTML as they are,
    // which lets the body bring its own tags; the title must therefore be plain text too. The page
    // reports itself ready only where the host's bridge is present.
    server.route("GET", path, [title, body](const TestRequest&) {
      return TestResponse::text(
          200,
          QStringLiteral("<!doctype html><html><head><meta charset='utf-8'>"
                         "<meta name='viewport' content='width=device-width'></head>"
                         "<body style='margin:0;font:16px sans-serif;background:#f4f6fa;"
                         "color:#1b2330'><h2 style='margin:0;padding:16px 20px'>") +
              title + QStringLiteral("</h2><div style='padding:0 20px'>") + body +
              QStringLiteral("</div><script>if(window.TelegramWebviewProxy)"
                             "window.TelegramWebviewProxy.postEvent('web_app_ready','{}');"
                             "</script></body></html>"),
          "text/html; charset=utf-8");
    });
  };
  // This path and the two below are the url values of the tabs in setTabs(); a tab whose path has
  // no page here would open on nothing.
  tabPage(QStringLiteral("/demo/tabs/calendar/"), QStringLiteral("Team calendar"),
          QStringLiteral("<p>Mon 10:00 &middot; Planning</p><p>Wed 14:00 &middot; Review</p>"));
  tabPage(QStringLiteral("/demo/tabs/board/"), QStringLiteral("Board"),
          QStringLiteral("<p><b>To do</b>: release notes</p><p><b>Doing</b>: tabs</p>"));
  tabPage(QStringLiteral("/demo/tabs/poll/"), QStringLiteral("Polls"), QStringLiteral("<p>-</p>"));
  // Builds one tab's entry. The title is used for both title and bot_title, and custom_title stays
  // empty, so every tab starts under the name its bot gave it.
  const auto tab = [](qint64 bot, const char* url, const char* title, const char* icon,
                      const char* name, bool hidden) {
    return QJsonObject{{"bot_id", bot},      {"url", url},        {"title", title},
                       {"icon", icon},       {"name", name},      {"hidden", hidden},
                       {"custom_title", ""}, {"bot_title", title}};
  };
  // The three tabs cover the cases to show: one with an icon, one whose icon is empty and one that
  // is hidden. Their bots have ids of their own, 91 to 93, apart from the ticket bot's 99.
  apps->setTabs(3,
                {tab(91, "/demo/tabs/calendar/", "Calendar", "calendar", "Calendar bot", false),
                 tab(92, "/demo/tabs/board/", "Board", "", "Board bot", false),
                 tab(93, "/demo/tabs/poll/", "Polls", "form", "Poll bot", true)},
                true);

  // Name and body are read as UTF-8, which the Persian text below needs, and the minute becomes a
  // time through at().
  const auto say = [&](qint64 room, qint64 author, const char* name, const char* body,
                       int minutes) {
    addSeedMessage(world, room, author, QString::fromUtf8(name), QString::fromUtf8(body),
                   at(minutes));
  };
  // The minutes rise from message to message, 10 to 50, so the order here is also the order in
  // time: this one is from 08:10, its answer from 08:12.
  say(kOldProject, 2, "Sara", "The old project's files are on the shared drive now.", 10);
  say(kOldProject, myId, "Demo", "Thanks, closing this one.", 12);
  say(kDeals, 2, "Sara", "This week: 20% off every notebook.", 20);
  say(kNimaChat, 39, "Nima", "Happy new year!", 30);
  say(kOldBookClub, 3, "Kian", "کتاب بعدی را کی انتخاب می‌کنیم؟", 40);
  // The latest of the seeded messages, from 08:50, with the bot itself as the author.
  say(kTicketBotRoom, kTicketBot, "Ticket bot", "Hi! Tap Open to book a train or bus ticket.", 50);
}

} // namespace quorel::test
