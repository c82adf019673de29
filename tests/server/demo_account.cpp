/*
 * Sets up a signed-in person's account for the demo: installDemoAccount() creates an AccountWorld
 * on the test server and fills its fields with settings, privacy, sessions, bots and badges. It
 * then adds routes of its own for the directory search, a drawn portrait and the uploaded photos.
 * The sign-in check is moved into the world first, and the directory route copies it from there,
 * so that order matters. The handlers run long after the function has returned, so they hold
 * copies of the local data, or the world's pointer where later changes must show.
 */
#include "demo_workspace.h"
#include "support/worlds/account_world.h"
#include "test_server.h"

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QUrlQuery>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace quorel::test {

namespace {

/// A round-ish portrait: a warm background with a lighter head and shoulders.
QByteArray portrait()
{
  // RGB32 has no transparency, so the corners around the figure keep the background colour.
  QImage picture(256, 256, QImage::Format_RGB32);
  picture.fill(QColor(0xE0, 0x8A, 0x5B));
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xFB, 0xE3, 0xD0));
  painter.drawEllipse(QRectF(88, 52, 80, 80));
  // The shoulders reach from y = 150 to y = 300 on a picture 256 high; the painter cuts them at
  // the edge, so they run off the bottom.
  painter.drawEllipse(QRectF(48, 150, 160, 150));
  // Painting is ended before the image is saved, so the painter no longer works on it.
  painter.end();
  QByteArray png;
  // The buffer writes straight into png, which therefore has to be declared first and outlive it.
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return png;
}

} // namespace

