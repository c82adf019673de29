/*
 * Seeds a ChatWorld with two conversations that reach other servers: a group and a direct chat
 * with an outside person. The person and both rooms go in first, then one message per room, then
 * the read marks taken from those messages. Federation details are attached last, by room id, so
 * the ids above tie all the steps together.
 */
#include "demo_workspace.h"

#include "support/worlds/chat_world.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace quorel::test {

namespace {

constexpr qint64 kSharedGroup = 40;
constexpr qint64 kOutsideChat = 41;
// Equal to kSharedGroup without a clash: this one is used as a user id, the other as a room id.
constexpr qint64 kOutsidePerson = 40;

} // namespace

void installDemoFederation(ChatWorld& world)
{
  const QDateTime start(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
  // Turns minutes after the fixed start into a UTC timestamp, the same on every run: at(70) adds
  // 4200 seconds to 09:00 and gives 2024-05-01T10:10:00Z.
  const auto at = [&start](int minutes) {
    return start.addSecs(minutes * 60).toString(Qt::ISODate);
  };
  world.addUser({{"id", kOutsidePerson}, {"username", "arash"}, {"display_name", "Arash"}});
  world.addRoom({{"id", kSharedGroup},
                 {"type", "group"},
                 {"name", "Joint project"},
                 {"role", "member"},
                 {"created_at", start.toString(Qt::ISODate)}});
  // The peer fields repeat the user added above, so a change to the id, name or username has to be
  // made in both places.
  world.addRoom({{"id", kOutsideChat},
                 {"type", "dm"},
                 {"name", "Arash"},
                 {"role", "member"},
                 {"peer_id", kOutsidePerson},
                 {"peer_name", "Arash"},
                 {"peer_username", "arash"},
                 {"created_at", start.toString(Qt::ISODate)}});
  world.addMessage(kSharedGroup, {{"author_id", 3},
                                  {"author_name", "Kian"},
                                  {"body", "The bank's team joins us here from now on."},
                                  {"client_msg_id", "seed-40-1"},
                                  {"created_at", at(70)}});
  world.addMessage(kOutsideChat, {{"author_id", kOutsidePerson},
                                  {"author_name", "Arash"},
                                  {"body", "Hello, I am Arash from Parsian Bank."},
                                  {"client_msg_id", "seed-41-1"},
                                  {"created_at", at(72)}});
  // Runs after the messages are added because lastSeq is read here; a message added later would
  // lie past the read mark.
  for (const qint64 room : {kSharedGroup, kOutsideChat})
    world.patchRoom(room, {{"last_read_seq", world.lastSeq(room)}});

  // A group shared with two organisations' servers, one of them down.
  world.setFederation(
      kSharedGroup,
      {{"shared", true},
       {"servers", QJsonArray{QJsonObject{{"name", "Parsian Bank"}, {"online", true}},
                              QJsonObject{{"name", "Tehran Office"}, {"online", false}}}}});
  // A person of another organisation who wrote first and waits to be accepted or blocked.
  world.setFederation(
      kOutsideChat,
      {{"shared", true},
       {"servers", QJsonArray{QJsonObject{{"name", "Parsian Bank"}, {"online", true}}}},
       {"host", "chat.parsian.example"},
       {"request", true}});
}

} // namespace quorel::test
