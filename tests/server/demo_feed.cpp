// The demo's social feed: Leila's and Arman's personal channels, the user's own, a channel with
// comments off and the community "Tehran photo walks", with text, picture, video, poll, place,
// quote and reply posts, one of them held for the administrators and one the user may hide,
// Leila's pinned picture with 80 comments (threads five deep, two pinned, two held replies),
// and sixty posts tagged #photowalk, served by an ExploreWorld over the demo's rooms. A minute
// after the first client signs in, Leila's channel and the community post: the Explore tab's badge
// counts the two.

#include "demo_workspace.h"

#include "support/worlds/chat_world.h"
#include "support/worlds/explore_world.h"
#include "test_server.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QTimer>
#include <QtGui/QRgb>

#include <memory>

namespace quorel::test {

namespace {

constexpr qint64 kLeila = 46;
// demo_workspace.cpp's showcase channel, whose posts take comments.
constexpr qint64 kFeedShowcaseChannel = 28;
constexpr qint64 kArman = 47;

QString minutesAgo(int minutes)
{
  return QDateTime::currentDateTimeUtc().addSecs(-60LL * minutes).toString(Qt::ISODateWithMs);
}

QJsonObject by(qint64 author, const char* name, const QString& body, int minutesBack,
               QJsonObject extra = {})
{
  extra.insert("author_id", author);
  extra.insert("author_name", QString::fromUtf8(name));
  extra.insert("body", body);
  extra.insert("created_at", minutesAgo(minutesBack));
  return extra;
}

QJsonObject riverPicture()
{
  return {{"id", 5001},          {"url", "/media/demo/river.jpg"},
          {"name", "river.jpg"}, {"mime", "image/jpeg"},
          {"width", 640},        {"height", 427}};
}

// The clip's still, the same dusk scene the media room's copy of it shows.
QString clipStill()
{
  return demoScenePreview(
      {320, 180, qRgb(60, 40, 110), qRgb(240, 150, 130), qRgb(200, 170, 110), 0.5});
}

/// 80 comments under a post: 60 top-level ones (two of them pinned), two threads five deep,
/// ten more replies and two replies held after reports. The user may pin them.
void addDemoComments(ExploreWorld& feed, qint64 room, qint64 seq)
{
  static const char* const kNames[] = {"Reza", "Sara", "Nima", "Mina", "Omid"};
  static const char* const kLines[] = {
      "Beautiful light!",         "Where exactly is this?", "The colours are lovely",
      "I walked there yesterday", "چه طراحی زیبایی",        "Can you share the brushes you used?"};
  int n = 0;
  const auto add = [&](qint64 parent, int minutesBack, QJsonObject extra = {}) {
    const QString name = QString::fromUtf8(kNames[n % 5]);
    const QString body =
        extra.contains("body") ? extra.value("body").toString() : QString::fromUtf8(kLines[n % 6]);
    // A comment is a message of the post's room too, answering the post, so that its menu and
    // its own page find it as a post of the feed.
    const QJsonObject message = feed.addPost(room, {{"body", body},
                                                    {"author_id", 60 + n % 5},
                                                    {"author_name", name},
                                                    {"created_at", minutesAgo(minutesBack)},
                                                    {"parent_seq", seq}});
    QJsonObject c{{"user_id", 60 + n % 5}, {"display_name", name},
                  {"body", body},          {"created_at", minutesAgo(minutesBack)},
                  {"likes", n % 7},        {"seq", message.value("seq")}};
    if (parent)
      c.insert("parent_id", parent);
    for (auto it = extra.begin(); it != extra.end(); ++it)
      c.insert(it.key(), it.value());
    ++n;
    return feed.addComment(room, seq, c).value("id").toInteger();
  };
  QList<qint64> top;
  for (int i = 0; i < 60; ++i)
    top << add(0, 170 - i * 2, i == 3 || i == 20 ? QJsonObject{{"pinned", true}} : QJsonObject{});
  for (const qint64 root : {top[59], top[40]}) {
    qint64 parent = root;
    for (int depth = 0; depth < 4; ++depth)
      parent = add(parent, 30 - depth);
  }
  for (int i = 0; i < 10; ++i)
    add(top[58 - (i % 3)], 25 - i);
  add(top[57], 10, {{"held", true}, {"body", "Buy followers here!!!"}});
  add(top[50], 9, {{"held", true}, {"body", "Cheap lenses, message me"}});
  feed.canPin.insert({room, seq});
}

} // namespace

ExploreWorld* installDemoFeed(ChatWorld& world, std::function<bool(const TestRequest&)> authorized)
{
  // What the user publishes is dated now, so that it leads the feed as the newest post.
  world.postedAt = [] { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); };
  // The demo's own routes make polls (demo_places.cpp): the feed's poll is theirs.
  // One user: the interests are kept for the demo whatever token a request carries.
  auto* feed =
      new ExploreWorld(world,
                       {.authorized = std::move(authorized),
                        .polls = false,
                        .accountOf = [](const TestRequest&) { return QStringLiteral("demo"); }},
                       &world.server());
  feed->addRoom({{"id", kDemoLeilaChannel},
                 {"type", "channel"},
                 {"name", "Leila Samadi"},
                 {"username", "leila"},
                 {"verified", "blue"},
                 {"personal_of", kLeila},
                 {"category", "art"},
                 {"member_count", 1840},
                 {"comments_enabled", true}},
                true);
  feed->addRoom({{"id", kDemoArmanChannel},
                 {"type", "channel"},
                 {"name", QStringLiteral("آرمان نیک‌نام")},
                 {"username", "arman"},
                 {"personal_of", kArman},
                 {"category", "travel"},
                 {"member_count", 320},
                 {"comments_enabled", true}});
  feed->addRoom({{"id", kDemoPhotoWalks},
                 {"type", "community"},
                 {"name", "Tehran photo walks"},
                 {"username", "tehran_photos"},
                 {"category", "art"},
                 {"description", "Walks with a camera through the city, every Friday."},
                 {"member_count", 5400},
                 {"online", 37},
                 {"today", 12},
                 {"rules", "Be kind. Post photos you took yourself."},
                 // The user keeps the walks: the community page offers its settings.
                 {"role", "admin"}},
                true);
  feed->addRoom(
      {{"id", kDemoShirazReaders},
       {"type", "community"},
       {"name", QStringLiteral("کتاب‌خوان‌های شیراز")},
       {"username", "shiraz_readers"},
       {"category", "books"},
       {"description",
        QStringLiteral("هر ماه یک کتاب، با هم می‌خوانیم.")},
       {"member_count", 860},
       {"rules",
        QStringLiteral(
            "۱- با احترام بنویسید.\n"
            "۲- تبلیغ و فروش ممنوع است.\n"
            "\n"
            "۳) پیش از لو دادن داستان، هشدار بدهید.\n"
            "۴. فقط درباره‌ی کتاب و خواندن بنویسید.\n"
            "۵: عکس صفحه‌های کتاب را با نام کتاب بفرستید.")}},
      true);
  feed->addRoom({{"id", kDemoMyChannel},
                 {"type", "channel"},
                 {"name", "Demo"},
                 {"username", "demo"},
                 {"personal_of", kDemoUserId},
                 {"member_count", 12},
                 {"comments_enabled", true}},
                // The user's own channel is one of the user's rooms: the composer posts into it.
                true);
  feed->myChannel = kDemoMyChannel;
  feed->addRoom({{"id", kDemoMetroNews},
                 {"type", "channel"},
                 {"name", "Tehran metro news"},
                 {"username", "metro_news"},
                 {"verified", "gray"},
                 {"category", "news"},
                 {"member_count", 92000},
                 {"comments_enabled", false}});
  // A personal channel whose owner the server does not name: it stays a channel profile.
  feed->addRoom({{"id", kDemoSketches},
                 {"type", "channel"},
                 {"personal", true},
                 {"name", "Daily sketches"},
                 {"username", "daily_sketches"},
                 {"verified", "blue"},
                 {"category", "art"},
                 {"description", "One sketch a day, drawn on the way to work."},
                 {"member_count", 1530}});
  // The public community of the directory (demo_preview.cpp), as its page reads it.
  feed->addRoom({{"id", kDemoPhotographers},
                 {"type", "community"},
                 {"name", "Photographers"},
                 {"username", "photographers"},
                 {"category", "art"},
                 {"description", "Share a photo a week and say how you took it."},
                 {"member_count", 560},
                 {"online", 4},
                 {"rules", "Only your own photos."}});
  feed->addPerson({{"id", kLeila}, {"display_name", "Leila Samadi"}, {"username", "leila"}});
  feed->addPerson({{"id", kArman},
                   {"display_name", QStringLiteral("آرمان نیک‌نام")},
                   {"username", "arman"}});

