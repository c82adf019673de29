// The demo's global search: stored rooms and the server's directory in both languages, so that
// typing "quorel", "club", "کتاب" or "bot" finds chats, public channels and groups, bots, people
// and messages.

#include "demo_workspace.h"
#include "support/worlds/chat_world.h"
#include "support/worlds/directory_world.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>

namespace quorel::test {

// Seeds the two sources that search draws on: the ChatWorld, with users, rooms and messages, and a
// DirectoryWorld laid over it, with rooms, people and bots. Users come first, then the rooms, then
// a message in each room, because later records name earlier ones by id. Rooms 84 and 85 are in
// both sources and marked as joined in the directory, while 89 and 90 are in the directory alone.
// The shared records are written out twice, so a changed name, username or member count has to be
// changed in both places.
void installDemoSearch(ChatWorld& world)
{
  // Turns minutes after 08:00 UTC on a fixed day into an ISO time, so that the order of the
  // messages does not depend on when the server starts: at(0) is 08:00 and at(20) is 08:20, the
  // newest.
  const auto at = [](int minutes) {
    return QDateTime(QDate(2024, 5, 2), QTime(8, 0), Qt::UTC)
        .addSecs(minutes * 60)
        .toString(Qt::ISODate);
  };
  world.addUser(
      {{"id", 52}, {"username", "quiz_bot"}, {"display_name", "Quiz bot"}, {"is_bot", true}});
  world.addUser({{"id", 53}, {"username", "nasrin_t"}, {"display_name", "Nasrin Tehrani"}});
  world.addUser({{"id", 54}, {"username", "kaveh"}, {"display_name", "کاوه"}});
  world.addUser({{"id", 55},
                 {"username", "weather_fa_bot"},
                 {"display_name", "ربات هواشناسی"},
                 {"is_bot", true}});

  // Stored: the user is in these.
  world.addRoom({{"id", 84},
                 {"type", "channel"},
                 {"name", "Quorel news"},
                 {"username", "quorel_news"},
                 {"privacy", "public"},
                 {"verified", "blue"},
                 {"read_only", true},
                 {"member_count", 48211}});
  world.addRoom({{"id", 85},
                 {"type", "group"},
                 {"name", "کتاب‌خوانی تهران"},
                 {"username", "tehran_books"},
                 {"privacy", "public"},
                 {"member_count", 312}});
  // The peer fields repeat user 52 from above and have to agree with that record.
  world.addRoom({{"id", 86},
                 {"type", "dm"},
                 {"name", "Quiz bot"},
                 {"peer_id", 52},
                 {"peer_name", "Quiz bot"},
                 {"peer_username", "quiz_bot"},
                 {"peer_is_bot", true}});
  // The name is Persian and only the username contains "quorel", so the Latin word appears in this
  // room's record through its handle.
  world.addRoom({{"id", 87},
                 {"type", "channel"},
                 {"name", "خبرهای کوئورل"},
                 {"username", "quorel_fa"},
                 {"privacy", "public"},
                 {"read_only", true},
                 {"member_count", 9120}});
  // Public but without a username, unlike the other public rooms stored here.
  world.addRoom({{"id", 88},
                 {"type", "group"},
                 {"name", "Hiking club"},
                 {"privacy", "public"},
                 {"member_count", 27}});
  addSeedMessage(world, 84, 53, "Nasrin Tehrani",
                 "Quorel 2.0 is out: search finds public rooms now.", at(0));
  addSeedMessage(world, 85, 54, "کاوه", "کتاب این ماه: «بوف کور». جلسه پنجشنبه ساعت ۶.", at(5));
  addSeedMessage(world, 86, 52, "Quiz bot", "Ready for today's quiz? Send /quiz to start.", at(9));
  const QString news = QStringLiteral(
      "جستجوی کوئورل حالا کانال‌ها را هم پیدا می‌کند.");
  addSeedMessage(world, 87, 54, QStringLiteral("کاوه"), news, at(12));
  addSeedMessage(world, 88, 53, "Nasrin Tehrani", "Club hike on Friday: Darband, 7 am.", at(20));

  // The directory: the stored rooms, two rooms to join (89, 90), people and bots.
  auto* directory = new DirectoryWorld(world, &world);
  // The member flag marks a room the user is already in; the entries for 89 and 90 leave it out.
  directory->addRoom({{"id", 84},
                      {"type", "channel"},
                      {"name", "Quorel news"},
                      {"username", "quorel_news"},
                      {"verified", "blue"},
                      {"member", true},
                      {"member_count", 48211}});
  // Rooms 89 and 90 are not added to the ChatWorld here. Their ids, names, usernames and counts
  // match the public rooms in demo_preview.cpp, which serve the preview and joining, so the two
  // files have to change together.
  directory->addRoom({{"id", 89},
                      {"type", "channel"},
                      {"name", "Quorel tips"},
                      {"username", "quorel_tips"},
                      {"description", "A tip a day about Quorel."},
                      {"member_count", 1234}});
  directory->addRoom({{"id", 90},
                      {"type", "group"},
                      {"name", "گروه عکاسی کوئورل"},
                      {"username", "quorel_photo"},
                      {"member_count", 86}});
  directory->addRoom({{"id", 85},
                      {"type", "group"},
                      {"name", "کتاب‌خوانی تهران"},
                      {"username", "tehran_books"},
                      {"member", true},
                      {"member_count", 312}});
  directory->addUser({{"id", 53}, {"display_name", "Nasrin Tehrani"}, {"username", "nasrin_t"}});
  directory->addUser({{"id", 54}, {"display_name", "کاوه"}, {"username", "kaveh"}});
  // Marked as started because the user has a chat with this bot, room 86; the weather bot below
  // has no chat and no such flag.
  directory->addBot(
      {{"id", 52}, {"display_name", "Quiz bot"}, {"username", "quiz_bot"}, {"started", true}});
  directory->addBot(
      {{"id", 55}, {"display_name", "ربات هواشناسی"}, {"username", "weather_fa_bot"}});
}

} // namespace quorel::test
