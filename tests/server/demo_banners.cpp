// The demo's rooms for the chat page's banners: a group with a call in progress that the demo
// user is not in (42), a direct chat with Nika, who has a channel with posts and followers (43;
// her channel is room 26), a group with two pinned messages, the newer one a file (44, the demo
// user an admin there, so pins can be taken off), and a channel the demo user only reads (45,
// with its mute button).

#include "demo_workspace.h"
#include "support/worlds/chat_world.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace quorel::test {

void installDemoBanners(ChatWorld& world)
{
  const QDateTime start(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
  const auto at = [&](int minutes) { return start.addSecs(minutes * 60).toString(Qt::ISODate); };
  const QJsonObject call{
      {"members", QJsonArray{2, QJsonObject{{"user_id", 3}}, QJsonObject{{"id", 22}}}}};
  const QList<QJsonObject> rooms{
      {{"id", 42}, {"type", "group"}, {"name", "Weekly sync"}, {"role", "member"}, {"call", call}},
      {{"id", 43},
       {"type", "dm"},
       {"name", "Nika"},
       {"role", "member"},
       {"peer_id", 22},
       {"peer_name", "Nika"},
       {"peer_username", "nika"}},
      {{"id", 44}, {"type", "group"}, {"name", "Book club notes"}, {"role", "admin"}},
      {{"id", 45},
       {"type", "channel"},
       {"name", "City news"},
       {"role", "member"},
       {"read_only", true},
       {"notify_level", "all"}},
  };
  for (QJsonObject room : rooms) {
    room.insert("created_at", start.toString(Qt::ISODate));
    world.addRoom(room);
  }
  world.setUserChannel(22, {{"room_id", 26},
                            {"followers", 1840},
                            {"posts", 12},
                            {"following_count", 37},
                            {"following", false}});

  const auto say = [&](qint64 room, qint64 author, const char* name, const QString& body,
                       int minutes, QJsonObject extra = {}) {
    addSeedMessage(world, room, author, QString::fromUtf8(name), body, at(minutes), extra);
  };
  say(42, 2, "Sara", QStringLiteral("The sync starts now, join when you can."), 60);
  say(42, 3, "Kian", QStringLiteral("I'm in."), 61);
  say(43, 22, "Nika", QStringLiteral("I started writing my notes in a channel."), 62);
  say(44, 2, "Sara", QStringLiteral("Next meeting: Thursday at seven."), 63,
      {{"pinned_at", at(64)}});
  say(44, 3, "Kian", QString(), 65,
      {{"attachments", QJsonArray{QJsonObject{{"id", 910},
                                              {"name", "Reading list.pdf"},
                                              {"mime", "application/pdf"},
                                              {"size", 20480}}}},
       {"pinned_at", at(66)}});
  say(44, 2, "Sara", QStringLiteral("Both are pinned above."), 67);
  say(45, 3, "Kian", QStringLiteral("The bridge on Park Street reopens on Monday."), 68);
  say(45, 3, "Kian", QStringLiteral("Free concerts in the park all summer."), 69);
}

} // namespace quorel::test
