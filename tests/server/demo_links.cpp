// The demo's previews of web links (room 56, "Link previews"): messages whose meta carries the
// preview of the address in their text, with pictures this server draws and serves under
// /media/links/: big ones (1200 x 630, 1200 x 400, 360 x 300) and small ones (200 x 200,
// 300 x 300), a preview without a picture, one whose picture cannot be had, and one in Persian.

#include "demo_workspace.h"
#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtGui/QImage>

#include <cmath>

namespace quorel::test {

namespace {

// Used both when the room is added and for each message, so the two can't drift apart.
constexpr qint64 kLinksRoom = 56;

// QJsonValue reads a const char* as UTF-8, so the Persian text can go straight into the link
// object below.
constexpr const char* kTeaText =
    "آب کمتر داغ و دم کوتاه‌تر: شیرین و بی‌تلخی.";

/// Diagonal bands from `from` to `to` with a circle in the middle: something to tell apart
/// when cropped. Drawn pixel by pixel, so the server needs no fonts or paint engine.
QByteArray picture(int width, int height, QColor from, QColor to)
{
  // RGB32 keeps one 32-bit QRgb per pixel, which is what allows the cast of scanLine below; a
  // format with another pixel size would break it.
  QImage image(width, height, QImage::Format_RGB32);
  // The radius is 22% of the shorter side: 138.6 pixels for 1200 x 630, 44 for 200 x 200.
  const double r = std::min(width, height) * 0.22;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // Runs from 0 in the top left corner to just under 1 in the bottom right, so the mixed
      // colour stays between the two given ones and within the range fromRgbF accepts.
      const double t = double(x + y) / double(width + height);
      // Stripes are 40 pixels wide, measured along x + y: sums 0 to 39 are lightened, 40 to 79 are
      // not, 80 to 119 are again.
      const bool band = int((x + y) / 40) % 2 == 0;
      QColor c = QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                                  from.greenF() + (to.greenF() - from.greenF()) * t,
                                  from.blueF() + (to.blueF() - from.blueF()) * t);
      if (band)
        c = c.lighter(108);
      // Tested last, so that the circle covers the stripes.
      if (std::hypot(x - width / 2.0, y - height / 2.0) < r)
        c = QColor(255, 244, 214);
      row[x] = c.rgb();
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

} // namespace

void installDemoLinks(ChatWorld& world, qint64 myId)
{
  const QDateTime start(QDate(2024, 5, 3), QTime(11, 0), Qt::UTC);
  const auto at = [&](int minutes) { return start.addSecs(minutes * 60).toString(Qt::ISODate); };
  world.addRoom({{"id", kLinksRoom},
                 {"type", "group"},
                 {"name", "Link previews"},
                 {"role", "member"},
                 {"created_at", start.toString(Qt::ISODate)}});

  // The route's handler outlives this function, so it shares ownership of the pictures. All five
  // are drawn here, at installation, and not on request.
  auto files = std::make_shared<QHash<QString, QByteArray>>();
  files->insert("tea.png", picture(1200, 630, QColor(46, 125, 50), QColor(165, 214, 167)));
  files->insert("banner.png", picture(1200, 400, QColor(21, 101, 192), QColor(144, 202, 249)));
  files->insert("card.png", picture(360, 300, QColor(123, 31, 162), QColor(206, 147, 216)));
  files->insert("mug.png", picture(200, 200, QColor(191, 54, 12), QColor(255, 171, 145)));
  files->insert("square.png", picture(300, 300, QColor(0, 105, 92), QColor(128, 203, 196)));
  // One route serves them all by name. A name that isn't in the hash gets a 404, and the last
  // message below relies on that for missing.png.
  world.server().route("GET", "/media/links/<name>", [files](const TestRequest& r) {
    const QString name = r.params.value("name");
    if (!files->contains(name))
      return TestResponse::error(404, "not_found", "No such picture");
    TestResponse reply;
    reply.status = 200;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
    reply.body = files->value(name);
    return reply;
  });

  // Wraps the link as meta.link, where the preview travels with the message. Nothing is fetched
  // from the address: the preview is just what is written here.
  const auto say = [&](qint64 author, const char* name, int minutes, const char* body,
                       QJsonObject link) {
    addSeedMessage(world, kLinksRoom, author, QString::fromUtf8(name), QString::fromUtf8(body),
                   at(minutes), {{"meta", QJsonObject{{"link", link}}}});
  };
  // The address stands both in the text and in the link, and image_w and image_h repeat the size
  // passed to picture() above. Keep each pair equal when changing either.
  say(2, "Sara", 0, "Have you read this? https://tea.example/green-tea",
      {{"url", "https://tea.example/green-tea"},
       {"site_name", "Tea Journal"},
       {"title", "A guide to brewing green tea"},
       {"description", "Cooler water, shorter steeping and a second infusion: how to get the "
                       "sweetness out of green tea without the bitterness."},
       {"image", "/media/links/tea.png"},
       {"image_w", 1200},
       {"image_h", 630}});
  // Three times as wide as high, against about 1.9 for the tea picture.
  say(myId, "Demo", 2, "The conference page: https://conf.example/2024",
      {{"url", "https://conf.example/2024"},
       {"site_name", "Conf 2024"},
       {"title", "Three days of talks on building calm software"},
       {"description", "Tickets, the programme and where to stay."},
       {"image", "/media/links/banner.png"},
       {"image_w", 1200},
       {"image_h", 400}});
  // The mug and the square in the next message are the two pictures with equal sides.
  say(3, "Kian", 4, "This mug https://shop.example/mug",
      {{"url", "https://shop.example/mug"},
       {"site_name", "Shop"},
       {"title", "Stoneware mug, 350 ml"},
       {"description", "Glazed by hand; every one is a little different."},
       {"image", "/media/links/mug.png"},
       {"image_w", 200},
       {"image_h", 200}});
  say(2, "Sara", 6, "این را ببین https://fa.example/article",
      {{"url", "https://fa.example/article"},
       {"site_name", "مجله‌ی چای"},
       {"title", "راهنمای دم کردن چای سبز"},
       {"description", kTeaText},
       {"image", "/media/links/square.png"},
       {"image_w", 300},
       {"image_h", 300}});
  // 360 / 300 is exactly 1.2, so this is the case on the boundary; one pixel more or less would
  // move it to one side. It has no description either.
  say(myId, "Demo", 8, "Card: https://cards.example/p/7",
      {{"url", "https://cards.example/p/7"},
       {"site_name", "Cards"},
       {"title", "A picture exactly 1.2 times as wide as high"},
       {"image", "/media/links/card.png"},
       {"image_w", 360},
       {"image_h", 300}});
  // Has no image keys at all, unlike the last message, which names a picture that can't be had.
  say(3, "Kian", 10, "Docs: https://docs.example/start",
      {{"url", "https://docs.example/start"},
       {"site_name", "Docs"},
       {"title", "Getting started"},
       {"description", "Install, sign in, send your first message."}});
  // The size is still given though the picture answers 404, so a client learns of the failure only
  // when it loads the image. There is no site name or description.
  say(2, "Sara", 12, "Gone: https://gone.example/x",
      {{"url", "https://gone.example/x"},
       {"title", "A page whose picture is gone"},
       {"image", "/media/links/missing.png"},
       {"image_w", 1200},
       {"image_h", 630}});
}

} // namespace quorel::test
