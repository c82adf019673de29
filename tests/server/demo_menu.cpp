// The demo's rooms for the room menu and the peek, none synced on a new device: a busy group
// whose peek comes from the server (78, "Design review", with a photo and a voice note among
// its messages, three unread), a group muted for a day (79, "Weekend trip") and the chat
// of a protected bot (80, "Safe bot", listed by GET /bots/protected), which offers neither
// stopping, muting nor archiving.

#include "demo_workspace.h"
#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <memory>

namespace quorel::test {

namespace {

constexpr qint64 kReviewRoom = 78;
constexpr qint64 kTripRoom = 79;
// The chat and the bot share the number 80, but one is a room id and the other a user id. Use the
// constant that fits the field.
constexpr qint64 kSafeBotRoom = 80;
constexpr qint64 kSafeBot = 80;

} // namespace

// Adds the three rooms and the bot first, then the messages through `say`, and sets the unread
// state last, since that is counted back from the final message.
void installDemoMenuRooms(ChatWorld& world, TestServer& server, qint64 myId)
{
  const QDateTime start(QDate(2024, 5, 3), QTime(9, 0), Qt::UTC);
  // Minutes after 09:00 UTC on the seed day: at(10) is 09:10.
  const auto at = [&](int minutes) { return start.addSecs(minutes * 60).toString(Qt::ISODate); };
  world.addRoom({{"id", kReviewRoom},
                 {"type", "group"},
                 {"name", "Design review"},
                 {"role", "member"},
                 {"created_at", at(0)}});
  // The mute is counted from the current time, not from the fixed seed day; a day after that would
  // already be over.
  world.addRoom({{"id", kTripRoom},
                 {"type", "group"},
                 {"name", "Weekend trip"},
                 {"role", "member"},
                 {"mute_until", QDateTime::currentDateTimeUtc().addDays(1).toString(Qt::ISODate)},
                 {"created_at", at(0)}});
  world.addRoom({{"id", kSafeBotRoom},
                 {"type", "dm"},
                 {"name", "Safe bot"},
                 {"role", "member"},
                 {"peer_id", kSafeBot},
                 {"peer_name", "Safe bot"},
                 {"peer_username", "safebot"},
                 {"peer_is_bot", true},
                 {"created_at", at(0)}});
  // Repeats the name, username and bot flag of the room's peer fields, so a change to one belongs
  // in both.
  world.addUser(
      {{"id", kSafeBot}, {"username", "safebot"}, {"display_name", "Safe bot"}, {"is_bot", true}});
  // The list holds user ids, not room ids.
  server.replyJson("GET", QStringLiteral("/api/v1/bots/protected"), 200, QJsonArray{kSafeBot});

  const auto say = [&](qint64 room, qint64 author, const char* name, const QString& body,
                       int minutes, QJsonObject extra = {}) {
    addSeedMessage(world, room, author, QString::fromUtf8(name), body, at(minutes), extra);
  };
  const QStringList talk{
      QStringLiteral("Morning! The new screens are up for review."),
      QStringLiteral("I'll look after the stand-up."),
      QStringLiteral("The list rows feel a little tight on small windows."),
      QStringLiteral("Agreed, let's try 70 pixels."),
      QStringLiteral("And the peek? Should it blur the list behind?"),
      QStringLiteral("Yes, softly, like the sheets."),
      QStringLiteral("Noted. I'll send a new build tonight."),
      QStringLiteral("Thanks!"),
      QStringLiteral("One more thing: the Persian labels need a second look."),
      QStringLiteral("On it."),
  };
  // Even lines are Sara's and odd ones the account's, a minute apart from 09:10 to 09:19.
  for (int i = 0; i < talk.size(); ++i)
    say(kReviewRoom, i % 2 ? myId : 2, i % 2 ? "Demo" : "Sara", talk.at(i), 10 + i);
  // The photo is served, so that the room and its peek show it.
  const DemoScene icons{800, 600, 0x5A3C8C, 0xF5C8A0, 0x3C7850, 0.6};
  // The shared array is the handler's cache: empty until the first request, which draws the
  // picture, and reused afterwards. The scene is captured by copy because the handler outlives
  // this function.
  server.route("GET", QStringLiteral("/media/menu/icons.png"),
               [png = std::make_shared<QByteArray>(), icons](const TestRequest&) {
                 if (png->isEmpty())
                   *png = demoSceneBytes(icons, "PNG");
                 TestResponse reply;
                 reply.body = *png;
                 reply.headers.append(
                     qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
                 return reply;
               });
  // The preview comes from the same scene as the served file, so the small picture and the full
  // one match.
  say(kReviewRoom, 3, "Kian", QStringLiteral("The new icons"), 30,
      {{"attachments", QJsonArray{QJsonObject{{"id", 780},
                                              {"url", "/media/menu/icons.png"},
                                              {"name", "icons.png"},
                                              {"mime", "image/png"},
                                              {"size", 40960},
                                              {"width", icons.width},
                                              {"height", icons.height},
                                              {"preview", demoScenePreview(icons)}}}}});
  // This record has neither a url nor a waveform, just a name, a type and a size.
  say(kReviewRoom, 2, "Sara", QString(), 31,
      {{"attachments",
        QJsonArray{QJsonObject{
            {"id", 781}, {"name", "note.m4a"}, {"mime", "audio/mp4"}, {"size", 8192}}}}});
  say(kReviewRoom, myId, "Demo", QStringLiteral("Great, see you all at ten."), 32);
  say(kTripRoom, 3, "Kian", QStringLiteral("Who is bringing the tent?"), 40);
  say(kSafeBotRoom, kSafeBot, "Safe bot", QStringLiteral("Hello! I keep your notes safe."), 50);
  // The two numbers must agree. The room has 13 messages, and the mark stops three before the end,
  // leaving the photo, the voice note and the closing line after it. A message added later in this
  // function would shift the mark's target, so keep this call last.
  world.patchRoom(kReviewRoom, {{"last_read_seq", world.lastSeq(kReviewRoom) - 3}, {"unread", 3}});
}

} // namespace quorel::test
