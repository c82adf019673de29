// Public rooms to preview and join (those search finds among them), the account's personal
// channel, its starred messages across
// rooms, a taken handle and reports (PublicWorld's routes).

#include "demo_workspace.h"

#include "support/worlds/chat_world.h"
#include "support/worlds/public_world.h"

#include <QtCore/QJsonArray>

namespace quorel::test {

namespace {

constexpr qint64 kParisa = 56;
constexpr qint64 kDaniel = 57;

QJsonObject by(qint64 author, const QString& body, const QJsonObject& extra = {})
{
  QJsonObject m{{"author_id", author},
                {"author_name", author == kParisa ? QStringLiteral("پریسا") : "Daniel"},
                {"body", body}};
  for (auto it = extra.begin(); it != extra.end(); ++it)
    m.insert(it.key(), it.value());
  return m;
}

} // namespace

PublicWorld* installDemoPreview(ChatWorld& world)
{
  auto* pub = new PublicWorld(world);
  QObject::connect(&world, &QObject::destroyed, [pub] { delete pub; });
  world.addUser({{"id", kParisa}, {"username", "parisa"}, {"display_name", "پریسا"}});
  world.addUser({{"id", kDaniel}, {"username", "daniel_k"}, {"display_name", "Daniel"}});

  pub->addPublicRoom(
      {{"id", 91},
       {"type", "channel"},
       {"name", "Tehran Tech News"},
       {"username", "tehran_tech"},
       {"member_count", 12840},
       {"description", QStringLiteral("Startups, gadgets and the city's tech scene, every "
                                      "morning. اخبار فناوری تهران، هر صبح.")}},
      {by(kParisa, "Good morning! Three stories today."),
       by(kParisa,
          QStringLiteral("نمایشگاه الکامپ از فردا شروع می‌شود.")),
       by(kParisa, "A new metro line app went live last night."),
       by(kParisa, "That's all for today — see you tomorrow.")});

  pub->addPublicRoom(
      {{"id", 92},
       {"type", "group"},
       {"name", QStringLiteral("کتاب‌خوان‌ها")},
       {"username", "booklovers"},
       {"member_count", 1234},
       {"description", QStringLiteral("هر ماه یک کتاب، یک گفت‌وگو.")}},
      {by(kDaniel, "Has anyone finished the book yet?"),
       by(kParisa, QStringLiteral("من نصفش را خوانده‌ام.")),
       by(kParisa, QStringLiteral("فصل سوم خیلی خوب بود.")),
       by(kParisa, QStringLiteral("جمعه جلسه داریم؟")),
       by(kDaniel, "Friday works for me.", {{"parent_seq", 4}}),
       by(kDaniel, "Also: next month's pick?", {{"parent_seq", 1000}})});

  // The public rooms global search finds and the user is not in (demo_search.cpp): their
  // previews, and joining them from search or from the preview.
  pub->addPublicRoom({{"id", 89},
                      {"type", "channel"},
                      {"name", "Quorel tips"},
                      {"username", "quorel_tips"},
                      {"member_count", 1234},
                      {"description", "A tip a day about Quorel."}},
                     {by(kDaniel, "Tip: a long press on a chat shows its latest messages."),
                      by(kDaniel, "Tip: Saved Messages keeps notes, links and files for you.")});
  pub->addPublicRoom(
      {{"id", 90},
       {"type", "group"},
       {"name", QStringLiteral("گروه عکاسی کوئورل")},
       {"username", "quorel_photo"},
       {"member_count", 86}},
      {by(kParisa, QStringLiteral("عکس‌های این هفته را بفرستید.")),
       by(kDaniel, "Golden hour at the bridge, 6 pm.")});

  pub->addPublicRoom({{"id", 93},
                      {"type", "community"},
                      {"name", "Photographers"},
                      {"username", "photographers"},
                      {"member_count", 560}});

  // The explore channel of demo_explore.cpp (140), which its posts' pictures open: its
  // preview, with the street notes of its feed.
  pub->addPublicRoom(
      {{"id", 140},
       {"type", "channel"},
       {"name", QStringLiteral("خیابان‌های تهران")},
       {"username", "tehran_streets"},
       {"member_count", 5200},
       {"description",
        QStringLiteral(
            "The city's streets, day and night. خیابان‌های شهر، شب و روز.")}},
      {by(kParisa, QStringLiteral("باران امشب روی خیابان ولیعصر")),
       by(kParisa, "Who else queues for the first bus?"),
       by(kParisa, "Tell us your favourite tea house")});

  // The account's channel, made by POST /me/channel.
  pub->channelRoom = 94;
  pub->channelRecord = {{"name", "Demo"}, {"username", "demo"}};

  pub->takeHandle("sara_rad");
  pub->takeHandle("tehran_tech");
  pub->star(3, 1);
  pub->star(2, 2);
  pub->star(3, 3);
  return pub;
}

} // namespace quorel::test