  // The walks' archive: with the two below, sixty posts carry #photowalk, so its hashtag page
  // ("/tag/photowalk") pages through several screens. They are older than the rest and added
  // first, so the community's newest messages stay its posts of every kind.
  static const char* const kWalkers[] = {"Sara", "Kian", "Leila Samadi", "Reza", "Mina"};
  static const char* const kPlaces[] = {"Tajrish bazaar",  "Darband",  "the Nature Bridge",
                                        "Golestan Palace", "Oudlajan", "Laleh Park"};
  for (int i = 0; i < 58; ++i) {
    const char* walker = kWalkers[i % 5];
    const qint64 author = i % 5 == 2 ? kLeila : 2 + i % 5;
    feed->addPost(kDemoPhotoWalks,
                  by(author, walker,
                     QStringLiteral("Walk %1: %2 #photowalk")
                         .arg(58 - i)
                         .arg(QString::fromUtf8(kPlaces[i % 6])),
                     24 * 60 * (i + 1)),
                  {{"likes", (i * 7) % 40}, {"views", 50 + i * 3}});
  }

  // Leila's channel: a picture, a video and a text.
  const QJsonObject river = feed->addPost(
      kDemoLeilaChannel,
      by(kLeila, "Leila Samadi", QStringLiteral("Morning sketch by the river #sketch #tehran"), 180,
         {{"attachments", QJsonArray{riverPicture()}}}),
      {{"likes", 42}, {"comments", 80}, {"views", 610}, {"reposts", 4}, {"pinned", true}});
  addDemoComments(*feed, kDemoLeilaChannel, river.value("seq").toInteger());
  feed->addPost(kDemoLeilaChannel,
                by(kLeila, "Leila Samadi", QStringLiteral("Ink in water, two seconds of it"), 120,
                   {{"attachments", QJsonArray{QJsonObject{{"id", 5030},
                                                           {"url", "/media/demo/clip.mp4"},
                                                           {"name", "clip.mp4"},
                                                           {"mime", "video/mp4"},
                                                           {"width", 320},
                                                           {"height", 180},
                                                           {"duration_ms", 2000},
                                                           {"preview", clipStill()}}}}}),
                {{"likes", 18}, {"views", 240}, {"liked", true}});

