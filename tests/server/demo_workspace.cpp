/*
 * Fills a test server with a whole demo workspace: sign-in, rooms with history, names and invite
 * links, promotions, uploads, the feed and the account. installDemoWorkspace() is the entry point;
 * it makes one shared DemoSessions, whose token sets the sign-in routes fill and the other routes
 * check. The order of the installers matters: the chat world is built first because most of the
 * later ones take it, and the uploads come before the messages, stories and stickers that look
 * files up in them. Inside the chat world, rooms are added before their messages, and read marks
 * are set after them. The DemoWorkspace returned shares the same sessions, so a change made
 * through it counts from the next request on.
 */
#include "demo_workspace.h"

#include "support/worlds/account_world.h"
#include "support/worlds/chat_world.h"
#include "support/worlds/explore_world.h"
#include "support/worlds/room_admin_world.h"
#include "support/worlds/social_world.h"
#include "support/worlds/upload_world.h"
#include "test_server.h"

#include <algorithm>

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWebSockets/QWebSocket>

#include <array>
#include <cmath>
#include <functional>
#include <memory>

namespace quorel::test {

// Access tokens issued in this run. Tokens are never logged.
struct DemoSessions
{
  // Holds the bare tokens, without the "Bearer " prefix. A token works until logout,
  // expireAccessTokens() or restart() takes it out; several can be valid at once, one for each
  // sign-in or refresh.
  QSet<QByteArray> accessTokens;
  // A refresh token is good for one use: the refresh route removes it in the same step that checks
  // it.
  QSet<QByteArray> refreshTokens;
};

namespace {

// The showcase also takes the next id, 28, for its channel, so both numbers must stay free of
// other rooms. The chat page's rooms end at 26.
constexpr qint64 kShowcaseRoom = 27;
constexpr qint64 kShopBotId = 4;
// The same number as the bot's user id, but rooms and users are numbered apart. The room is not
// there at the start; the direct-chat route adds it when it is first opened.
constexpr qint64 kShopBotRoom = 4;
// Whether this room exists is also the record of membership: the invite preview says "member" once
// the join route has added it.
constexpr qint64 kBookClubRoom = 5;

// One line of seeded history. The texts are plain UTF-8 pointers, so that the table can be
// constexpr; they become QStrings when the messages are added.
struct SeedMessage
{
  qint64 roomId;
  // Used only to build the client message id, as in "seed-2-3". Keep the entries of a room in
  // order and counted from 1, so that this number matches the message's place in the room.
  qint64 seq;
  qint64 authorId;
  const char* authorName;
  const char* body;
  // Counted from seedStart(): 12 gives 09:12 UTC.
  int minutesAfterStart;
};

struct SeedRoom
{
  qint64 id;
  const char* type;
  const char* name;
};

// Room 2 is a special case in installDemoChat(): it gets the peer fields of a direct chat and the
// role "member", while the others are owned by the demo user. Changing the ids here means changing
// them there too.
constexpr std::array kRooms{
    SeedRoom{1, "saved", "Saved Messages"},
    SeedRoom{2, "dm", "Sara"},
    SeedRoom{3, "group", "Quorel Team"},
};

// Sara's last message in room 2 is the one left unread at the start, so a message added after it
// in that room becomes the unread one instead.
constexpr std::array kMessages{
    SeedMessage{1, 1, kDemoUserId, "Demo", "Ideas for the weekend: hike, museum, books.", 0},
    SeedMessage{1, 2, kDemoUserId, "Demo", "Remember to water the plants.", 5},
    SeedMessage{2, 1, 2, "Sara", "Hi! Are you coming tomorrow?", 10},
    SeedMessage{2, 2, kDemoUserId, "Demo", "Yes, see you at ten.", 12},
    SeedMessage{2, 3, 2, "Sara", "Great, see you then.", 13},
    SeedMessage{3, 1, 3, "Kian", "Welcome to the Quorel team room.", 20},
    SeedMessage{3, 2, 2, "Sara", "سلام به همه!", 21},
    SeedMessage{3, 3, kDemoUserId, "Demo", "Glad to be here.", 25},
};

// A fixed moment in UTC, so the history has the same times on each run and in each time zone.
QDateTime seedStart()
{
  return QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
}

// Eight 32-bit words from the system's generator make 32 bytes, which Base64 turns into 43
// characters once the padding is left off. The URL alphabet keeps the token plain ASCII, fit for a
// header and for JSON.
QByteArray randomToken()
{
  std::array<quint32, 8> words{};
  QRandomGenerator::system()->fillRange(words.data(), words.size());
  return QByteArray(reinterpret_cast<const char*>(words.data()), sizeof(words))
      .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// The demo user is one of the workspace's operators, so the settings list shows "Admin panel".
QJsonObject demoUser()
{
  // The one source for the account's record: the sign-in replies, /api/v1/me, the chat world and
  // the account pages all take it from here, so they cannot disagree.
  return {{"id", kDemoUserId},
          {"username", "demo"},
          {"display_name", "Demo"},
          {"first_name", "Demo"},
          {"last_name", ""},
          {"email", "demo@example.org"},
          {"bio", "Trying everything out."},
          {"avatar_url", "/media/demo/me.png"},
          {"is_admin", true}};
}

// A new token pair for the demo user, as the sign-in and refresh calls answer it.
QJsonObject issueTokens(DemoSessions& sessions)
{
  // Both tokens go into the sets before the reply is built, so the client can use them at once.
  // Tokens issued earlier are left alone, which lets several clients be signed in together.
  const QByteArray access = randomToken();
  const QByteArray refresh = randomToken();
  sessions.accessTokens.insert(access);
  sessions.refreshTokens.insert(refresh);
  return {{"access_token", QString::fromLatin1(access)},
          {"refresh_token", QString::fromLatin1(refresh)},
          {"expires_in", 3600},
          {"user", demoUser()}};
}

// The answer of the login and code-check routes when the body is not a JSON object.
TestResponse badRequest()
{
  return TestResponse::error(400, QStringLiteral("bad_request"),
                             QStringLiteral("Expected a JSON object"));
}

// Shared by the routes that need a signed-in user, so a client sees the same status and error code
// whichever call its token fails on.
TestResponse unauthorized()
{
  return TestResponse::error(401, QStringLiteral("unauthorized"),
                             QStringLiteral("Missing or unknown access token"));
}

} // namespace

QString demoPassword()
{
  // Read on each call and not kept, so the value in force is the one set when the client signs in.
  // A variable that is set but empty counts as not set.
  const QString fromEnv = qEnvironmentVariable("QUOREL_DEMO_PASSWORD");
  return fromEnv.isEmpty() ? QStringLiteral("demo") : fromEnv;
}

QString demoCode()
{
  // The same rule as for the password. The code routes also send this value's length, so a longer
  // code needs no other change.
  const QString fromEnv = qEnvironmentVariable("QUOREL_DEMO_CODE");
  return fromEnv.isEmpty() ? QStringLiteral("12345") : fromEnv;
}

// Adds one message of the past and moves the room's read mark onto it. The fields given as
// arguments replace any of the same name in extra; everything else in extra, such as attachments
// or pinned_at, is passed on as it is.
void addSeedMessage(ChatWorld& world, qint64 room, qint64 author, const QString& name,
                    const QString& body, const QString& createdAt, QJsonObject extra)
{
  extra.insert("author_id", author);
  extra.insert("author_name", name);
  extra.insert("body", body);
  // Must be built before the message is added, as it names the number that comes next: with 3 as
  // the last seq of room 3, the id is "seed-3-4".
  extra.insert("client_msg_id",
               QStringLiteral("seed-%1-%2").arg(room).arg(world.lastSeq(room) + 1));
  extra.insert("created_at", createdAt);
  world.addMessage(room, extra);
  // Without this the seeded message would lie past the read mark. A caller that wants unread
  // messages has to patch the room again afterwards.
  world.patchRoom(room, {{"last_read_seq", world.lastSeq(room)}});
}

namespace {

// Rooms for the chat page: a long room with 120 unread messages, a bot, a read-only channel
// and group, a blocked person, a community, a person's channel, and the room lists (pins,
// mentions, files, starred) of the team room.
void installDemoChatPage(ChatWorld& world)
{
  // Turns minutes after the start of the history into an ISO time: at(51) is 09:51.
  const auto at = [](int minutes) {
    return seedStart().addSecs(minutes * 60).toString(Qt::ISODate);
  };
  // These user ids overlap with the room ids below but are a separate series: user 20 is the bot,
  // while its direct chat is room 21 and names it through peer_id.
  world.addUser(
      {{"id", 20}, {"username", "weatherbot"}, {"display_name", "Weather bot"}, {"is_bot", true}});
  world.addUser({{"id", 21}, {"username", "reza"}, {"display_name", "Reza"}, {"blocked", true}});
  world.addUser({{"id", 22}, {"username", "nika"}, {"display_name", "Nika"}});
  const QList<QJsonObject> rooms{
      {{"id", 20}, {"type", "group"}, {"name", "Design reviews"}, {"role", "member"}},
      {{"id", 21},
       {"type", "dm"},
       {"name", "Weather bot"},
       {"role", "member"},
       {"peer_id", 20},
       {"peer_name", "Weather bot"},
       {"peer_username", "weatherbot"},
       {"peer_is_bot", true}},
      {{"id", 22},
       {"type", "channel"},
       {"name", "Announcements"},
       {"role", "member"},
       {"read_only", true}},
      {{"id", 23}, {"type", "group"}, {"name", "Notices"}, {"role", "member"}, {"read_only", true}},
      {{"id", 24},
       {"type", "dm"},
       {"name", "Reza"},
       {"role", "member"},
       {"peer_id", 21},
       {"peer_name", "Reza"},
       {"peer_username", "reza"}},
      {{"id", 25}, {"type", "community"}, {"name", "Photographers"}, {"role", "member"}},
      {{"id", 26},
       {"type", "channel"},
       {"name", "Nika's notes"},
       {"role", "member"},
       {"personal_of", 22},
       {"read_only", true}},
  };
  // Takes a copy of each record, since the list is const and the creation time, the same for all
  // of them, is added here.
  for (QJsonObject room : rooms) {
    room.insert("created_at", seedStart().toString(Qt::ISODate));
    world.addRoom(room);
  }
  // Odd numbers are Sara's and even ones Kian's, a minute apart from 09:31 to 12:00. They are
  // added directly and not through addSeedMessage(), which would mark each of them as read.
  for (int i = 1; i <= 150; ++i) {
    world.addMessage(20, {{"author_id", i % 2 ? 2 : 3},
                          {"author_name", i % 2 ? "Sara" : "Kian"},
                          {"body", QStringLiteral("Review note %1").arg(i)},
                          {"client_msg_id", QStringLiteral("seed-20-%1").arg(i)},
                          {"created_at", at(30 + i)}});
  }
  // The two numbers belong together: of 150 messages, 30 are read and 120 are not. Change the loop
  // above and both need another look.
  world.patchRoom(20, {{"last_read_seq", 30}, {"unread", 120}});
  // The authors the search can narrow the review notes to.
  world.setMembers(
      20, QJsonArray{QJsonObject{{"user_id", 2}, {"display_name", "Sara"}, {"username", "sara"}},
                     QJsonObject{{"user_id", 3}, {"display_name", "Kian"}, {"username", "kian"}},
                     QJsonObject{{"user_id", 1}, {"display_name", "Demo"}, {"role", "owner"}}});
  // Short form of addSeedMessage() for this function; it takes the time in minutes, and what it
  // adds is already read.
  const auto say = [&](qint64 room, qint64 author, const char* name, const QString& body,
                       int minutes, QJsonObject extra = {}) {
    addSeedMessage(world, room, author, QString::fromUtf8(name), body, at(minutes), extra);
  };
  say(21, 20, "Weather bot", QStringLiteral("Send /start to get today's forecast."), 40);
  // The weather bot answers /start with the day's forecast, a moment later, as a bot would.
  QObject::connect(
      &world, &ChatWorld::posted, &world, [&world](qint64 room, const QJsonObject& message) {
        // The message is compared after trimming, so spaces or a line break around the command do
        // not matter.
        const QString text = message.value("body").toString().trimmed();
        // Takes "/start" alone or followed by a space and a parameter, but not a longer word such
        // as "/started". The forecast itself does not begin with the command, so it can never call
        // for another answer.
        if (room != 21 || (text != u"/start" && !text.startsWith(u"/start ")))
          return;
        // The world is the timer's context object, so the answer is dropped if the world is
        // destroyed within the 600 ms, and the captured reference is never used after that.
        QTimer::singleShot(600, &world, [&world] {
          world.pushMessage(21, {{"author_id", 20},
                                 {"author_name", "Weather bot"},
                                 {"body", QStringLiteral("Today: sunny, 24°C, a light wind from "
                                                         "the west. Tomorrow: clouds, 19°C.")}});
        });
      });
  say(22, 3, "Kian", QStringLiteral("The office is closed on Friday."), 41);
  say(23, 3, "Kian", QStringLiteral("Only admins post here."), 42);
  say(24, 21, "Reza", QStringLiteral("Hello"), 43);
  say(25, 2, "Sara", QStringLiteral("Golden hour at the river today."), 44);
  say(26, 22, "Nika", QStringLiteral("Notes from the conference."), 45);
  // The team room's lists.
  say(3, 3, "Kian", QStringLiteral("The plan for May is pinned."), 50, {{"pinned_at", at(51)}});
  say(3, 2, "Sara", QStringLiteral("@demo can you check the report?"), 52);
  // Has to follow the message it means directly, because lastSeq() is how that message is found;
  // one more say() to room 3 in between would move the mention to the wrong message.
  world.setMentions(3, {world.lastSeq(3)});
  say(3, 3, "Kian", QStringLiteral("Report attached."), 53,
      {{"attachments",
        QJsonArray{QJsonObject{
            {"id", 900}, {"name", "Report.pdf"}, {"mime", "application/pdf"}, {"size", 48213}}}}});
  // Works like the mention above: the last message at this point is the one with the report.
  world.setStarred(3, {world.lastSeq(3)});
  world.setMembers(
      3, QJsonArray{QJsonObject{{"user_id", 1}, {"display_name", "Demo"}, {"role", "owner"}},
                    QJsonObject{{"user_id", 2}, {"display_name", "Sara"}, {"username", "sara"}},
                    QJsonObject{{"user_id", 3}, {"display_name", "Kian"}, {"username", "kian"}}});
}

} // namespace

namespace {

/// The showcase's sticker: a smiling face on a clear ground, drawn pixel by pixel, as PNG.
QByteArray smileSticker()
{
  // With a side of 256 the centre is at 128 and the radius at 112.64. The other measures, apart
  // from the width of the rim, are fractions of the radius, so the face scales with this number.
  constexpr int size = 256;
  // A format with an alpha channel, since the ground around the face stays transparent.
  QImage image(size, size, QImage::Format_ARGB32);
  const double c = size / 2.0, r = size * 0.44;
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < size; ++x) {
      // Half a pixel is added to measure from the middle of each pixel. The two middle columns,
      // 127 and 128, then lie at -0.5 and 0.5, which keeps the face symmetrical.
      const double dx = x + 0.5 - c, dy = y + 0.5 - c;
      const double d = std::hypot(dx, dy);
      QRgb p = qRgba(0, 0, 0, 0);
      // The layers are painted in order, each over the last: face, rim, eyes, smile. Moving the
      // face further down would cover the others.
      if (d < r)
        p = qRgb(255, 204, 64);
      // The rim is the outer 8 pixels of the disc, from 104.64 to 112.64 away from the centre.
      if (d >= r - 8 && d < r)
        p = qRgb(214, 140, 20);
      // Two eyes and a smile.
      if (std::hypot(dx + r * 0.35, dy + r * 0.25) < r * 0.1 ||
          std::hypot(dx - r * 0.35, dy + r * 0.25) < r * 0.1)
        p = qRgb(70, 45, 20);
      // The smile is the lower part of a ring whose centre lies a little above that of the face.
      // Straight below the middle at dy = 50, the distance is 50 + 11.26 = 61.26, between the
      // limits 56.32 and 69.84, so the pixel is dark. The test on dy cuts the ring off above the
      // mouth, y growing downwards.
      const double smile = std::hypot(dx, dy + r * 0.1);
      if (dy > r * 0.12 && smile > r * 0.5 && smile < r * 0.62)
        p = qRgb(70, 45, 20);
      row[x] = p;
    }
  }
  QByteArray bytes;
  // Encodes into memory through a buffer that writes straight into bytes, so no file is needed.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

} // namespace

// Fills two rooms, roomId and the channel roomId + 1, and registers the route for their pictures.
// Both ids must be free in the world. myId decides which messages count as the user's own.
void installBubbleShowcase(ChatWorld& world, qint64 roomId, qint64 myId)
{
  const auto at = [](int minutes) {
    return seedStart().addSecs(minutes * 60).toString(Qt::ISODate);
  };
  // The pictures the showcase's messages show, made on their first request.
  struct Served
  {
    std::function<QByteArray()> make;
    QByteArray type;
    // Empty means not made yet; the route fills it at the first request and serves it from then
    // on.
    QByteArray bytes = {};
  };
  // The route's handler holds this pointer too, so the pictures outlive this function.
  auto served = std::make_shared<QHash<QString, Served>>();
  // The same scene gives the picture's bytes, the sizes in its attachment and the small preview,
  // so the three fit together.
  const DemoScene river{640, 427, 0x4682C8, 0xFACDA0, 0x286E8C, 0.7};
  const DemoScene bridge{600, 800, 0x3C286E, 0xF09682, 0xC8AA6E, 0.3};
  // Copies the scene into the maker, because the request that runs it comes after this function
  // has ended.
  served->insert(QStringLiteral("river.jpg"),
                 {[river] { return demoSceneBytes(river, "JPEG"); }, "image/jpeg"});
  served->insert(QStringLiteral("bridge.jpg"),
                 {[bridge] { return demoSceneBytes(bridge, "JPEG"); }, "image/jpeg"});
  served->insert(QStringLiteral("wave.png"), {smileSticker, "image/png"});
  world.server().route("GET", QStringLiteral("/media/showcase/<name>"),
                       [served](const TestRequest& r) {
                         // The handler only looks entries up and never adds any, so the iterator
                         // stays valid through the call.
                         const auto it = served->find(r.params.value(QStringLiteral("name")));
                         if (it == served->end())
                           return TestResponse::text(404, QStringLiteral("not found"));
                         if (it->bytes.isEmpty())
                           it->bytes = it->make();
                         TestResponse reply;
                         reply.body = it->bytes;
                         reply.headers.append({"Content-Type", it->type});
                         return reply;
                       });
  // Describes a picture for a message. The name must be a key of the table above, or the address
  // leads to the 404.
  const auto picture = [](qint64 id, const QString& name, const DemoScene& scene) {
    return QJsonObject{{"id", id},
                       {"url", QStringLiteral("/media/showcase/") + name},
                       {"name", name},
                       {"mime", "image/jpeg"},
                       {"width", scene.width},
                       {"height", scene.height},
                       {"preview", demoScenePreview(scene)}};
  };
  world.addRoom({{"id", roomId},
                 {"type", "group"},
                 {"name", "Showcase"},
                 {"role", "member"},
                 {"created_at", seedStart().toString(Qt::ISODate)}});
  world.addRoom({{"id", roomId + 1},
                 {"type", "channel"},
                 {"name", "Showcase channel"},
                 {"role", "member"},
                 {"read_only", true},
                 {"comments_enabled", true},
                 {"created_at", seedStart().toString(Qt::ISODate)}});
  // The showcase starts an hour into the history, at 10:00, and both rooms share this counter.
  int minute = 60;
  // Adds a message, steps the clock on by a minute and returns the seq the world gave it, which
  // later messages use to answer it. Unlike addSeedMessage() it leaves the read mark alone; that
  // is set once for each room after its last message.
  const auto say = [&](qint64 room, qint64 author, const QString& body, QJsonObject extra = {}) {
    // Only two authors are tested for, so any id other than myId and 2 is shown as Kian.
    const QString name = author == myId ? QStringLiteral("Demo")
                         : author == 2  ? QStringLiteral("Sara")
                                        : QStringLiteral("Kian");
    extra.insert("author_id", author);
    extra.insert("author_name", name);
    extra.insert("body", body);
    extra.insert("client_msg_id",
                 QStringLiteral("showcase-%1-%2").arg(room).arg(world.lastSeq(room) + 1));
    extra.insert("created_at", at(minute++));
    return world.addMessage(room, extra).value("seq").toInteger();
  };
  const qint64 sara = 2, kian = 3;
  // Kept for the answer further down. Taking the number from the world means that messages can be
  // added before this one without breaking the link.
  const qint64 first =
      say(roomId, sara, QStringLiteral("Good morning! Here is every kind of message."));
  say(roomId, sara, QStringLiteral("A second message from Sara, in the same run."));
  say(roomId, myId, QStringLiteral("Morning! This one is mine."),
      {{"reactions",
        QJsonArray{QJsonObject{{"emoji", "👍"}, {"user_ids", QJsonArray{2, 3}}},
                   QJsonObject{{"emoji", "❤️"}, {"user_ids", QJsonArray{myId}}}}}});
  // The argument is worked out before say() steps the clock, so the time of the edit equals the
  // time the message itself gets.
  say(roomId, myId, QStringLiteral("Edited after it was sent."), {{"edited_at", at(minute)}});
  say(roomId, kian, QStringLiteral("😀"));
  say(roomId, kian, QStringLiteral("🎉🎉🎉"),
      {{"reactions", QJsonArray{QJsonObject{{"emoji", "🎉"}, {"user_ids", QJsonArray{2}}}}}});
  say(roomId, kian, QStringLiteral("Answering Sara's first message."), {{"parent_seq", first}});
  say(roomId, sara, QStringLiteral("A note passed on from the team room."),
      {{"meta", QJsonObject{{"forwarded_from",
                             QJsonObject{{"room_id", 3}, {"seq", 1}, {"author_name", "Kian"}}}}}});
  say(roomId, sara, QStringLiteral("Sent through an inline bot."),
      {{"meta", QJsonObject{{"via_bot", QJsonObject{{"username", "gifbot"}}}}}});
  // The body is empty, so the sticker is described by the kind and the meta data alone. Its
  // address is the one the route above serves as wave.png.
  say(roomId, sara, QString(),
      {{"kind", "sticker"},
       {"meta", QJsonObject{{"sticker", QJsonObject{{"url", "/media/showcase/wave.png"},
                                                    {"mime", "image/png"}}}}}});
  say(roomId, kian, QStringLiteral("Lunch at one?"),
      {{"kind", "poll"}, {"meta", QJsonObject{{"poll", 5}}}});
  say(roomId, kian, QStringLiteral("The office"),
      {{"kind", "location"},
       {"meta", QJsonObject{{"location", QJsonObject{{"lat", 35.7}, {"lng", 51.4}}}}}});
  say(roomId, sara, QString(),
      {{"attachments", QJsonArray{picture(901, QStringLiteral("river.jpg"), river),
                                  picture(902, QStringLiteral("bridge.jpg"), bridge)}}});
  say(roomId, kian, QStringLiteral("The report, as promised."),
      {{"attachments",
        QJsonArray{QJsonObject{
            {"id", 903}, {"name", "Report.pdf"}, {"mime", "application/pdf"}, {"size", 48213}}}}});
  say(roomId, sara, QString(), {{"meta", QJsonObject{{"game", QJsonObject{{"title", "Snake"}}}}}});
  say(roomId, kian, QString(),
      {{"meta", QJsonObject{{"contact", QJsonObject{{"first_name", "Ali"},
                                                    {"phone_number", "+989120000000"}}}}}});
  say(roomId, sara, QStringLiteral("Have a look at https://example.com"),
      {{"meta",
        QJsonObject{{"link", QJsonObject{{"url", "https://example.com"}, {"title", "Example"}}}}}});
  // A quoted post: Leila's river picture in her channel (the feed's first post there).
  say(roomId, kian, QStringLiteral("About this sketch of hers."),
      {{"meta", QJsonObject{{"quote",
                             QJsonObject{{"room_id", kDemoLeilaChannel},
                                         {"seq", 1},
                                         {"room_name", "Leila Samadi"},
                                         {"body", "Morning sketch by the river #sketch #tehran"},
                                         {"media", QJsonObject{{"url", "/media/showcase/river.jpg"},
                                                               {"mime", "image/jpeg"}}}}}}}});
  say(roomId, sara, QStringLiteral("Lovely story!"),
      {{"meta", QJsonObject{{"story", QJsonObject{{"id", 3}, {"user_id", 3}}}}}});
  say(roomId, kian, QStringLiteral("Shared from the store."),
      {{"meta", QJsonObject{{"application", "store"}}}});
  // A deleted message still takes a seq, which the next message answers, so the room also shows an
  // answer to something that is gone.
  const qint64 gone = say(roomId, sara, QString(), {{"deleted", true}});
  say(roomId, kian, QStringLiteral("It's gone now."), {{"parent_seq", gone}});
  say(roomId, sara, QStringLiteral("e2e1:c2hvd2Nhc2Utbm90LXJlYWRhYmxl"));
  // One row of two buttons (a row appended, so that no compiler takes the outer list for a
  // copy of the inner one).
  QJsonArray keyboard;
  // The outer array holds rows and each row holds buttons, hence the array inside the append: here
  // it is one row with two buttons.
  keyboard.append(QJsonArray{QJsonObject{{"text", "Yes"}, {"callback_data", "y"}},
                             QJsonObject{{"text", "No"}, {"callback_data", "n"}}});
  say(roomId, kian, QStringLiteral("Pick one:"),
      {{"meta", QJsonObject{{"reply_markup", QJsonObject{{"inline_keyboard", keyboard}}}}}});
  // As with the edited message, pinned_at is the minute this message is about to get.
  say(roomId, myId, QStringLiteral("Pinned and starred."),
      {{"pinned_at", at(minute)}, {"starred", true}});
  say(roomId, sara, QStringLiteral("سلام! این یک پیام فارسی است."));
  say(roomId, kian, QStringLiteral("@demo could you look at **the plan**?"));
  // Set after the last message of the room; put earlier, it would leave the rest of the showcase
  // unread.
  world.patchRoom(roomId, {{"last_read_seq", world.lastSeq(roomId)}});

  say(roomId + 1, kian, QStringLiteral("The office is closed on Friday."), {{"comments", 3}});
  say(roomId + 1, kian, QStringLiteral("New desks arrive next week."));
  world.patchRoom(roomId + 1, {{"last_read_seq", world.lastSeq(roomId + 1)}});
}

namespace {

// The demo account's rooms, history and realtime link, with a live message or two once a
// client is online.
ChatWorld* installDemoChat(TestServer& server, ChatWorld::Authorizer authorizer)
{
  auto* world = new ChatWorld(server, kDemoUserId, &server);
  // The check for whole requests, made from the one for bare tokens. It copies the authorizer and
  // must therefore be built before the move below empties the parameter.
  const auto signedIn = [authorizer](const TestRequest& r) {
    const QByteArray auth = r.header("Authorization");
    // Without an authorizer everyone passes. Otherwise the header has to start with "Bearer ",
    // whose seven characters are cut off before the token is looked up.
    return !authorizer || (auth.startsWith("Bearer ") && authorizer(auth.mid(7)));
  };
  world->setAuthorizer(std::move(authorizer));
  world->countsUnread = true;
  world->setMachine(QStringLiteral("demo-machine"));
  // The account itself: what it sends carries its name.
  world->addUser(demoUser());
  world->addUser({{"id", 2}, {"username", "sara"}, {"display_name", "Sara"}});
  world->addUser({{"id", 3}, {"username", "kian"}, {"display_name", "Kian"}});
  // The shop bot exists as a user from the start, though its direct chat is made later;
  // installDemoNames() lets links find it by its name.
  world->addUser({{"id", kShopBotId},
                  {"username", "shopbot"},
                  {"display_name", "Shop bot"},
                  {"is_bot", true},
                  {"bot_info",
                   QJsonObject{{"main_app", "https://shop.example/app"},
                               {"web_apps",
                                QJsonArray{QJsonObject{{"short_name", "store"},
                                                       {"url", "https://shop.example/store"}}}}}}});
  world->setOnline(2, true);
  for (const SeedRoom& room : kRooms) {
    QJsonObject record{{"id", room.id},
                       {"type", QString::fromLatin1(room.type)},
                       {"name", QString::fromUtf8(room.name)},
                       {"role", room.id == 2 ? "member" : "owner"},
                       {"created_at", seedStart().toString(Qt::ISODate)}};
    // The peer fields tell whom the direct chat is with. The direct-chat route compares peer_id
    // when it looks for an existing chat.
    if (room.id == 2) {
      record.insert("peer_id", 2);
      record.insert("peer_name", "Sara");
      record.insert("peer_username", "sara");
    }
    world->addRoom(record);
  }
  world->setSavedRoom(1);
  // Runs after all the rooms are in place, as each message is added to a room by its id.
  for (const SeedMessage& m : kMessages) {
    world->addMessage(
        m.roomId,
        {{"author_id", m.authorId},
         {"author_name", QString::fromUtf8(m.authorName)},
         {"body", QString::fromUtf8(m.body)},
         {"client_msg_id", QStringLiteral("seed-%1-%2").arg(m.roomId).arg(m.seq)},
         {"created_at", seedStart().addSecs(m.minutesAfterStart * 60).toString(Qt::ISODate)}});
  }
  // First everything is marked as read, once all the messages are in.
  for (const SeedRoom& room : kRooms)
    world->patchRoom(room.id, {{"last_read_seq", world->lastSeq(room.id)}});
  // Then Sara's chat is set back by one: with 3 messages the mark stands at 2 and one is unread.
  // This must come after the loop, which would otherwise mark that message as read again.
  world->patchRoom(2, {{"last_read_seq", world->lastSeq(2) - 1}, {"unread", 1}});

  // Adds to the team room's history and sets its mentions and stars, so it needs the rooms and
  // messages above to be there.
  installDemoChatPage(*world);
  installBubbleShowcase(*world, kShowcaseRoom, kDemoUserId);
  installDemoFederation(*world);
  installDemoBanners(*world);
  installHeaderRooms(*world, kDemoUserId);
  installDemoFiles(*world);
  installBotButtons(*world);
  installDemoCards(*world, kDemoUserId);
  installDemoMedia(*world, server, kDemoUserId);
  installDemoLocks(*world);
  installDemoReactions(*world, kDemoUserId);
  installDemoLinks(*world, kDemoUserId);
  installDemoSecretChats(*world, kDemoUserId);
  installDemoViewer(*world, server, kDemoUserId);
  installDemoAttachMenu(*world, server);
  installDemoComposer(*world, server, kDemoUserId);
  installDemoPlaces(*world, kDemoUserId);
  installDemoSearch(*world);
  installDemoMenuRooms(*world, server, kDemoUserId);
  // Takes the check for whole requests, since its routes receive requests and not bare tokens.
  installDemoRoomEdit(*world, signedIn);
  installDemoPeople(*world, kDemoUserId);
  installDemoPreview(*world);
  installDemoArchive(*world, server, kDemoUserId);
  installMapTiles(server);

  // The address book: people under their own names (users 41 to 45, one known by username
  // only) and a number without an account.
  const auto person = [&](qint64 id, const char* name, const char* username) {
    // The same record goes to the world and into the contact, so the account looks alike in both.
    // The contact's own name may still differ: user 43 is "Omid Rezaei" by account and "امید" in
    // the address book.
    const QJsonObject user{{"id", id},
                           {"display_name", QString::fromUtf8(name)},
                           {"username", QString::fromUtf8(username)}};
    world->addUser(user);
    return user;
  };
  world->addContact({{"phone", "+989120000041"},
                     {"name", "Neda Karimi"},
                     {"user", person(41, "Neda Karimi", "neda_k")}});
  world->addContact({{"phone", "+989120000042"},
                     {"name", QStringLiteral("بهار احمدی")},
                     {"user", person(42, "بهار احمدی", "bahar")}});
  world->addContact({{"phone", "+989120000043"},
                     {"name", QStringLiteral("امید")},
                     {"user", person(43, "Omid Rezaei", "omid_r")}});
  world->addContact(
      {{"phone", "user:leila_m"}, {"name", ""}, {"user", person(44, "Leila M.", "leila_m")}});
  world->addContact({{"phone", "+989120000045"},
                     {"name", "Zoe Adams"},
                     {"user", person(45, "Zoe Adams", "zoe")}});
  // No "user" here: this is what a number without an account looks like.
  world->addContact({{"phone", "+989350001122"}, {"name", QStringLiteral("عمو حسن")}});

  // The first client online gets Sara typing and writing, then Kian in the team room.
  auto live = std::make_shared<bool>(false);
  server.onFrame([world, live](QWebSocket*, const QString& text) {
    // Text that is not a JSON object parses to an empty one, whose missing "t" makes the test
    // below return.
    const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
    // The flag is shared by all connections, so a second client or a reconnect does not start the
    // scene again. Frames other than "auth" leave it untouched.
    if (*live || frame.value("t").toString() != QLatin1String("auth"))
      return;
    *live = true;
    // Called when a timer fires and not when it is set, so each message carries the time at which
    // it is really sent.
    const auto now = [] { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); };
    // The three delays all count from the auth frame: typing at 4 s, Sara's message at 6 s, Kian's
    // at 9 s. With the world as context they are cancelled if it is destroyed.
    QTimer::singleShot(4000, world, [world] {
      world->server().sendFrame({{"t", "typing"}, {"room", 2}, {"user", 2}, {"name", "Sara"}});
    });
    QTimer::singleShot(6000, world, [world, now] {
      world->pushMessage(2, {{"author_id", 2},
                             {"author_name", "Sara"},
                             {"body", "Are you around? The café on the corner has a free table."},
                             {"created_at", now()}});
    });
    QTimer::singleShot(9000, world, [world, now] {
      world->pushMessage(3, {{"author_id", 3},
                             {"author_name", "Kian"},
                             {"body", "Release notes are in the shared folder."},
                             {"created_at", now()}});
    });
  });
  return world;
}

// Public names the demo's links can open: Sara ("sara_rad", a person), Kian ("kian_moradi",
// who takes no messages), the shop's bot ("shopbot", with a main app and the app "store") and
// the team room ("teamroom"); pages teach the window their public ids. Direct chats: Sara's is
// room 2, the bot's room 4 (made when first opened), Kian refuses them.
void installDemoNames(TestServer& server, ChatWorld* world,
                      std::function<bool(const TestRequest&)> authorized)
{
  // Looks a name up without regard to case and returns the reply's body. An empty object means
  // that nobody has the name, which the handler below turns into a 404.
  const auto known = [](const QString& name) -> QJsonObject {
    const QString n = name.toLower();
    if (n == QLatin1String("sara_rad"))
      return {{"type", "user"},
              {"id", 2},
              {"user_pid", "Us4ra2"},
              {"username", "sara_rad"},
              {"display_name", "Sara"},
              {"user", QJsonObject{{"id", 2}, {"is_bot", false}, {"messages_closed", false}}}};
    if (n == QLatin1String("kian_moradi"))
      return {{"type", "user"},
              {"id", 3},
              {"user_pid", "Uk1an3"},
              {"username", "kian_moradi"},
              {"display_name", "Kian"},
              {"user", QJsonObject{{"id", 3}, {"is_bot", false}, {"messages_closed", true}}}};
    if (n == QLatin1String("shopbot"))
      return {
          {"type", "user"},
          {"id", kShopBotId},
          {"username", "shopbot"},
          {"display_name", "Shop bot"},
          {"user", QJsonObject{{"id", kShopBotId}, {"is_bot", true}, {"messages_closed", false}}}};
    if (n == QLatin1String("teamroom"))
      return {{"type", "room"}, {"room", QJsonObject{{"id", 3}, {"member", true}}}};
    return {};
  };
  const auto answer = [known, authorized](const TestRequest& r) {
    // Checked before the lookup, so a caller who is not signed in gets a 401 whether or not the
    // name exists.
    if (!authorized(r))
      return unauthorized();
    const QJsonObject found = known(r.params.value("name"));
    return found.isEmpty() ? TestResponse::error(404, QStringLiteral("not_found"),
                                                 QStringLiteral("Nothing has this name"))
                           : TestResponse::json(200, found);
  };
  // One handler serves both addresses, which works because both call their parameter "name".
  server.route("GET", "/api/v1/resolve/<name>", answer);
  server.route("GET", "/api/v1/pages/<name>", answer);
  server.route("POST", "/api/v1/rooms/dm", [world, authorized](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    // The client sends a user's public id once it knows it.
    const QJsonValue named = r.jsonObject().value("user_id");
    // Turns the public ids given out by the lookup above into the numbers used here; any other
    // value is read as a number. A new public id in known() needs its line here too.
    const qint64 user = named.toString() == QLatin1String("Us4ra2")   ? 2
                        : named.toString() == QLatin1String("Uk1an3") ? 3
                                                                      : named.toInteger();
    if (user == 2)
      return TestResponse::json(200, world->roomRecord(2));
    // The chat is added only if it is missing, so opening it again returns the same room with its
    // history.
    if (user == kShopBotId) {
      if (!world->hasRoom(kShopBotRoom))
        world->addRoom({{"id", kShopBotRoom},
                        {"type", "dm"},
                        {"name", "Shop bot"},
                        {"role", "member"},
                        {"peer_id", kShopBotId},
                        {"peer_name", "Shop bot"},
                        {"peer_username", "shopbot"},
                        {"peer_is_bot", true}});
      return TestResponse::json(200, world->roomRecord(kShopBotRoom));
    }
    // Stands before the search below, so the refusal holds even if the world has a direct chat
    // with him.
    if (user == 3)
      return TestResponse::error(403, QStringLiteral("messages_closed"),
                                 QStringLiteral("Kian takes no messages"));
    // Anyone else: the direct chat the workspace has with them.
    for (qint64 room : world->roomIds()) {
      // Both the type and the peer have to match. This also finds the chats that the branch below
      // has made on an earlier call.
      const QJsonObject record = world->roomRecord(room);
      if (record.value("type").toString() == QLatin1String("dm") &&
          record.value("peer_id").toInteger() == user)
        return TestResponse::json(200, record);
    }
    // The other story authors: their direct chat is made when the user first answers a story.
    if (user == 47 || user == 48) {
      const QString name = user == 47 ? QStringLiteral("آرمان نیک‌نام")
                                      : QStringLiteral("Nasrin Tavakoli");
      // The new room gets the id after the highest one in use: with 61 as the highest it becomes
      // 62. Ids are not fixed here, as the number of rooms depends on the installers that ran
      // before.
      qint64 id = 1;
      for (const qint64 room : world->roomIds())
        id = std::max(id, room + 1);
      world->addRoom({{"id", id},
                      {"type", "dm"},
                      {"name", name},
                      {"peer_id", user},
                      {"peer_name", name},
                      {"member_count", 2}});
      return TestResponse::json(200, world->roomRecord(id));
    }
    return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("No such user"));
  });
}

