// The demo's cards that stand in place of a message's text (room 54): a bot's game with a
// picture this server draws and its best scores (places 1, 2 and 5), a game without a picture,
// a contact whose number belongs to Mina (30), one whose number belongs to nobody, one with a
// number only, and one the demo user shared.

#include "demo_workspace.h"
#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QtEndian>

#include <array>

namespace quorel::test {

namespace {

constexpr qint64 kCardsRoom = 54;

quint32 crc32(const QByteArray& data)
{
  static const std::array<quint32, 256> table = [] {
    std::array<quint32, 256> t{};
    for (quint32 n = 0; n < 256; ++n) {
      quint32 c = n;
      for (int k = 0; k < 8; ++k)
        c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  quint32 c = 0xFFFFFFFFu;
  for (const char byte : data)
    c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray& out, quint32 value)
{
  char bytes[4];
  qToBigEndian(value, bytes);
  out.append(bytes, 4);
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
  appendBigEndian(png, quint32(data.size()));
  const QByteArray typed = QByteArray(type) + data;
  png.append(typed);
  appendBigEndian(png, crc32(typed));
}

// The game's picture, 320 x 180: a snake on a green board, heading for an apple. Drawn here as
// PNG bytes, so the server needs no picture files.
QByteArray snakePicture()
{
  constexpr int w = 320, h = 180, cell = 20;
  const auto inSnake = [](int cx, int cy) {
    // Cells of the snake's body, tail to head.
    static const std::array<std::pair<int, int>, 11> body{
        {{2, 6}, {3, 6}, {4, 6}, {5, 6}, {5, 5}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {9, 4}, {10, 4}}};
    for (const auto& [x, y] : body)
      if (x == cx && y == cy)
        return true;
    return false;
  };
  QByteArray raw;
  raw.reserve((w * 3 + 1) * h);
  for (int y = 0; y < h; ++y) {
    raw.append(char(0)); // no filter
    for (int x = 0; x < w; ++x) {
      const int cx = x / cell, cy = y / cell;
      const bool edge = x % cell == 0 || y % cell == 0;
      int r = (cx + cy) % 2 ? 46 : 56, g = (cx + cy) % 2 ? 125 : 140, b = (cx + cy) % 2 ? 50 : 58;
      if (inSnake(cx, cy) && !edge) {
        r = 250, g = 204, b = 21;
      } else if (cx == 13 && cy == 4) {
        const int dx = x - (13 * cell + cell / 2), dy = y - (4 * cell + cell / 2);
        if (dx * dx + dy * dy <= 64)
          r = 220, g = 38, b = 38;
      }
      raw.append(char(r)).append(char(g)).append(char(b));
    }
  }
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  QByteArray header;
  appendBigEndian(header, w);
  appendBigEndian(header, h);
  header.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
  appendChunk(png, "IHDR", header);
  // qCompress puts the length in front of a zlib stream.
  appendChunk(png, "IDAT", qCompress(raw).mid(4));
  appendChunk(png, "IEND", {});
  return png;
}

} // namespace

void installDemoCards(ChatWorld& world, qint64 myId)
{
  const QDateTime start(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
  const auto at = [&](int minutes) { return start.addSecs(minutes * 60).toString(Qt::ISODate); };
  world.addRoom({{"id", kCardsRoom},
                 {"type", "group"},
                 {"name", "Showcase cards"},
                 {"role", "member"},
                 {"created_at", start.toString(Qt::ISODate)}});
  const QByteArray picture = snakePicture();
  world.server().route("GET", "/media/games/snake.png", [picture](const TestRequest&) {
    TestResponse reply;
    reply.status = 200;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
    reply.body = picture;
    return reply;
  });

  const auto say = [&](qint64 author, const char* name, int minutes, const QJsonObject& meta) {
    addSeedMessage(world, kCardsRoom, author, QString::fromUtf8(name), QString(), at(minutes),
                   {{"meta", meta}});
  };
  say(3, "Kian", 70,
      {{"game",
        QJsonObject{{"title", "Snake"},
                    {"description", "Eat the apples, grow longer and never bite your own tail."},
                    {"photo_url", "/media/games/snake.png"}}},
       {"game_scores", QJsonArray{QJsonObject{{"position", 1}, {"name", "Sara"}, {"score", 420}},
                                  QJsonObject{{"position", 2}, {"name", "Kian"}, {"score", 315}},
                                  QJsonObject{{"position", 5}, {"name", "Demo"}, {"score", 90}}}}});
  say(2, "Sara", 71,
      {{"game",
        QJsonObject{{"title", "Quiz night"}, {"description", "Ten questions, one minute each."}}}});
  say(2, "Sara", 72,
      {{"contact", QJsonObject{{"first_name", "Mina"},
                               {"last_name", "Karimi"},
                               {"phone_number", "+98 912 123 4567"}}}});
  say(3, "Kian", 73,
      {{"contact", QJsonObject{{"first_name", "Ali"},
                               {"last_name", "Rezaei"},
                               {"phone_number", "+98 935 000 1122"}}}});
  say(2, "Sara", 74, {{"contact", QJsonObject{{"phone_number", "+98 912 123 4567"}}}});
  say(myId, "Demo", 75,
      {{"contact", QJsonObject{{"first_name", "نگار"}, {"phone_number", "+98 901 555 0101"}}}});
}

} // namespace quorel::test