  // The community: a place, a poll (poll 6 of the demo's polls), a text and a held one.
  const QJsonObject meeting = feed->addPost(
      kDemoPhotoWalks,
      by(2, "Sara", QStringLiteral("Friday's walk starts here, by the north gate #photowalk"), 300,
         {{"kind", "location"},
          {"meta", QJsonObject{{"location", QJsonObject{{"lat", 35.8053}, {"lng", 51.4329}}}}}}),
      {{"likes", 9}, {"comments", 1}, {"views", 150}});
  feed->addPost(kDemoPhotoWalks,
                by(3, "Kian", QStringLiteral("Where shall we walk next?"), 240,
                   {{"kind", "poll"}, {"meta", QJsonObject{{"poll", kDemoFeedPoll}}}}),
                {{"likes", 5}, {"views", 98}});
  feed->addPost(kDemoPhotoWalks,
                by(kLeila, "Leila Samadi", QStringLiteral("Old doors of Oudlajan #photowalk"), 60),
                {{"likes", 27}, {"views", 300}, {"saved", true}});
  feed->addPost(kDemoPhotoWalks, by(21, "Reza", QStringLiteral("Cheap lenses, message me!!!"), 30),
                {{"held", true}, {"views", 12}});

  // The readers of Shiraz: two older posts, so the feeds' first pages stay as they were.
  feed->addPost(kDemoShirazReaders,
                by(kArman, "Arman",
                   QStringLiteral("کتاب این ماه: «سووشون». تا جمعه فصل سوم را بخوانیم #کتاب_ماه"),
                   3000),
                {{"likes", 14}, {"views", 210}});
  feed->addPost(
      kDemoShirazReaders,
      by(2, "Sara",
         QStringLiteral("کسی نسخه‌ی صوتی‌اش را دارد؟ #کتاب_صوتی"),
         2900),
      {{"likes", 3}, {"views", 75}});

  // Arman's channel: a post quoting Leila's picture, and a text.
  const qint64 riverSeq = river.value("seq").toInteger();
  feed->addPost(kDemoArmanChannel,
                by(kArman, "Arman", QStringLiteral("This is the light I was after"), 90,
                   {{"meta", QJsonObject{{"quote", QJsonObject{{"room_id", kDemoLeilaChannel},
                                                               {"seq", riverSeq},
                                                               {"room_name", "Leila Samadi"},
                                                               {"body", river.value("body")},
                                                               {"media", riverPicture()}}}}}}),
                {{"likes", 3}, {"views", 40}});
  feed->addPost(kDemoArmanChannel,
                by(kArman, "Arman", QStringLiteral("Back from Kashan #travel"), 400),
                {{"likes", 11}, {"views", 90}});
  feed->addRepost(kDemoArmanChannel, kDemoLeilaChannel, riverSeq, kArman, QStringLiteral("Arman"));

