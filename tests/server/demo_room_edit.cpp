// The rooms the demo user manages (75 to 77): a group the user owns, with an invite link, a
// channel the user administers, and a public community the user owns; their editing, pictures,
// invite links and topics are served by RoomAdminWorld.

#include "demo_workspace.h"
#include "support/worlds/chat_world.h"
#include "support/worlds/room_admin_world.h"
#include "test_server.h"

#include <QtCore/QDateTime>

namespace quorel::test {

namespace {

// Seeds three rooms that differ in type, role, privacy and invite state, gives each a first
// message, and then hands the same ChatWorld to a RoomAdminWorld that edits them. The rooms come
// before the messages and the category, which refer to them by id. Handles and the category are
// set on the admin world and not in the room records, and the caller gets that world back to
// adjust it further.
constexpr qint64 kOwnedGroup = 75;
constexpr qint64 kAdminChannel = 76;
constexpr qint64 kPublicCommunity = 77;

} // namespace

RoomAdminWorld* installDemoRoomEdit(ChatWorld& world,
                                    std::function<bool(const TestRequest&)> authorized)
{
  // A fixed UTC start keeps the data the same on every run; the messages follow it by 600, 1200
  // and 1800 seconds, at 08:10, 08:20 and 08:30.
  const QDateTime start(QDate(2024, 5, 3), QTime(8, 0), Qt::UTC);
  const QString created = start.toString(Qt::ISODate);
  world.addRoom({{"id", kOwnedGroup},
                 {"type", "group"},
                 {"name", "Orchard crew"},
                 {"description", "Picking days, tools and who brings the ladders."},
                 {"role", "owner"},
                 {"privacy", "private"},
                 {"member_count", 8},
                 {"invite_key", "ORCHARDcrew75"},
                 {"invite_active", true},
                 {"created_at", created}});
  // Has an invite key whose link is switched off, unlike the group above, and the role is admin
  // where the other two rooms have owner.
  world.addRoom({{"id", kAdminChannel},
                 {"type", "channel"},
                 {"name", "Design notes"},
                 {"description", "Short notes on the app's design, one a week."},
                 {"role", "admin"},
                 {"read_only", true},
                 {"comments_enabled", true},
                 {"member_count", 240},
                 {"invite_key", "DESIGNnotes76"},
                 {"invite_active", false},
                 {"created_at", created}});
  // Reached by its username, so it has no invite key; it is also the one room here with rules.
  world.addRoom({{"id", kPublicCommunity},
                 {"type", "community"},
                 {"name", "دوندگان تهران"},
                 {"description", "دویدن صبح جمعه در پارک‌های تهران."},
                 {"rules", "Be kind. Routes and times only; no ads."},
                 {"username", "tehran_runners"},
                 {"privacy", "public"},
                 {"role", "owner"},
                 {"member_count", 1520},
                 {"created_at", created}});
  addSeedMessage(world, kOwnedGroup, 2, QStringLiteral("Sara"),
                 QStringLiteral("Saturday at eight? I'll bring the baskets."),
                 start.addSecs(600).toString(Qt::ISODate));
  // Written by the demo user, as the channel is read-only and he is its administrator.
  addSeedMessage(world, kAdminChannel, world.myId(), QStringLiteral("Demo"),
                 QStringLiteral("Note 12: buttons say what they do."),
                 start.addSecs(1200).toString(Qt::ISODate));
  addSeedMessage(world, kPublicCommunity, 3, QStringLiteral("Kian"),
                 QStringLiteral("جمعه ساعت ۷ پارک ملت، ۵ کیلومتر."),
                 start.addSecs(1800).toString(Qt::ISODate));

  // The invite routes are the workspace's own (they also find these rooms by their keys).
  auto* admin = new RoomAdminWorld(world, std::move(authorized), false, &world);
  // Both assignments replace the whole list. The community's own handle, tehran_runners, is in
  // neither of them.
  admin->reservedHandles = {QStringLiteral("admin"), QStringLiteral("quorel"),
                            QStringLiteral("support")};
  admin->takenHandles = {QStringLiteral("teamroom"), QStringLiteral("sara_rad"),
                         QStringLiteral("design_notes")};
  // The room record above has no category, so this call is where the community gets one.
  admin->setCategory(kPublicCommunity, QStringLiteral("sports"));
  return admin;
}

} // namespace quorel::test
