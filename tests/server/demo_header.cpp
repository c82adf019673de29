// Rooms whose header bars show what the bar can say: a person who types and then goes offline,
// a room bridged from another network, a channel the demo user only reads, and a secret chat
// waiting for its peer.

#include "demo_workspace.h"

#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonDocument>
#include <QtCore/QTimer>

#include <memory>

namespace quorel::test {

namespace {

// User ids of the two people added here; they also serve as peer ids in rooms 46 and 49, and
// Mina's goes into the typing and presence frames.
constexpr qint64 kMina = 30;
constexpr qint64 kOmid = 31;

QDateTime headerSeedStart()
{
  return QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
}

// Builds Mina's whole record anew on each call. It goes to addUser twice, once at seeding and once
// when she goes offline, and only last_seen_at differs between the two.
QJsonObject mina(const QDateTime& lastSeen)
{
  return {{"id", kMina},
          {"username", "mina"},
          {"display_name", "Mina"},
          {"phone", "+989121234567"},
          {"status_text", "Reading on the balcony"},
          {"last_seen_at", lastSeen.toString(Qt::ISODateWithMs)}};
}

} // namespace

// With live false only the rooms and their messages are set up and Mina stays online. myId is
// needed for the secret chat, which names the demo user as its initiator.
void installHeaderRooms(ChatWorld& world, qint64 myId, bool live)
{
  // Minutes after 09:00 UTC: 60 gives 2024-05-01T10:00:00Z.
  const auto at = [](int minutes) {
    return headerSeedStart().addSecs(minutes * 60).toString(Qt::ISODate);
  };
  world.addUser(mina(headerSeedStart()));
  world.addUser({{"id", kOmid}, {"username", "omid"}, {"display_name", "Omid"}});
  world.setOnline(kMina, true);
  const QList<QJsonObject> rooms{
      {{"id", 46},
       {"type", "dm"},
       {"name", "Mina"},
       {"role", "member"},
       {"peer_id", kMina},
       {"peer_name", "Mina"},
       {"peer_username", "mina"},
       {"peer_verified", "blue"},
       {"member_count", 2}},
      {{"id", 47},
       {"type", "bridged"},
       {"name", "Family"},
       {"role", "member"},
       {"bridge_network", "telegram"},
       {"member_count", 6}},
      {{"id", 48},
       {"type", "channel"},
       {"name", "Product updates"},
       {"role", "member"},
       {"read_only", true},
       {"verified", "blue"},
       {"business_badge", "official"},
       {"member_count", 1532}},
      {{"id", 49},
       {"type", "secret"},
       {"name", "Omid"},
       {"role", "member"},
       {"peer_id", kOmid},
       {"peer_name", "Omid"},
       {"peer_username", "omid"},
       {"member_count", 2},
       {"secret", QJsonObject{{"state", "pending"}, {"initiator", myId}, {"peer", kOmid}}}},
  };
  // Each room is taken by copy, since the list is const and the shared created_at is added here.
  for (QJsonObject room : rooms) {
    room.insert("created_at", headerSeedStart().toString(Qt::ISODate));
    world.addRoom(room);
  }
  const auto say = [&](qint64 room, qint64 author, const char* name, const char* body,
                       int minutes) {
    addSeedMessage(world, room, author, QString::fromUtf8(name), QString::fromUtf8(body),
                   at(minutes));
  };
  say(46, kMina, "Mina", "Did you finish the book?", 60);
  say(47, 2, "Sara", "Photos from the weekend are up.", 61);
  say(48, 3, "Kian", "Version 2.4 is out: faster sync and a new header.", 62);

  if (!live)
    return;
  // The first client online sees Mina type for a while, then go offline.
  auto started = std::make_shared<bool>(false);
  // The handler and the timers run after this function has returned, so they hold the world's
  // address by value, not the local parameter.
  ChatWorld* w = &world;
  world.server().onFrame([w, started](QWebSocket*, const QString& text) {
    const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
    // Text that isn't a JSON object parses to an empty one and fails the "auth" test. The shared
    // flag makes the scene play once, however many clients sign in later.
    if (*started || frame.value("t").toString() != QLatin1String("auth"))
      return;
    *started = true;
    // Typing frames go out 3, 6 and 9 seconds after the first sign-in. With the world as context
    // object, a timer still pending when the world is destroyed never fires.
    for (int second = 3; second <= 9; second += 3)
      QTimer::singleShot(second * 1000, w, [w] {
        w->server().sendFrame({{"t", "typing"}, {"room", 46}, {"user", kMina}});
      });
    // This comes seven seconds after the last typing frame. The record with the new last seen time
    // and the offline state are set before the presence frame is sent, so a client that answers
    // the frame with a request doesn't get there first.
    QTimer::singleShot(16000, w, [w] {
      w->addUser(mina(QDateTime::currentDateTimeUtc()));
      w->setOnline(kMina, false);
      w->server().sendFrame({{"t", "presence"}, {"user", kMina}, {"online", false}});
    });
  });
}

} // namespace quorel::test
