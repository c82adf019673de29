// Map tiles for the map pictures: GET /api/v1/tiles/<z>/<x>/<y>.png draws a 256-pixel PNG on
// the spot, a checker of two land colours with the tile's "z/x/y" written large in dark
// blocks, so a screenshot shows which tile landed where. A test can make a tile fail its first
// tries. The demo's polls (their routes, a group poll Nima votes on) and its places.

#include "demo_workspace.h"
#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QTimer>
#include <QtCore/QUuid>
#include <QtGui/QImage>

#include <array>
#include <memory>

namespace quorel::test {

namespace {

// Digits and the slash as 3 x 5 blocks, row by row from the top (bit 2 is the left column).
const std::array<std::array<int, 5>, 11> kGlyphs{{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
    {1, 1, 2, 4, 4},
}};

// Fills a w x h block of `image` at (left, top) with `colour`, clipped to the image.
void fill(QImage& image, int left, int top, int w, int h, QRgb colour)
{
  // The limits are cut to the image before the loop, so a block partly or wholly outside costs
  // nothing and setPixel gets valid positions only.
  for (int y = std::max(0, top); y < std::min(image.height(), top + h); ++y)
    for (int x = std::max(0, left); x < std::min(image.width(), left + w); ++x)
      image.setPixel(x, y, colour);
}

// Drawn pixel by pixel (no painter, no fonts): the server also runs without a GUI.
QByteArray drawTile(int z, int x, int y)
{
  QImage image(256, 256, QImage::Format_RGB32);
  // Tiles that share a side differ by one in x + y, so they always get different colours.
  const bool even = (x + y) % 2 == 0;
  image.fill(even ? qRgb(0xDD, 0xE8, 0xD0) : qRgb(0xF2, 0xEF, 0xE6));
  const QRgb edge = qRgb(0xB0, 0xA8, 0x98);
  // Only the top and left edges are drawn. The neighbours supply the other two, which keeps the
  // grid lines one pixel wide.
  fill(image, 0, 0, 256, 1, edge);
  fill(image, 0, 0, 1, 256, edge);
  const QByteArray label =
      QByteArray::number(z) + '/' + QByteArray::number(x) + '/' + QByteArray::number(y);
  // A character takes 4 blocks: 3 columns and a gap. "5/20/12" has 7 characters, and 240 / 28 = 8
  // is capped at 6; a label of 16 characters, the longest at zoom 19, gets blocks of 3 pixels.
  const int block = std::max(1, std::min(6, 240 / (int(label.size()) * 4)));
  // The last character needs no gap after it, so one block is taken off: 7 characters at 6 pixels
  // are 162 wide and start at 47.
  const int width = int(label.size()) * 4 * block - block;
  int left = (256 - width) / 2;
  const int top = 128 - 5 * block / 2;
  for (const char c : label) {
    // Entry 10 is the slash. Anything but a digit or a slash would index outside the table, so the
    // numbers must not be negative; the tile route checks that before it draws.
    const auto& glyph = kGlyphs[c == '/' ? 10 : c - '0'];
    // The mask starts at 4 for the left column and moves right: a row of 6 fills the left and
    // middle blocks.
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (glyph[row] & (4 >> col))
          fill(image, left + col * block, top + row * block, block, block, qRgb(0x33, 0x44, 0x66));
    left += 4 * block;
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

constexpr qint64 kPollRoom = 67;
constexpr qint64 kPlaceRoom = 68;
constexpr qint64 kNima = 39;

// A poll as the server keeps it: who chose what.
struct DemoPoll
{
  qint64 room = 0;
  qint64 creator = 0;
  QString question;
  // An answer is known by its index here; the votes store these indexes, so the order must not
  // change once someone has voted.
  QStringList options;
  bool multiple = false;
  bool anonymous = false;
  // "always" shows the counts to everybody, "after_vote" to those who have voted; with any other
  // value they appear once the poll is closed.
  QString results = "always";
  // Empty means no closing time, and the key is then left out of the view.
  QString closesAt;
  bool closed = false;
  // Option indexes by user id. An empty list is a withdrawn vote, which counts as not having
  // voted.
  QHash<qint64, QList<int>> votes;

  // The poll as `me` reads it.
  QJsonObject view(qint64 me) const
  {
    const QList<int> mine = votes.value(me);
    // The account has not voted on the workshop poll, whose results are "after_vote", so it sees
    // no counts until it votes or the poll closes.
    const bool show = results == "always" || closed || (results == "after_vote" && !mine.isEmpty());
    QJsonArray opts;
    for (int i = 0; i < options.size(); ++i) {
      QJsonObject o{{"text", options[i]}};
      // Hidden counts are left out rather than sent as 0, so the two cannot be confused.
      if (show) {
        int n = 0;
        for (const QList<int>& v : votes)
          n += v.contains(i) ? 1 : 0;
        o.insert("votes", n);
      }
      opts.append(o);
    }
    // Counts people, not choices: someone who picked two days is one voter with two votes. The
    // number is sent even while the counts are hidden.
    int voters = 0;
    for (const QList<int>& v : votes)
      voters += v.isEmpty() ? 0 : 1;
    QJsonArray my;
    for (const int i : mine)
      my.append(i);
    QJsonObject out{
        {"question", question},   {"options", opts},      {"my_votes", my},
        {"closed", closed},       {"show_results", show}, {"multiple", multiple},
        {"anonymous", anonymous}, {"voters", voters},     {"can_close", creator == me && !closed}};
    if (!closesAt.isEmpty())
      out.insert("closes_at", closesAt);
    return out;
  }
};

} // namespace

// Seeds the polls and the messages that point to them, then adds the routes that read, vote on,
// close and create polls. The routes share one table of polls, and each change is followed by a
// frame or a new message that names the poll.
void installDemoPlaces(ChatWorld& world, qint64 myId)
{
  TestServer& server = world.server();
  // Held by the route handlers and the timer, so it outlives this function.
  auto polls = std::make_shared<QHash<qint64, DemoPoll>>();
  // Raised before use, so the first poll a client creates is 101, clear of the low ids seeded
  // here.
  auto nextPoll = std::make_shared<qint64>(100);
  const QDateTime start(QDate(2024, 5, 2), QTime(9, 0), Qt::UTC);
  const auto at = [&](int minutes) { return start.addSecs(minutes * 60).toString(Qt::ISODate); };
  world.addUser({{"id", kNima}, {"username", "nima"}, {"display_name", "Nima"}});
  world.addRoom({{"id", kPollRoom},
                 {"type", "group"},
                 {"name", "Showcase lunch poll"},
                 {"role", "member"},
                 {"created_at", start.toString(Qt::ISODate)}});
  world.addRoom({{"id", kPlaceRoom},
                 {"type", "group"},
                 {"name", "Showcase meeting point"},
                 {"role", "member"},
                 {"created_at", start.toString(Qt::ISODate)}});

  DemoPoll lunch;
  lunch.room = kPollRoom;
  lunch.creator = 2;
  lunch.question = "Where shall we have lunch on Thursday?";
  lunch.options = {"The kebab place", "Pizza by the park", "Bring our own"};
  lunch.votes.insert(2, {0});
  lunch.votes.insert(3, {1});
  // The key must be the number in the message's `meta`, which is how a client finds the poll.
  polls->insert(1, lunch);
  addSeedMessage(world, kPollRoom, 2, "Sara", QString(), at(10),
                 {{"kind", "poll"}, {"meta", QJsonObject{{"poll", 1}}}});
  DemoPoll days;
  days.room = kPollRoom;
  days.creator = myId;
  days.question = "Which days suit you for the workshop?";
  days.options = {"Saturday", "Sunday", "Monday"};
  days.multiple = true;
  days.anonymous = true;
  days.results = "after_vote";
  // Kian chose Saturday and Monday: one voter, two votes.
  days.votes.insert(3, {0, 2});
  polls->insert(2, days);
  addSeedMessage(world, kPollRoom, myId, "Demo", QString(), at(12),
                 {{"kind", "poll"}, {"meta", QJsonObject{{"poll", 2}}}});

  // The bubble showcase's poll.
  DemoPoll showcase;
  // No room and no message are set here; the poll is only served under id 5.
  showcase.creator = 2;
  showcase.question = "Lunch at one?";
  showcase.options = {"Yes", "No", "Make it two"};
  showcase.votes.insert(2, {0});
  showcase.votes.insert(3, {2});
  polls->insert(5, showcase);

  // The poll of the feed's community (demo_feed.cpp).
  DemoPoll walk;
  walk.room = kDemoPhotoWalks;
  walk.creator = 3;
  walk.question = "Where shall we walk next?";
  walk.options = {"Darband", "The old bazaar", "Nature bridge at night"};
  // Two votes for the bazaar, one for the bridge and none for Darband, so one answer shows a zero.
  walk.votes.insert(2, {1});
  walk.votes.insert(46, {1});
  walk.votes.insert(47, {2});
  polls->insert(kDemoFeedPoll, walk);

  addSeedMessage(
      world, kPlaceRoom, kNima, "Nima", "We meet here, by the north gate.", at(20),
      {{"kind", "location"},
       {"meta", QJsonObject{{"location", QJsonObject{{"lat", 35.6997}, {"lng", 51.338}}}}}});
  // The same kind of message without text, so a place is shown both with and without a caption.
  addSeedMessage(
      world, kPlaceRoom, myId, "Demo", QString(), at(22),
      {{"kind", "location"},
       {"meta", QJsonObject{{"location", QJsonObject{{"lat", 35.7219}, {"lng", 51.3347}}}}}});

  // Nima votes on the lunch poll a few seconds after it was first read.
  auto scripted = std::make_shared<bool>(false);
  server.route("GET", "/api/v1/polls/<id>", [polls, myId, scripted, &server](const TestRequest& r) {
    const qint64 id = r.params.value("id").toLongLong();
    if (!polls->contains(id))
      return TestResponse::error(404, "not_found", "No such poll");
    // The flag is set before the timer starts, so repeated reads cannot schedule a second vote.
    if (id == 1 && !*scripted) {
      *scripted = true;
      // With the server as context the timer dies with it, and the callback cannot run on a
      // destroyed server.
      QTimer::singleShot(5000, &server, [polls, &server] {
        (*polls)[1].votes.insert(kNima, {2});
        // The frame names the poll but carries no counts, as those depend on the reader. The vote
        // is stored first, so a client that reads the poll again on this frame sees it.
        server.sendFrame({{"t", "poll"}, {"poll", 1}});
      });
    }
    return TestResponse::json(200, polls->value(id).view(myId));
  });
  server.route("PUT", "/api/v1/polls/<id>/vote", [polls, myId, &server](const TestRequest& r) {
    const qint64 id = r.params.value("id").toLongLong();
    if (!polls->contains(id))
      return TestResponse::error(404, "not_found", "No such poll");
    // Points into the table. Adding a poll could move the entries, so insert none while `p` is in
    // use.
    DemoPoll& p = (*polls)[id];
    if (p.closed)
      return TestResponse::error(409, "poll_closed", "The poll is closed");
    QList<int> chosen;
    // Whatever is not a number becomes -1 and is dropped, as is an index past the end: [0, 7, "x"]
    // on three options leaves [0].
    for (const QJsonValue v : r.jsonObject().value("options").toArray())
      if (v.toInt(-1) >= 0 && v.toInt() < p.options.size())
        chosen.append(v.toInt());
    if (!p.multiple && chosen.size() > 1)
      return TestResponse::error(400, "bad_request", "One answer only");
    // Replaces the account's earlier choice; an empty list takes the vote back.
    p.votes.insert(myId, chosen);
    server.sendFrame({{"t", "poll"}, {"poll", id}});
    return TestResponse::json(200, p.view(myId));
  });
  server.route("POST", "/api/v1/polls/<id>/close", [polls, myId, &server](const TestRequest& r) {
    const qint64 id = r.params.value("id").toLongLong();
    // The contains test must come first, because operator[] would add an empty poll for an unknown
    // id. An unknown poll and someone else's get the same answer. Closing twice succeeds.
    if (!polls->contains(id) || (*polls)[id].creator != myId)
      return TestResponse::error(403, "forbidden", "Not yours to close");
    (*polls)[id].closed = true;
    server.sendFrame({{"t", "poll"}, {"poll", id}});
    return TestResponse::json(200, (*polls)[id].view(myId));
  });
  server.route(
      "POST", "/api/v1/rooms/<id>/polls",
      [polls, nextPoll, myId, w = &world](const TestRequest& r) {
        const qint64 room = r.params.value("id").toLongLong();
        const QJsonObject body = r.jsonObject();
        QStringList options;
        for (const QJsonValue v : body.value("options").toArray())
          options << v.toString();
        if (body.value("question").toString().trimmed().isEmpty() || options.size() < 2)
          return TestResponse::error(400, "bad_request", "A question and two answers");
        // Taken after the checks, so a refused request uses up no number.
        const qint64 id = ++*nextPoll;
        DemoPoll p;
        p.room = room;
        p.creator = myId;
        p.question = body.value("question").toString();
        p.options = options;
        p.multiple = body.value("multiple").toBool();
        p.anonymous = body.value("anonymous").toBool();
        p.results = body.value("results").toString("always");
        p.closesAt = body.value("closes_at").toString();
        // Stored before the message goes out, so whoever receives the message can already read its
        // poll.
        polls->insert(id, p);
        // The client's own message id is passed on, which lets it match this record to what it
        // sent; a random one stands in when it gave none.
        const QJsonObject record = w->addMessage(
            room,
            {{"author_id", myId},
             {"author_name", "Demo"},
             {"kind", "poll"},
             {"body", ""},
             {"client_msg_id", body.value("client_msg_id")
                                   .toString(QUuid::createUuid().toString(QUuid::WithoutBraces))},
             {"meta", QJsonObject{{"poll", id}}},
             {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}},
            true);
        return TestResponse::json(201, record);
      });
}

// `failures` tells how many first tries of a tile are refused; an empty function refuses none.
void installMapTiles(TestServer& server, std::function<int(int, int, int)> failures)
{
  auto asked = std::make_shared<QHash<QString, int>>();
  server.route("GET", "/api/v1/tiles/<z>/<x>/<file>", [asked, failures](const TestRequest& r) {
    const QString file = r.params.value("file");
    bool okZ = false, okX = false, okY = false;
    const int z = r.params.value("z").toInt(&okZ);
    const int x = r.params.value("x").toInt(&okX);
    // Without the .png ending okY stays false, and the check below answers 404.
    const int y = file.endsWith(".png") ? file.chopped(4).toInt(&okY) : 0;
    // Zoom z has 2^z tiles each way, so at zoom 3 x and y run from 0 to 7. The range of z is
    // tested first because the shift is only defined for a sensible z.
    if (!okZ || !okX || !okY || z < 0 || z > 19 || x < 0 || y < 0 || x >= (1 << z) || y >= (1 << z))
      return TestResponse::error(404, "not_found", "No such tile");
    const QString key = r.params.value("z") + '/' + r.params.value("x") + '/' + file;
    // Counted per tile, and for valid ones only. With 2 failures the first and second requests get
    // 503 and the third gets the picture.
    const int n = ++(*asked)[key];
    // The test for an empty function comes first, since calling one throws.
    if (failures && n <= failures(z, x, y))
      return TestResponse::error(503, "unavailable", "Tile not ready");
    TestResponse reply;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
    reply.body = drawTile(z, x, y);
    return reply;
  });
}

} // namespace quorel::test