// Invite links: "TEAMinvite1" to the team room (the demo user belongs to it) and "BOOKclub22"
// to the book club (room 5, joined through the link).
void installDemoInvites(TestServer& server, ChatWorld* world,
                        std::function<bool(const TestRequest&)> authorized)
{
  // Keys are compared exactly, upper and lower case included. For the book club "member" is worked
  // out on each call, so it changes to true after joining.
  const auto preview = [world](const QString& key) -> QJsonObject {
    if (key == QLatin1String("TEAMinvite1"))
      return {{"id", 3},
              {"name", "Quorel Team"},
              {"type", "group"},
              {"member_count", 3},
              {"description", "Where the Quorel team talks."},
              {"member", true}};
    if (key == QLatin1String("BOOKclub22"))
      return {{"id", kBookClubRoom},
              {"name", "Book club"},
              {"type", "group"},
              {"member_count", 12},
              {"description", "One book a month."},
              {"member", world->hasRoom(kBookClubRoom)}};
    // Any other key may belong to a link of one of the managed rooms; an empty answer from there
    // ends in the 404 below.
    return RoomAdminWorld::memberInvite(*world, key);
  };
  server.route("GET", "/api/v1/invites/<key>", [preview, authorized](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    const QJsonObject found = preview(r.params.value("key"));
    return found.isEmpty() ? TestResponse::error(404, QStringLiteral("not_found"),
                                                 QStringLiteral("No such invite link"))
                           : TestResponse::json(200, found);
  });
  server.route("POST", "/api/v1/invites/<key>/join", [world, authorized](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    const QJsonObject member = RoomAdminWorld::memberInvite(*world, r.params.value("key"));
    // A link to a managed room is settled here by returning that room's record. Past this point
    // only the book club's key is accepted.
    if (!member.isEmpty())
      return TestResponse::json(200, world->roomRecord(member.value("id").toInteger()));
    if (r.params.value("key") != QLatin1String("BOOKclub22"))
      return TestResponse::error(404, QStringLiteral("not_found"),
                                 QStringLiteral("No such invite link"));
    // Joining a second time adds nothing and simply returns the room again.
    if (!world->hasRoom(kBookClubRoom))
      world->addRoom({{"id", kBookClubRoom},
                      {"type", "group"},
                      {"name", "Book club"},
                      {"role", "member"},
                      {"created_at", seedStart().toString(Qt::ISODate)}});
    return TestResponse::json(200, world->roomRecord(kBookClubRoom));
  });
}

} // namespace