  // The user's own posts: a pinned one and a newer one.
  feed->addPost(kDemoMyChannel,
                by(kDemoUserId, "Demo", QStringLiteral("Trying out the feed: hello, everyone!"),
                   600, {{"pinned_at", minutesAgo(590)}}),
                {{"likes", 4}, {"views", 35}, {"pinned", true}});
  feed->addPost(kDemoMyChannel,
                by(kDemoUserId, "Demo", QStringLiteral("Coffee first, then the photo walk"), 45),
                {{"likes", 1}, {"views", 8}});

  // The metro channel keeps comments off: one post without any, one with comments from before.
  feed->addPost(
      kDemoMetroNews,
      by(90, "Metro desk", QStringLiteral("Line 7 runs every 6 minutes from Saturday"), 150),
      {{"likes", 1530}, {"views", 48200}, {"reposts", 120}});
  feed->addPost(
      kDemoMetroNews,
      by(90, "Metro desk", QStringLiteral("The new station at Tajrish opens next month"), 900),
      {{"likes", 860}, {"views", 31000}, {"comments", 3}});

  // Reza's reply to the meeting point in the community, which the user may hide or delete.
  feed->addPost(kDemoPhotoWalks,
                by(21, "Reza", QStringLiteral("Is parking free at the north gate?"), 200),
                {{"reply_to", QJsonObject{{"id", 9002},
                                          {"room_id", kDemoPhotoWalks},
                                          {"seq", meeting.value("seq").toInteger()},
                                          {"name", "Sara"},
                                          {"root_room", kDemoPhotoWalks},
                                          {"can_hide", true}}},
                 {"views", 20}});

  // Leila's reply to the meeting point, shown as a post of her channel.
  const QJsonObject tripod = feed->addPost(
      kDemoLeilaChannel, by(kLeila, "Leila Samadi", QStringLiteral("I'll bring the tripod"), 20),
      {{"reply_to", QJsonObject{{"id", 9001},
                                {"room_id", kDemoPhotoWalks},
                                {"seq", meeting.value("seq").toInteger()},
                                {"name", "Tehran photo walks"},
                                {"root_room", kDemoPhotoWalks}}},
       {"likes", 2}});
  // The showcase channel passes her reply on: its source opens the reply's page, with the
  // meeting point above it.
  world.addMessage(
      kFeedShowcaseChannel,
      {{"author_id", 3},
       {"author_name", "Kian"},
       {"body", QStringLiteral("Who else is coming on Friday?")},
       {"client_msg_id", "showcase-forwarded-reply"},
       {"meta", QJsonObject{{"forwarded_from", QJsonObject{{"room_id", kDemoLeilaChannel},
                                                           {"seq", tripod.value("seq").toInteger()},
                                                           {"author_name", "Leila Samadi"}}}}}});

  // New posts in two followed rooms, a minute after the first client is online.
  auto live = std::make_shared<bool>(false);
  world.server().onFrame([feed, live](QWebSocket*, const QString& text) {
    if (*live || QJsonDocument::fromJson(text.toUtf8()).object().value("t").toString() !=
                     QLatin1String("auth"))
      return;
    *live = true;
    QTimer::singleShot(60'000, feed, [feed] {
      feed->addPost(kDemoLeilaChannel,
                    by(kLeila, "Leila Samadi", QStringLiteral("The bazaar at dusk #sketch"), 0),
                    {{"views", 1}}, true);
      feed->addPost(kDemoPhotoWalks,
                    by(2, "Sara", QStringLiteral("Saturday's walk: we meet at the bridge at 7"), 0),
                    {{"views", 1}}, true);
    });
    // Then the photo walks community posts every few minutes, for the Following pill.
    auto* every = new QTimer(feed);
    every->setInterval(180'000);
    QObject::connect(every, &QTimer::timeout, feed, [feed, n = 0]() mutable {
      feed->addPost(
          kDemoPhotoWalks,
          by(2, "Sara", QStringLiteral("Walk notes %1: the light on the old bridge").arg(++n), 0),
          {{"views", 1}}, true);
    });
    every->start();
  });
  installDemoTopics(*feed);
  return feed;
}

} // namespace quorel::test
