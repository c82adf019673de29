// The demo's social side: stories of two people (Leila's two new ones, Arman's one already
// seen; between them their styles use every member a slide's style has), the administrators'
// figures, lists, reports and promotions (the demo user is an administrator), served by a
// SocialWorld.

#include "demo_workspace.h"

#include "support/worlds/social_world.h"
#include "test_server.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>

namespace quorel::test {

namespace {

// Fills a SocialWorld with stories, archive, highlights and the administrators' data, mostly as
// literal records linked by id. Small helpers build the story styles, and demoStoriesOf() supplies
// the stories of users 46 and 47 both to the installer and to other callers. Story times count
// back from the current UTC time, so the stories look equally recent whenever the server starts,
// but they are fixed once made and grow older while it runs. Archived stories are added before the
// highlights that list them, and users and rooms before the reports and promotions that name them.
QString hoursAgo(int hours)
{
  return QDateTime::currentDateTimeUtc().addSecs(-3600LL * hours).toString(Qt::ISODate);
}

/// A text of a story's style at (x, y), with `more` of its members.
QJsonObject text(const char* words, double x, double y, QJsonObject more = {})
{
  // The object is taken by value, so these inserts change only this copy. They come last, so the
  // arguments win if the extra members hold the same keys. The words are decoded as UTF-8 because
  // many are Persian or emoji.
  more.insert("t", QString::fromUtf8(words));
  more.insert("x", x);
  more.insert("y", y);
  return more;
}

// The points are one flat array of numbers, not an array of pairs; in riverStyle() eight numbers
// make a line of four points and two make a dot.
QJsonObject stroke(const char* colour, double width, const QJsonArray& points)
{
  return {{"c", colour}, {"w", width}, {"p", points}};
}

/// Every font, alignment and box mode, a sticker, strokes (a dot among them), a filter, cover
/// and the frame.
QJsonObject riverStyle()
{
  // An absent key is a case of its own here: the first text has no b, f or a, while the others
  // take b through 1 and 2, f through 1 to 3 and a through 1 and 2. Removing one text therefore
  // loses a case; the fourth, for example, is the only one with f 3, a 2, z and r.
  return {
      {"bg", 0},
      {"filter", "warm"},
      {"texts",
       QJsonArray{text("سلام از کنار رودخانه", 0.5, 0.14, {{"c", "#ffffff"}, {"s", 34}}),
                  text("Sketching by the river", 0.5, 0.26,
                       {{"c", "#ffd200"}, {"s", 26}, {"p", true}, {"b", 1}, {"f", 1}}),
                  text("npm run sketch", 0.42, 0.36,
                       {{"c", "#2cb1ff"}, {"s", 22}, {"b", 2}, {"f", 2}, {"a", 1}}),
                  text("غروب\nروی آب", 0.62, 0.52,
                       {{"c", "#ffffff"}, {"s", 40}, {"z", 1.2}, {"r", -0.2}, {"f", 3}, {"a", 2}}),
                  text("🎨", 0.8, 0.8, {{"k", "e"}, {"c", "#ffffff"}, {"s", 40}})}},
      {"strokes", QJsonArray{stroke("#ff5f6d", 8, {0.1, 0.86, 0.2, 0.9, 0.32, 0.85, 0.45, 0.92}),
                             stroke("#ffffff", 14, {0.15, 0.75})}},
      {"fit", "cover"},
      {"frame", "9:16"}};
}

// Pairs b 2 with f 1, a combination riverStyle() does not have, and its second text carries no
// optional b, f or a at all.
QJsonObject towerStyle()
{
  return {{"bg", 5},
          {"filter", "fade"},
          {"texts", QJsonArray{text("غروب از بالای برج", 0.5, 0.2,
                                    {{"c", "#ffffff"}, {"s", 30}, {"b", 2}, {"f", 1}}),
                               text("Cool tones", 0.3, 0.7, {{"c", "#00c6ff"}, {"s", 24}})}},
          {"strokes", QJsonArray{stroke("#38ef7d", 5, {0.55, 0.95, 0.9, 0.93, 0.7})}},
          {"fit", "cover"},
          {"frame", "9:16"}};
}

} // namespace

// Builds the list anew on each call, so creation times are relative to the call and two calls can
// give different ones. The ids are the user's id times 100 plus a running number, as in 4601 and
// 4602, and the older story comes first.
QList<QJsonObject> demoStoriesOf(qint64 userId)
{
  if (userId == 46)
    return {{{"id", 4601},
             {"user_id", 46},
             {"url", "/media/demo/river.jpg"},
             {"mime", "image/jpeg"},
             {"caption", "Sketching by the river"},
             {"style", riverStyle()},
             {"created_at", hoursAgo(3)},
             {"seen", false}},
            {{"id", 4602},
             {"user_id", 46},
             {"url", "/media/demo/clip.mp4"},
             {"mime", "video/mp4"},
             {"duration_ms", 2000},
             {"caption", ""},
             // Contained (no "fit") and unframed (no "frame").
             {"style",
              QJsonObject{
                  {"bg", 3},
                  {"filter", "noir"},
                  {"texts", QJsonArray{text(
                                "Two seconds of rain", 0.5, 0.8,
                                {{"c", "#232526"}, {"s", 28}, {"p", true}, {"b", 1}, {"a", 1}})}}}},
             {"created_at", hoursAgo(1)},
             {"seen", false}}};
  if (userId == 47)
    return {{{"id", 4701},
             {"user_id", 47},
             {"url", "/media/demo/tower.jpg"},
             {"mime", "image/jpeg"},
             {"caption", QStringLiteral("غروب از بالای برج")},
             {"style", towerStyle()},
             {"created_at", hoursAgo(8)},
             {"seen", true}}};
  // Any other user gets an empty list. That includes user 48, whose stories are written directly
  // in installDemoSocial().
  return {};
}

SocialWorld* installDemoSocial(TestServer& server, qint64 myId,
                               std::function<bool(const TestRequest&)> authorized)
{
  // The check is moved into the new world, so authorized must not be used after this statement.
  auto* social = new SocialWorld(
      server, {.authorized = std::move(authorized), .myId = myId, .names = false}, &server);
  // The picture is an explicit JSON null here, while the next two authors leave the key out, so
  // both forms of "no picture" occur.
  social->addGroup({{"user_id", 46},
                    {"name", "Leila Samadi"},
                    {"username", "leila"},
                    {"verified", "blue"},
                    {"avatar_url", QJsonValue::Null}},
                   demoStoriesOf(46));
  social->addGroup({{"user_id", 47},
                    {"name", QStringLiteral("آرمان نیک‌نام")},
                    {"username", "arman"}},
                   demoStoriesOf(47));
  // A third author with a video and a framed text, and the account's own archive with two
  // highlights made from it (what the viewer plays once the strip and profiles open it).
  social->addGroup(
      {{"user_id", 48}, {"name", "Nasrin Tavakoli"}, {"username", "nasrin"}},
      {{{"id", 4801},
        {"user_id", 48},
        {"url", "/media/demo/clip.mp4"},
        {"mime", "video/mp4"},
        {"caption", QStringLiteral("At the river — کنار رودخانه")},
        {"created_at", hoursAgo(1)}},
       {{"id", 4802},
        {"user_id", 48},
        {"caption", QStringLiteral("Back at six · ساعت شش برمی‌گردم")},
        {"style", QJsonObject{{"bg", 4}, {"frame", "9:16"}}},
        {"created_at", hoursAgo(2)},
        {"seen", true}}});
  // Has no user_id, as do the other archived stories of the account; the one of user 46 further
  // down names its owner.
  social->addArchived({{"id", 9101},
                       {"url", "/media/demo/tower.jpg"},
                       {"mime", "image/jpeg"},
                       {"caption", QStringLiteral("Istanbul")},
                       {"created_at", hoursAgo(24 * 40)}});
  social->addArchived({{"id", 9102},
                       {"caption", QStringLiteral("The last evening of the trip")},
                       {"style", QJsonObject{{"bg", 5}}},
                       {"created_at", hoursAgo(24 * 39)}});
  social->addArchived({{"id", 9103},
                       {"caption", QStringLiteral("قهوه‌ی صبح")},
                       {"style", QJsonObject{{"bg", 2}, {"frame", "9:16"}}},
                       {"created_at", hoursAgo(24 * 12)}});
  // A few hundred older stories, so that the archive picker pages (60 at a time).
  for (int i = 0; i < 300; ++i)
    social->addArchived(
        {{"id", 8700 + i},
         {"caption", i % 3 == 0 ? QStringLiteral("Day %1").arg(300 - i) : QString()},
         {"style", QJsonObject{{"bg", i % 8}}},
         {"created_at", hoursAgo(24 * (400 - i))}});
  // The closing list names archived stories by id, here the first two added above. The untitled
  // highlight's 8990 to 8992 come from rounds 290 to 292 of the loop, as 8700 + 290 = 8990, so the
  // loop needs at least 293 rounds for them to exist.
  social->addHighlight({{"id", 801},
                        {"title", QStringLiteral("سفرها")},
                        {"custom_cover", true},
                        {"cover_url", "/media/demo/tower.jpg"}},
                       {9101, 9102});
  // Uses a style as its cover where the highlight above uses a picture; bg 2 repeats the style of
  // story 9103, the only one it holds.
  social->addHighlight(
      {{"id", 802}, {"title", "Mornings"}, {"cover_style", QJsonObject{{"bg", 2}}}}, {9103});
  // One without a title: "Highlight" under a letterless gradient.
  social->addHighlight({{"id", 803}, {"title", ""}, {"cover_style", QJsonObject{{"bg", 6}}}},
                       {8990, 8991, 8992});
  // Someone else's highlights, as a visitor sees them.
  social->addArchived({{"id", 4690},
                       {"user_id", 46},
                       {"caption", QStringLiteral("Tehran")},
                       {"style", QJsonObject{{"bg", 1}}},
                       {"created_at", hoursAgo(24 * 30)}});
  // Carries the same user_id as story 4690, so that the highlight and its content belong to one
  // person.
  social->addHighlight(
      {{"id", 811}, {"user_id", 46}, {"title", "Tehran"}, {"cover_style", QJsonObject{{"bg", 1}}}},
      {4690});
  // The id is Leila's first story from demoStoriesOf(46), so a changed id there has to be changed
  // here too.
  social->setViewers(4601, {{{"user_id", 2}, {"display_name", "Sara"}, {"reaction", "❤️"}}});

  // These figures are set by hand and not counted from the lists below: 1612 users stand against
  // the eight added here. Only reports_open agrees with them, as one of the two reports is
  // unresolved. The storage figure is 700 × 1024 × 1024.
  social->stats = {{"users", 1612}, {"rooms", 118},      {"messages", 48210},
                   {"online", 37},  {"reports_open", 1}, {"storage_used", 734003200}};
  // Bot and administrator default to false, so a plain person needs three arguments. Names pass
  // through fromUtf8() because one of them is Persian.
  const auto user = [&](qint64 id, const char* name, const char* username, bool bot = false,
                        bool isAdmin = false) {
    social->addUser({{"id", id},
                     {"display_name", QString::fromUtf8(name)},
                     {"username", QString::fromUtf8(username)},
                     {"is_bot", bot},
                     {"is_admin", isAdmin},
                     {"verified", ""}});
  };
  // The only entry with the administrator flag, given to the id the caller passed as the demo
  // user's.
  user(myId, "Demo", "demo", false, true);
  user(2, "Sara", "sara");
  user(3, "Kian", "kian");
  user(4, "Shop bot", "shopbot", true);
  user(46, "Leila Samadi", "leila");
  user(47, "آرمان نیک‌نام", "arman");
  user(48, "Nasrin Tavakoli", "nasrin");
  user(49, "Trip planner", "tripbot", true);
  // The type is plain ASCII, so Latin-1 is enough for it; the name is decoded as UTF-8 like those
  // of the users.
  const auto room = [&](qint64 id, const char* type, const char* name, int members) {
    social->addRoom({{"id", id},
                     {"type", QString::fromLatin1(type)},
                     {"name", QString::fromUtf8(name)},
                     {"member_count", members},
                     {"verified", ""}});
  };
  room(3, "group", "Quorel Team", 4);
  room(26, "channel", "Nika's notes", 1234);
  room(70, "group", "Design studio", 4);
  room(71, "channel", "Product updates", 1280);
  room(72, "group", "Neighbourhood garden", 23);
  // Points at a message by room and seq and has no resolved flag, which makes it the open one.
  // Room 72 and reporter 48 are both in the lists above.
  social->addReport({{"id", 1},
                     {"kind", "message"},
                     {"room_id", 72},
                     {"seq", 3},
                     {"reason", "spam"},
                     {"reporter_id", 48}});
  // Points at a user instead, the bot 49, and is already resolved, so the reports cover both kinds
  // and both states.
  social->addReport({{"id", 2},
                     {"kind", "user"},
                     {"user_id", 49},
                     {"reason", "other"},
                     {"reporter_id", 2},
                     {"resolved", true}});
  // Leads to a room by id, 26 from the list above, and comes with views and clicks so that there
  // are figures to show.
  social->addPromo({{"id", 1},
                    {"kind", "sponsor"},
                    {"title", "Notes from the conference, every week"},
                    {"room_id", 26},
                    {"active", true},
                    {"weight", 3},
                    {"views", 5210},
                    {"clicks", 184}});
  // The opposite case: inactive, without views or clicks, and leading to a path inside the app
  // through its own button text and colour.
  social->addPromo({{"id", 2},
                    {"kind", "banner"},
                    {"title", "Try the new themes"},
                    {"body", "Dark and black, in Settings"},
                    {"button_text", "Open settings"},
                    {"link_url", "/settings"},
                    {"color", "#1E88E5"},
                    {"active", false},
                    {"weight", 1}});
  return social;
}

} // namespace quorel::test