// Takes a share in the sessions that the route handlers also hold, which is how the methods below
// change what those routes accept.
DemoWorkspace::DemoWorkspace(TestServer& server, std::shared_ptr<DemoSessions> sessions)
    : server_(&server)
    , sessions_(std::move(sessions))
{}

std::function<bool(const TestRequest&)> DemoWorkspace::authorizer() const
{
  // The function holds the sessions themselves and not this object, so it goes on working after
  // the DemoWorkspace is gone, and it sees tokens added or removed later.
  return [sessions = sessions_](const TestRequest& r) {
    const QByteArray auth = r.header("Authorization");
    const QByteArray prefix = "Bearer ";
    return auth.startsWith(prefix) && sessions->accessTokens.contains(auth.mid(prefix.size()));
  };
}

void DemoWorkspace::expireAccessTokens()
{
  // The refresh tokens stay, so a client gets a 401 on its next call and can then fetch a new pair
  // without signing in again. Open web sockets are left alone.
  sessions_->accessTokens.clear();
}

// Makes the server take a token pair it has not issued in this run, for example one that a client
// has kept. The access token is given without "Bearer ".
void DemoWorkspace::acceptTokens(const QByteArray& accessToken, const QByteArray& refreshToken)
{
  sessions_->accessTokens.insert(accessToken);
  sessions_->refreshTokens.insert(refreshToken);
}

