// Secret chats of the demo user for the chat page: one that Omid offers and that opening the
// chat accepts, and one the user started on another device, where this installation shows
// the other-device line in place of the composer.

#include "demo_workspace.h"

#include "support/worlds/chat_world.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>

namespace quorel::test {

namespace {

constexpr qint64 kOmid = 31;
constexpr qint64 kKian = 3;

// Public keys of the other sides (X25519, Base64), as their devices sent them.
constexpr char kOmidKey[] = "hSDwCYkwp1R0i33ctD73Wg2/Og0mOBr066SpjqqbTmo=";
constexpr char kKianKey[] = "3p7bfXt9wbTTW2HC7OQ1Nz+DQ8hbeGdNrfx+FG+IGK8=";
// The user's own key of the chat on the other device.
constexpr char kTabletKey[] = "R+Zl3wv7kPQ1r9oX6HcTQmYvD5a2bNn8uXy0Lw4dFjI=";

} // namespace

void installDemoSecretChats(ChatWorld& world, qint64 myId)
{
  const QString created = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC).toString(Qt::ISODate);
  world.addUser({{"id", kOmid}, {"username", "omid"}, {"display_name", "Omid"}});
  world.addRoom({{"id", 59},
                 {"type", "secret"},
                 {"name", "Omid"},
                 {"role", "member"},
                 {"peer_id", kOmid},
                 {"peer_name", "Omid"},
                 {"peer_username", "omid"},
                 {"member_count", 2},
                 {"created_at", created},
                 {"secret", QJsonObject{{"state", "pending"},
                                        {"initiator", kOmid},
                                        {"initiator_device", "omid-phone"},
                                        {"initiator_key", kOmidKey},
                                        {"peer", myId}}}});
  world.addRoom({{"id", 60},
                 {"type", "secret"},
                 {"name", "Kian"},
                 {"role", "member"},
                 {"peer_id", kKian},
                 {"peer_name", "Kian"},
                 {"peer_username", "kian"},
                 {"member_count", 2},
                 {"created_at", created},
                 {"secret", QJsonObject{{"state", "active"},
                                        {"initiator", myId},
                                        {"initiator_device", "demo-tablet"},
                                        {"initiator_key", kTabletKey},
                                        {"peer", kKian},
                                        {"peer_device", "kian-laptop"},
                                        {"peer_key", kKianKey},
                                        {"ttl_seconds", 3600}}}});
}

} // namespace quorel::test
