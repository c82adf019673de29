// The demo's outside messengers: the networks the account may connect through the server's
// bridges (a BridgeWorld: telegram with an account already connected and a bot, whatsapp,
// instagram, bale with a bot only) and two rooms bridged from them.

#include "demo_workspace.h"
#include "support/worlds/bridge_world.h"
#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QtCore/QDateTime>

namespace quorel::test {

BridgeWorld* installDemoBridges(ChatWorld& world,
                                std::function<bool(const TestRequest&)> authorized)
{
  auto* bridges = new BridgeWorld(world.server(), &world.server());
  bridges->authorized = std::move(authorized);
  // A QR code waits as a phone would take to scan it.
  bridges->waitMs = 8000;
  world.addRoom({{"id", 130},
                 {"type", "bridged"},
                 {"name", QStringLiteral("مامان")},
                 {"role", "member"},
                 {"bridge_network", "whatsapp"},
                 {"member_count", 2}});
  world.addRoom({{"id", 131},
                 {"type", "bridged"},
                 {"name", "Sara Shop (Instagram)"},
                 {"role", "member"},
                 {"bridge_network", "instagram"},
                 {"member_count", 2}});
  // The people on the other side, as their bridges name them.
  world.addUser({{"id", 9130}, {"display_name", QStringLiteral("مامان")}});
  world.addUser({{"id", 9131}, {"display_name", "Nika"}, {"username", "nika.k"}});
  const QString today = QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODate);
  addSeedMessage(world, 130, 9130, QStringLiteral("مامان"), QStringLiteral("شام میای؟"), today);
  addSeedMessage(world, 131, 9131, QStringLiteral("Nika"),
                 QStringLiteral("Is the blue scarf still in stock?"), today);
  return bridges;
}

} // namespace quorel::test