// Acts like a server that starts again with no memory of its sessions: since the refresh tokens go
// as well, a client has to sign in anew unless acceptTokens() is called. The tokens are dropped
// before the sockets close, so a client that reconnects at once already meets the new state.
void DemoWorkspace::restart()
{
  sessions_->accessTokens.clear();
  sessions_->refreshTokens.clear();
  if (server_)
    server_->closeWebSockets(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("restart"));
}

DemoWorkspace installDemoWorkspace(TestServer& server)
{
  // The handlers below each keep a share of this, so it lives as long as any one of them does.
  auto sessions = std::make_shared<DemoSessions>();
  // The same test as DemoWorkspace::authorizer(), needed here because the object itself is only
  // made at the end. A change to one belongs in the other.
  const auto authorized = [sessions](const TestRequest& r) {
    const QByteArray auth = r.header("Authorization");
    const QByteArray prefix = "Bearer ";
    return auth.startsWith(prefix) && sessions->accessTokens.contains(auth.mid(prefix.size()));
  };

  server.replyJson("GET", "/api/v1/server-info", 200,
                   QJsonObject{{"name", "Quorel Demo"}, {"version", "0.1.0"}});

  server.replyJson(
      "GET", "/api/v1/auth/countries", 200,
      QJsonArray{QJsonObject{{"code", "IR"}, {"dial", "98"}, {"name", "Iran"}},
                 QJsonObject{{"code", "DE"}, {"dial", "49"}, {"name", "Germany"}, {"digits", 11}}});

  server.route("POST", "/api/v1/auth/login", [sessions](const TestRequest& r) {
    const QJsonValue body = r.json();
    // A body that is not an object gets a 400, apart from the 401 for wrong details, so a client
    // can tell a malformed call from a mistyped password.
    if (!body.isObject())
      return badRequest();
    const QJsonObject o = body.toObject();
    // The user name has to match exactly, case included; both mistakes give the same answer.
    if (o.value("username").toString() != QLatin1String("demo") ||
        o.value("password").toString() != demoPassword()) {
      return TestResponse::error(401, QStringLiteral("invalid_credentials"),
                                 QStringLiteral("Wrong username or password"));
    }
    return TestResponse::json(200, issueTokens(*sessions));
  });

  // One-time code: this server sends no SMS; the code is the demo setting and comes back as
  // the test code of the reply.
  const auto codeSent = [](const TestRequest& r) {
    // An unreadable body gives an empty object and so an empty number, which ends in the same 400
    // as a missing one.
    const QJsonObject o = r.jsonObject();
    const QString phone = o.value("phone").toString();
    if (phone.isEmpty())
      return TestResponse::error(400, QStringLiteral("bad_phone"),
                                 QStringLiteral("A mobile number is needed"));
    return TestResponse::json(200, QJsonObject{{"phone", phone},
                                               {"retry_after", 60},
                                               {"length", int(demoCode().size())},
                                               {"via", "sms"},
                                               {"sms_after", 0},
                                               {"dev_code", demoCode()}});
  };
  // The first request and the one that asks for an SMS get the same reply, as the code never
  // changes between them.
  server.route("POST", "/api/v1/auth/otp", codeSent);
  server.route("POST", "/api/v1/auth/otp/sms", codeSent);

  server.route("POST", "/api/v1/auth/otp/verify", [sessions](const TestRequest& r) {
    const QJsonValue body = r.json();
    if (!body.isObject())
      return badRequest();
    if (body.toObject().value("code").toString() != demoCode())
      return TestResponse::error(401, QStringLiteral("invalid_code"),
                                 QStringLiteral("The code is not right"));
    return TestResponse::json(200, issueTokens(*sessions));
  });

  server.route("POST", "/api/v1/auth/refresh", [sessions](const TestRequest& r) {
    const QByteArray refresh = r.jsonObject().value("refresh_token").toString().toLatin1();
    // remove() reports whether the token was there, so checking it and using it up are one step:
    // sending the same token twice gives a new pair the first time and a 401 the second.
    if (refresh.isEmpty() || !sessions->refreshTokens.remove(refresh))
      return TestResponse::error(401, QStringLiteral("invalid_refresh_token"),
                                 QStringLiteral("Unknown refresh token"));
    return TestResponse::json(200, issueTokens(*sessions));
  });

  server.route("POST", "/api/v1/auth/logout", [sessions](const TestRequest& r) {
    const QByteArray auth = r.header("Authorization");
    // Only the access token of this request is dropped; other sign-ins go on. The reply is 204
    // even without a token, so signing out always succeeds for the client.
    if (auth.startsWith("Bearer "))
      sessions->accessTokens.remove(auth.mid(7));
    return TestResponse::empty(204);
  });

  server.route("PUT", "/api/v1/me/push-token", [authorized](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    return TestResponse::empty(204);
  });

  server.route("GET", "/api/v1/me", [authorized](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    return TestResponse::json(200, demoUser());
  });

  // The chat world gets a check for the bare token, unlike the other installers, which get one for
  // the whole request.
  ChatWorld* world = installDemoChat(server, [sessions](const QByteArray& token) {
    return sessions->accessTokens.contains(token);
  });
  // Needs the chat world to be filled, since its answers refer to rooms and users made there.
  installDemoNames(server, world, authorized);
  installDemoInfo(*world, kDemoUserId, authorized);
  installDemoInvites(server, world, authorized);
  // Promotions: no banner or popup, one sponsored channel (Nika's, which the user follows) in
  // the chats list; their events are taken and dropped.
  const QJsonObject sponsor{{"id", 1},
                            {"kind", "sponsor"},
                            {"title", "Notes from the conference, every week"},
                            {"room", QJsonObject{{"id", 26},
                                                 {"name", "Nika's notes"},
                                                 {"member", true},
                                                 {"member_count", 1234}}}};
  // The sponsor record is copied into the handler. Its room is number 26, one that
  // installDemoChatPage() has added.
  server.route("GET", "/api/v1/promos", [authorized, sponsor](const TestRequest& r) {
    if (!authorized(r))
      return unauthorized();
    return TestResponse::json(
        200,
        QJsonObject{{"banners", QJsonArray{}}, {"popups", QJsonArray{}}, {"sponsor", sponsor}});
  });
  server.route("POST", "/api/v1/promos/<id>/event", [authorized](const TestRequest& r) {
    return authorized(r) ? TestResponse::json(200, QJsonObject{}) : unauthorized();
  });
  // Files sent with messages (shared in from outside, for one), and the account's quotas:
  // posted, the files come back as the attachments the server keeps; the space used is near
  // its limit (95 %), so the storage page shows its ring in the danger colour.
  auto* uploads = new UploadWorld(server, &server);
  // 5100273664 of 5368709120 bytes is 95 %. The LL suffix keeps the byte counts in 64 bits, as
  // they do not fit into 32.
  uploads->usage = {{"storage_used", 5100273664LL}, {"storage_limit", 5368709120LL},
                    {"upload_limit", 2147483648LL}, {"group_members_limit", 200000},
                    {"rooms_limit", 500},           {"rooms_created", 12}};
  // Messages refer to files by id only; through this the world finds the record of a file that was
  // posted earlier. The uploads are captured as a plain pointer and so have to live as long as the
  // world can call this.
  world->attachmentRecord = [uploads](qint64 id) { return uploads->attachmentRecord(id); };
  // A story published in the demo shows its picture: the file posted for it.
  SocialWorld* social = installDemoSocial(server, kDemoUserId, authorized);
  social->attachmentRecord = [uploads](qint64 id) { return uploads->attachmentRecord(id); };
  ExploreWorld* feed = installDemoFeed(*world, authorized);
  // The feed answers the previews of its own rooms; the rooms the user manages keep theirs.
  feed->otherPreview = [roomEdit = QPointer<RoomAdminWorld>(world->findChild<RoomAdminWorld*>(
                            QString(), Qt::FindDirectChildrenOnly))](qint64 id) {
    // The RoomAdminWorld is looked up once, when this function is set, so it must already be a
    // direct child of the chat world by then. If there is none, or it has been destroyed since,
    // the preview is an empty object.
    return roomEdit ? roomEdit->preview(id) : QJsonObject();
  };
  installDemoExplore(*feed, server);
  installDemoProfiles(*feed, server, authorized);
  installDemoCalls(server);
  AccountWorld* account = installDemoAccount(server, demoUser(), authorized);
  // The server's information follows the admin panel's classic explore switch.
  server.route("GET", "/api/v1/server/info",
               [account = QPointer<AccountWorld>(account)](const TestRequest&) {
                 // Read on each request, so turning the switch in the admin panel shows in the
                 // next reply. If the account world is gone, the switch counts as off.
                 const bool classic =
                     account && account->adminSettings.value("explore_classic").toBool();
                 return TestResponse::json(
                     200, QJsonObject{{"name", "Quorel Demo"},
                                      {"version", "0.1.0"},
                                      {"logo_url", ""},
                                      {"min_app_version", ""},
                                      {"features", QJsonObject{{"explore_classic", classic}}}});
               });
  // Comes after the uploads have been made, because the pictures that operators add to a pack go
  // through them.
  installDemoStickers(server, uploads);
  installDemoBridges(*world, authorized);
  // Hands over the same sessions that the routes use; a fresh set here would leave
  // expireAccessTokens() and restart() without any effect on them.
  return DemoWorkspace(server, sessions);
}

} // namespace quorel::test
