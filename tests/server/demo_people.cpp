// The members page's and the calls list's corner of the demo workspace: a big group (81) and
// the account's call history.

#include "demo_workspace.h"
#include "support/worlds/chat_world.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QStringList>

namespace quorel::test {

// Builds the group's member list in a loop, hands it to the world in one call, adds two messages
// and then sets the call history. Names and roles are computed from the member's number, so each
// run gives the same people; the call times are relative to now.
void installDemoPeople(ChatWorld& world, qint64 myId)
{
  constexpr qint64 kRoom = 81;
  static const QStringList first{
      QStringLiteral("Sara"),  QStringLiteral("Ali"),    QStringLiteral("Maryam"),
      QStringLiteral("Reza"),  QStringLiteral("Nika"),   QStringLiteral("Omid"),
      QStringLiteral("Bahar"), QStringLiteral("Kian"),   QStringLiteral("Dara"),
      QStringLiteral("مریم"),  QStringLiteral("علی"),    QStringLiteral("سارا"),
      QStringLiteral("آرش"),   QStringLiteral("نیلوفر"), QStringLiteral("Elham")};
  static const QStringList last{QStringLiteral("Karimi"), QStringLiteral("Rad"),
                                QStringLiteral("Ahmadi"), QStringLiteral("Moradi"),
                                QStringLiteral("رضایی"),  QStringLiteral("احمدی"),
                                QStringLiteral("کاظمی")};
  const QDateTime start(QDate(2024, 5, 2), QTime(8, 0), Qt::UTC);
  // 601 is the 600 generated members plus the account as owner. It is written by hand, so it must
  // follow the loop's range.
  world.addRoom({{"id", kRoom},
                 {"type", "group"},
                 {"name", "Quorel Community (600)"},
                 {"role", "owner"},
                 {"member_count", 601},
                 {"created_at", start.toString(Qt::ISODate)}});
  QJsonArray members{QJsonObject{{"user_id", myId}, {"role", "owner"}, {"display_name", "Demo"}}};
  for (qint64 id = 1000; id < 1600; ++id) {
    const qint64 n = id - 1000;
    // The first name changes with each member, the last name with every third: 0 is Sara Karimi, 1
    // Ali Karimi, 3 Reza Rad. The pairs repeat after 105 members, so names are not unique; the id
    // and username are.
    const QString name = first.at(n % first.size()) + u' ' + last.at((n / 3) % last.size());
    // The first member without a role is number 45: number 5 also fits the remainder, but the
    // admin test comes first and takes it.
    QJsonObject m{
        {"user_id", id}, {"display_name", name}, {"username", QStringLiteral("member_%1").arg(id)}};
    // Every 50th a bot; the first ten are admins; every 40th without a role (a member).
    if (n < 10)
      m.insert("role", "admin");
    else if (n % 40 != 5)
      m.insert("role", "member");
    // Numbers 7, 57, 107 and so on, twelve in all. Number 7 is an admin as well. The second insert
    // replaces the display name set above.
    if (n % 50 == 7) {
      m.insert("is_bot", true);
      m.insert("display_name", name + QStringLiteral(" bot"));
    }
    // Independent of role and kind: number 0 is a verified admin, number 407 a verified bot.
    if (n % 11 == 0)
      m.insert("verified", "blue");
    members.append(m);
    world.addUser({{"id", id}, {"display_name", name}});
  }
  world.setMembers(kRoom, members);
  // Two of them keep others from adding them to groups.
  world.privateUsers = {1003, 1004};
  // The author's name is typed out here and must equal what the loop gives id 1000; the same goes
  // for 1001 below.
  addSeedMessage(world, kRoom, 1000, QStringLiteral("Sara Karimi"),
                 QStringLiteral("Welcome, everyone! Six hundred of us now."),
                 start.addSecs(600).toString(Qt::ISODate));
  addSeedMessage(world, kRoom, 1001, QStringLiteral("Ali Karimi"),
                 QStringLiteral("سلام! خوشحالم که اینجا هستم."),
                 start.addSecs(900).toString(Qt::ISODate));

  // The call history: missed, outgoing and incoming, voice and video, short and long, today,
  // yesterday and earlier, of a room the user has left, and with members a client must
  // tolerate (a length as text, a negative or fractional one, a time that cannot be read).
  const QDateTime now = QDateTime::currentDateTimeUtc();
  // Counted from one reading of the clock, so the gaps between the calls are exact.
  const auto ago = [&](qint64 seconds) { return now.addSecs(-seconds).toString(Qt::ISODate); };
  // Newest first, apart from call 7, whose time is no date. The lengths cover each form: 65 is
  // 1:05, 3725 is 1:02:05, 1234.8 has a fraction, call 1 has zero and call 5 has no length at all.
  // Call 3, 26 hours back, falls on yesterday except in the first two hours of a day, when it
  // belongs to the day before. Room 9999 is the one the user has left.
  world.setCalls(QJsonArray{
      QJsonObject{{"id", 1},
                  {"room_id", 2},
                  {"video", true},
                  {"missed", true},
                  {"outgoing", false},
                  {"started_at", ago(20 * 60)},
                  {"duration_s", 0}},
      QJsonObject{{"id", 2},
                  {"room_id", 3},
                  {"video", false},
                  {"missed", false},
                  {"outgoing", true},
                  {"started_at", ago(2 * 3600)},
                  {"duration_s", 65}},
      QJsonObject{{"id", 3},
                  {"room_id", 2},
                  {"video", false},
                  {"missed", false},
                  {"outgoing", false},
                  {"started_at", ago(26 * 3600)},
                  {"duration_s", 3725}},
      QJsonObject{{"id", 4},
                  {"room_id", kRoom},
                  {"video", true},
                  {"missed", false},
                  {"outgoing", true},
                  {"started_at", ago(3 * 86400)},
                  {"duration_s", 1234.8}},
      QJsonObject{{"id", 5},
                  {"room_id", 2},
                  {"video", false},
                  {"missed", true},
                  {"outgoing", false},
                  {"started_at", ago(5 * 86400)}},
      QJsonObject{{"id", 6},
                  {"room_id", 9999},
                  {"video", false},
                  {"missed", false},
                  {"outgoing", false},
                  {"started_at", ago(9 * 86400)},
                  {"duration_s", 300}},
      QJsonObject{{"id", 7},
                  {"room_id", 3},
                  {"video", true},
                  {"missed", false},
                  {"outgoing", false},
                  {"started_at", "sometime"},
                  {"duration_s", "long"}},
      QJsonObject{{"id", 8},
                  {"room_id", 3},
                  {"video", false},
                  {"missed", false},
                  {"outgoing", true},
                  {"started_at", ago(40 * 86400)},
                  {"duration_s", -30}},
  });
}

} // namespace quorel::test