// An empty authorized function is allowed and means that the directory route asks for no sign-in.
// The returned world stays in use by the photo route, so the caller must not delete it while the
// server still answers.
AccountWorld* installDemoAccount(TestServer& server, const QJsonObject& user,
                                 std::function<bool(const TestRequest&)> authorized)
{
  auto* account = new AccountWorld(server, user, &server);
  // From here on the parameter is moved from; code below has to read account->authorized instead.
  account->authorized = std::move(authorized);
  account->password = demoPassword();
  account->personal = QJsonObject{{"birth_date", "1994-03-21"}, {"gender", "female"}};
  account->taken = {QStringLiteral("sara_rad"), QStringLiteral("teamroom"),
                    QStringLiteral("design_notes")};
  account->reserved = {QStringLiteral("admin"), QStringLiteral("support")};
  account->suggestion = QStringLiteral("demo_2026");
  // The server's settings: an IPPanel key stored (the pages never see it) and no App Store link
  // yet. Until the sender and the pattern are filled in, the sign-in shows its code in the app.
  account->adminSettings = QJsonObject{{"internal_push_channel", false},
                                       {"explore_classic", false},
                                       {"sms_ippanel_token", "demo-ippanel-key"},
                                       {"sms_from_number", "+983000505"}};
  // Privacy: the last activity shown to contacts (and Sara), exceptions on calls and stories,
  // and two blocked people.
  account->people = {
      {2, QJsonObject{{"id", 2}, {"display_name", "Sara"}, {"username", "sara"}}},
      {21, QJsonObject{{"id", 21}, {"display_name", "Reza"}, {"username", "reza"}}},
      {22, QJsonObject{{"id", 22}, {"display_name", "Nika"}, {"username", "nika"}}},
      {31, QJsonObject{{"id", 31}, {"display_name", "Omid"}, {"username", "omid"}}},
  };
  // The numbers in these lists are user ids, and each of them is a key of people above: 2 is Sara,
  // 22 Nika and 31 Omid. An id added here needs its entry there to have a name.
  account->privacy = QJsonObject{
      {"last_seen", "contacts"},
      {"show_to", QJsonArray{2}},
      {"calls",
       QJsonObject{{"mode", "contacts"}, {"allow", QJsonArray{2}}, {"deny", QJsonArray{22}}}},
      {"stories",
       QJsonObject{{"mode", "everyone"}, {"allow", QJsonArray{}}, {"deny", QJsonArray{31}}}},
  };
  // Reza and Nika; Nika is also on the deny list for calls.
  account->blocked = {21, 22};
  // Signed in on this computer, a phone and a browser.
  const auto daysAgo = [](int days) {
    // Counts back from the moment of installation, so the sessions keep the same age whenever the
    // demo is started: daysAgo(1) is this time yesterday, in UTC.
    return QDateTime::currentDateTimeUtc().addDays(-days).toString(Qt::ISODate);
  };
  // Only the first session carries "current"; the others leave the key out. The browser session
  // names its browser and has no app_version.
  account->sessions = {QJsonObject{{"id", "demo-this"},
                                   {"current", true},
                                   {"device_name", "ThinkPad X1 Carbon"},
                                   {"os", "Linux"},
                                   {"system", "Debian GNU/Linux 12.11"},
                                   {"app_version", "26.7.0"},
                                   {"ip", "5.160.12.8"},
                                   {"created_at", daysAgo(40)},
                                   {"last_seen_at", daysAgo(0)}},
                       QJsonObject{{"id", "demo-phone"},
                                   {"device_name", "Pixel 8"},
                                   {"os", "android"},
                                   {"system", "Android 14"},
                                   {"app_version", "26.6.2"},
                                   {"ip", "5.160.40.2"},
                                   {"created_at", daysAgo(90)},
                                   {"last_seen_at", daysAgo(1)}},
                       QJsonObject{{"id", "demo-web"},
                                   {"device_name", "Web"},
                                   {"os", "web"},
                                   {"browser", "Chrome"},
                                   {"system", "Windows 11"},
                                   {"ip", "37.98.1.4"},
                                   {"created_at", daysAgo(20)},
                                   {"last_seen_at", daysAgo(3)}}};
  // Two bots the reply bot can be, none connected yet; @IDs the operator can give badges to.
  account->bots = {
      QJsonObject{
          {"id", 20}, {"name", "Weather bot"}, {"username", "weatherbot"}, {"avatar_url", ""}},
      QJsonObject{{"id", 31}, {"name", "Shop bot"}, {"username", "shopbot"}, {"avatar_url", ""}}};
  account->badges = {{QStringLiteral("@demo"), QString()},
                     {QStringLiteral("@weatherbot"), QString()},
                     {QStringLiteral("@shopbot"), QStringLiteral("blue")}};
  // The directory the reply bot is chosen from: people and bots, the bot maker among them.
  const QList<QJsonObject> directory = {
      {{"id", 2}, {"display_name", "Sara Ahmadi"}, {"username", "sara_rad"}, {"is_bot", false}},
      {{"id", 9}, {"display_name", "BotFather"}, {"username", "BotFather"}, {"is_bot", true}},
      {{"id", 20}, {"display_name", "Weather bot"}, {"username", "weatherbot"}, {"is_bot", true}},
      {{"id", 31}, {"display_name", "Shop bot"}, {"username", "shopbot"}, {"is_bot", true}}};
  // The list is captured by value because the local one is gone when the first request arrives;
  // the check is copied for the same reason.
  server.route("GET", QStringLiteral("/api/v1/directory/users"),
               [directory, check = account->authorized](const TestRequest& r) {
                 // The first test guards against an empty function, since calling one would throw.
                 if (check && !check(r))
                   return TestResponse::error(401, QStringLiteral("unauthorized"),
                                              QStringLiteral("not signed in"));
                 // A missing q reads as an empty string, and so does one of blanks after trimming;
                 // both list the whole directory.
                 const QString q = r.query.queryItemValue(QStringLiteral("q")).trimmed();
                 QJsonArray found;
                 for (const QJsonObject& entry : directory) {
                   // Matches any part of either name, ignoring case: "BOT" finds BotFather,
                   // Weather bot and Shop bot, while "rad" finds Sara through her username alone.
                   if (q.isEmpty() ||
                       entry.value("display_name").toString().contains(q, Qt::CaseInsensitive) ||
                       entry.value("username").toString().contains(q, Qt::CaseInsensitive))
                     found.append(entry);
                 }
                 // No match is still a 200, with an empty array.
                 return TestResponse::json(200, found);
               });
  // Drawn once here; the handler keeps the bytes and does not paint again for each request.
  const QByteArray photo = portrait();
  server.route("GET", QStringLiteral("/media/demo/me.png"), [photo](const TestRequest&) {
    TestResponse reply;
    reply.status = 200;
    reply.body = photo;
    return reply.withHeader("Content-Type", "image/png");
  });
  // A photo the demo's user uploads is served back at the address the world gives it.
  server.route("GET", QStringLiteral("/media/avatars/<n>"), [account](const TestRequest& r) {
    // The name holds a number counted from 1: "2.png" is cut at the first dot to "2" and gives
    // index 1.
    const QString n = r.params.value(QStringLiteral("n"));
    const int index = n.section(u'.', 0, 0).toInt() - 1;
    // A name that is no number converts to 0 and so gives index -1, which ends here as a 404, like
    // a number past the last upload. The list is read through the pointer at each request, so
    // photos uploaded after the installation are found.
    if (index < 0 || index >= account->avatars.size())
      return TestResponse::error(404, QStringLiteral("not_found"), QStringLiteral("no photo"));
    TestResponse reply;
    reply.status = 200;
    reply.body = account->avatars.at(index);
    return reply;
  });
  return account;
}

} // namespace quorel::test
