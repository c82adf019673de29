// The demo's room of reactions (55): the user's message that 120 people reacted to over four
// emoji (the reactions list loads them 50 at a time), messages with lists of who saw them, and
// a message of Sara's to react to.

#include "demo_workspace.h"

#include "support/worlds/chat_world.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QStringList>

namespace quorel::test {

namespace {

// Fills one group room with three messages whose reactions and seen lists differ in size. The room
// is added first, since messages, reaction people and seen lists all name it by id. One loop
// builds two parallel results for the large message: chips holding user ids, and people holding
// names. That message is stored before its people and seen list, because both are keyed by the seq
// it receives. The read marker is set last.
constexpr qint64 kReactionsRoom = 55;
constexpr qint64 kSara = 2;
constexpr qint64 kKian = 3;
constexpr qint64 kFirstGuest = 300;

// Twelve first names and ten last names give 12 × 10 = 120 different pairs, exactly one for each
// guest; shortening either list makes names and usernames repeat.
const QStringList kFirst = {"Ali",  "Sara",  "Reza",  "Mina",   "Omid",  "Neda",
                            "Kian", "Leila", "Arash", "Yasmin", "Babak", "Shirin"};
const QStringList kLast = {"Ahmadi", "Karimi",  "Rahimi",  "Moradi", "Hosseini",
                           "Jafari", "Ghasemi", "Sadeghi", "Najafi", "Tehrani"};

} // namespace

void installDemoReactions(ChatWorld& world, qint64 myId)
{
  // The count of 124 is the 120 guests plus the four people in the seen list of the user's
  // message.
  world.addRoom({{"id", kReactionsRoom},
                 {"type", "group"},
                 {"name", "Reactions"},
                 {"role", "owner"},
                 {"member_count", 124}});
  world.addMessage(
      kReactionsRoom,
      {{"author_id", kSara},
       {"author_name", "Sara"},
       {"body", "Who is coming to the picnic on Friday?"},
       {"reactions", QJsonArray{QJsonObject{{"emoji", "👍"}, {"user_ids", QJsonArray{kKian}}}}}});

  // 120 people over four emoji: 50 👍, 40 ❤️, 20 😂 and 10 🙏, each person once.
  const QList<QPair<QString, int>> plan = {{"👍", 50}, {"❤️", 40}, {"😂", 20}, {"🙏", 10}};
  QList<QJsonObject> people;
  QJsonArray chips;
  // Runs on across the emoji and is not reset, which gives 👍 the ids 300 to 349, ❤️ 350 to 389, 😂
  // 390 to 409 and 🙏 410 to 419.
  qint64 id = kFirstGuest;
  for (const auto& [emoji, count] : plan) {
    QJsonArray ids;
    for (int i = 0; i < count; ++i, ++id) {
      const int n = int(id - kFirstGuest);
      const QString first = kFirst.at(n % kFirst.size());
      // The last name moves on after each full round of first names: n = 50 gives 50 % 12 = 2 and
      // 50 / 12 = 4, so Reza Hosseini.
      const QString last = kLast.at((n / kFirst.size()) % kLast.size());
      people.append({{"display_name", first + QLatin1Char(' ') + last},
                     {"avatar_url", ""},
                     {"username", (first + QLatin1Char('_') + last).toLower()},
                     {"emoji", emoji}});
      // A record in people carries no id, so both lists have to grow in the same order.
      ids.append(id);
    }
    chips.append(QJsonObject{{"emoji", emoji}, {"user_ids", ids}});
  }
  const QJsonObject picnic =
      world.addMessage(kReactionsRoom, {{"author_id", myId},
                                        {"author_name", "Demo"},
                                        {"body", "I'll bring the tea and the **big** blanket 🧺"},
                                        {"reactions", chips}});
  const qint64 picnicSeq = picnic.value("seq").toInteger();
  world.setReactionPeople(kReactionsRoom, picnicSeq, people);
  world.setSeenBy(
      kReactionsRoom, picnicSeq,
      QJsonArray{
          QJsonObject{{"user_id", kSara}, {"display_name", "Sara Rad"}, {"username", "sara_rad"}},
          QJsonObject{
              {"user_id", kKian}, {"display_name", "Kian Moradi"}, {"username", "kian_moradi"}},
          QJsonObject{{"user_id", myId}, {"display_name", "Demo"}, {"username", "demo"}},
          QJsonObject{{"user_id", 31}, {"display_name", "امید"}, {"username", ""}}});

  const QJsonObject kian =
      world.addMessage(kReactionsRoom, {{"author_id", kKian},
                                        {"author_name", "Kian"},
                                        {"body", "Count me in! من هم می‌آیم."}});
  world.setSeenBy(kReactionsRoom, kian.value("seq").toInteger(),
                  QJsonArray{QJsonObject{
                      {"user_id", kSara}, {"display_name", "Sara Rad"}, {"username", "sara_rad"}}});
  // Has to follow the last addMessage(): a message added later would lie beyond the read marker.
  world.patchRoom(kReactionsRoom, {{"last_read_seq", world.lastSeq(kReactionsRoom)}});
}

} // namespace quorel::test
