/*
 * Seeds people, a bot and rooms whose profile and info pages have something to show. Each person
 * or bot is registered with the chat world and again with an InfoWorld, which also takes stories,
 * common groups and the bot's attach entry. The rooms follow, then the messages, which refer to
 * rooms and authors by bare number. Those numbers tie the whole seed together, so a changed id has
 * to be changed everywhere it is used.
 */
#include "demo_workspace.h"

#include "support/worlds/chat_world.h"
#include "support/worlds/info_world.h"
#include "test_server.h"

#include <QtCore/QJsonArray>

namespace quorel::test {

// myId becomes an owner in the member list of room 70 and the author of the message in channel 71,
// so it has to be the id the demo user signs in with.
void installDemoInfo(ChatWorld& world, qint64 myId,
                     std::function<bool(const TestRequest&)> authorized)
{
  // authorized is moved into the InfoWorld's options and must not be used after this statement.
  // The pointer is not deleted in this function; the lambda below and the calls after it keep
  // using it.
  auto* info =
      new InfoWorld(world, {.authorized = std::move(authorized), .directChats = false}, &world);
  // Hands one and the same record to both worlds, so that the user and the profile can't disagree.
  // The strings go through fromUtf8 because some of them are Persian.
  const auto person = [&](qint64 id, const char* name, const char* username, const char* bio,
                          const char* phone) {
    const QJsonObject record{{"id", id},
                             {"display_name", QString::fromUtf8(name)},
                             {"username", QString::fromUtf8(username)},
                             {"bio", QString::fromUtf8(bio)},
                             {"phone", QString::fromUtf8(phone)},
                             {"is_bot", false}};
    world.addUser(record);
    info->setProfile(id, record);
  };
  // These are user ids. demo_header.cpp gives the same numbers, 46 to 49, to rooms, which is a
  // separate numbering.
  person(46, "Leila Samadi", "leila", "Architect. Weekend painter.", "+98 912 000 0046");
  // A long bio of three paragraphs: the profile page folds it to two lines.
  static const char kArmanBio[] = "عکاس طبیعت و سفر. ده سال است "
                                  "که با کوله‌پشتی و دوربین "
                                  "در جاده‌های ایران راه می‌روم "
                                  "و از روستاها، کوه‌ها و "
                                  "آدم‌هایی که در راه می‌بینم "
                                  "عکس می‌گیرم.\n"
                                  "هر هفته یک سفرنامه‌ی کوتاه "
                                  "و چند عکس تازه اینجا می‌گذارم.\n"
                                  "برای کارگاه‌های عکاسی و "
                                  "سفرهای گروهی پیام بدهید.";
  // The bio's adjacent literals join into one string; its two \n are what divide it into three
  // paragraphs.
  person(47, "آرمان نیک‌نام", "arman", kArmanBio, "+98 935 000 0047");
  person(48, "Nasrin Tavakoli", "nasrin", "Runs the neighbourhood garden.", "+98 901 000 0048");
  // The bot doesn't go through person(), which sets is_bot to false and has no place for bot_info.
  const QJsonObject bot{{"id", 49},
                        {"display_name", "Trip planner"},
                        {"username", "tripbot"},
                        {"is_bot", true},
                        {"bio", "Plans trips and books rooms."},
                        {"bot_info", QJsonObject{{"main_app", "https://trips.example/app"},
                                                 {"can_join_channels", false}}}};
  world.addUser(bot);
  info->setProfile(49, bot);
  // The address is the same as main_app in the bot's record above; change the two together. The
  // entry starts as not yet added.
  info->setAttachEntry(49, {{"bot_id", 49},
                            {"name", "Trip planner"},
                            {"url", "https://trips.example/app"},
                            {"chats", QJsonArray{"users", "groups"}},
                            {"added", false}});
  info->setStories(46, demoStoriesOf(46));
  info->setStories(47, demoStoriesOf(47));
  // These name rooms that are added only further down. Leila shares 70 and 72 with the demo user,
  // Arman also the channel 71.
  info->setCommonGroups(46, {70, 72});
  info->setCommonGroups(47, {70, 71, 72});

  // The demo user's role differs from room to room: owner here, admin in the channel 71, plain
  // member in 72. This is also the one room here with an invite key.
  world.addRoom({{"id", 70},
                 {"type", "group"},
                 {"name", "Design studio"},
                 {"role", "owner"},
                 {"member_count", 4},
                 {"invite_key", "STUDIOjoin7"},
                 {"description", "Sketches, reviews and Friday demos."}});
  // The channel is read-only, yet the demo user is its admin and writes its seeded message below.
  // Room 48 in demo_header.cpp is the contrasting case, with the role of a member.
  world.addRoom({{"id", 71},
                 {"type", "channel"},
                 {"name", "Product updates"},
                 {"role", "admin"},
                 {"read_only", true},
                 {"member_count", 1280}});
  world.addRoom({{"id", 72},
                 {"type", "group"},
                 {"name", "Neighbourhood garden"},
                 {"role", "member"},
                 {"member_count", 23},
                 {"description", "Watering rota and seed swaps."}});
  // The peer fields repeat the bot's record by hand, so a new name or username has to be entered
  // in both places.
  world.addRoom({{"id", 73},
                 {"type", "dm"},
                 {"name", "Trip planner"},
                 {"peer_id", 49},
                 {"peer_name", "Trip planner"},
                 {"peer_username", "tripbot"},
                 {"peer_is_bot", true}});
  world.addRoom({{"id", 74},
                 {"type", "dm"},
                 {"name", "Leila Samadi"},
                 {"peer_id", 46},
                 {"peer_name", "Leila Samadi"},
                 {"peer_username", "leila"}});
  // Arman is listed under a Latin name here, while his profile carries the Persian one.
  world.setMembers(70, QJsonArray{QJsonObject{{"user_id", myId}, {"role", "owner"}},
                                  QJsonObject{{"user_id", 46}, {"display_name", "Leila Samadi"}},
                                  QJsonObject{{"user_id", 47}, {"display_name", "Arman"}}});
  // The messages in 70 and 71 carry a web address in their text. Times are written out in full as
  // UTC, since this function has no start time to count from.
  addSeedMessage(world, 70, 46, QStringLiteral("Leila Samadi"),
                 QStringLiteral("New sketches: https://studio.example/board"),
                 QStringLiteral("2024-05-01T10:00:00Z"));
  addSeedMessage(world, 71, myId, QStringLiteral("Demo"),
                 QStringLiteral("Version 2 is out: https://updates.example/v2"),
                 QStringLiteral("2024-05-01T10:30:00Z"));
  addSeedMessage(world, 72, 48, QStringLiteral("Nasrin Tavakoli"),
                 QStringLiteral("Tomatoes need water tonight."),
                 QStringLiteral("2024-05-01T11:00:00Z"));
  addSeedMessage(world, 73, 49, QStringLiteral("Trip planner"),
                 QStringLiteral("Where would you like to go?"),
                 QStringLiteral("2024-05-01T12:00:00Z"));
  addSeedMessage(world, 74, 46, QStringLiteral("Leila Samadi"),
                 QStringLiteral("See you at the studio."), QStringLiteral("2024-05-01T13:00:00Z"));
  // A name the server knows and one it does not: tapping them opens Sara's page and says
  // "Not found".
  addSeedMessage(world, 74, 46, QStringLiteral("Leila Samadi"),
                 QStringLiteral("New sketches are in my story. Ask @sara_rad about the venue; "
                                "@arman_photos has the pictures."),
                 QStringLiteral("2024-05-01T13:05:00Z"));
}

} // namespace quorel::test
