// The media viewer's room: pictures of unusual shapes, an SVG picture and two videos, served
// by the loopback server with Range support so that players can seek.

#include "demo_workspace.h"

#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <functional>
#include <memory>

namespace quorel::test {

namespace {

// The author ids match the names that say() picks below: myId is Demo, kSara is Sara, and anyone
// else is written as Kian.
constexpr qint64 kRoom = 61;
constexpr qint64 kSara = 2;
constexpr qint64 kKian = 3;

/// Bands of colour across the picture, so that zooming and panning show.
QByteArray bands(int width, int height, QColor from, QColor to, const char* format)
{
  // Format_RGB32 stores one 32-bit value per pixel, which is what lets scanLine() be read as an
  // array of QRgb below.
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // The cast keeps this from being an integer division, which would give 0 for every x. t runs
      // from 0 at the left edge to just under 1 at the right.
      const double t = double(x) / width;
      // Squares of 40 pixels alternate like a chessboard. Pixel (50, 10) is in square (1, 0),
      // whose sum is odd, so it is darkened to 85 %; pixel (50, 50) is in square (1, 1) and keeps
      // its full colour.
      const bool line = (x / 40 + y / 40) % 2 == 0;
      const double shade = line ? 1.0 : 0.85;
      row[x] = qRgb(int((from.red() + (to.red() - from.red()) * t) * shade),
                    int((from.green() + (to.green() - from.green()) * t) * shade),
                    int((from.blue() + (to.blue() - from.blue()) * t) * shade));
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, 85);
  return bytes;
}

/// A 3-second clip of ffmpeg's test picture with a tone; a few placeholder bytes without ffmpeg.
QByteArray clip(const QString& name, const QStringList& codecs)
{
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  // The directory and the clip in it are removed when this function returns, so the bytes are read
  // into memory before that.
  QTemporaryDir dir;
  if (ffmpeg.isEmpty() || !dir.isValid())
    return QByteArray(16, '\0');
  const QString out = dir.filePath(name);
  QProcess p;
  // The two lavfi inputs are the picture and the tone. The codec options follow both inputs and
  // stand just before the output path, because ffmpeg applies options to the file named after
  // them.
  p.start(ffmpeg,
          QStringList{QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                      QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc=duration=3:size=640x360:rate=25"),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=330:duration=3"), QStringLiteral("-shortest")}
              << codecs << out);
  // Blocks for up to a minute. A process that cannot start, runs too long or exits with an error
  // ends in the same 16 placeholder bytes as a machine without ffmpeg.
  if (!p.waitForFinished(60000) || p.exitCode() != 0)
    return QByteArray(16, '\0');
  QFile f(out);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(16, '\0');
}

// One entry of the viewer's file table: how to make the bytes, their content type, and the bytes
// once made.
struct ServedFile
{
  std::function<QByteArray()> make;
  QByteArray type;
  QByteArray bytes = {};
  // A flag of its own, so that a result counts as made whatever its bytes are, even if there are
  // none.
  bool made = false;
};

} // namespace

void installDemoViewer(ChatWorld& world, TestServer& server, qint64 myId)
{
  // Shared with the route below, which keeps the table alive after this function has returned.
  auto files = std::make_shared<QHash<QString, ServedFile>>();
  // Puts a picture in the table and returns the attachment record that points at it, so the
  // address, name and sizes in the message agree with the file served.
  const auto picture = [&](const QString& name, int w, int h, QColor from, QColor to, qint64 id) {
    // The maker copies its values, since it runs at the first request, long after these parameters
    // are gone.
    files->insert(name, {[=] { return bands(w, h, from, to, "JPEG"); }, "image/jpeg"});
    return QJsonObject{{"id", id},     {"url", QStringLiteral("/media/viewer/") + name},
                       {"name", name}, {"mime", "image/jpeg"},
                       {"width", w},   {"height", h}};
  };
  const QJsonObject panorama = picture(QStringLiteral("panorama.jpg"), 4000, 900,
                                       QColor(30, 60, 120), QColor(240, 170, 90), 6101);
  const QJsonObject tall = picture(QStringLiteral("tower.jpg"), 700, 2400, QColor(20, 110, 90),
                                   QColor(200, 220, 120), 6102);
  const QJsonObject square = picture(QStringLiteral("square.jpg"), 1200, 1200, QColor(120, 40, 90),
                                     QColor(250, 200, 210), 6103);
  files->insert(QStringLiteral("badge.svg"),
                {[] {
                   return QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='120' "
                                     "height='120'><circle cx='60' cy='60' r='50' "
                                     "fill='#2F8CFF'/></svg>");
                 },
                 "image/svg+xml"});
  const QJsonObject svg{{"id", 6104},          {"url", "/media/viewer/badge.svg"},
                        {"name", "badge.svg"}, {"mime", "image/svg+xml"},
                        {"width", 120},        {"height", 120}};
  // ffmpeg is not started here but at the first request for the clip, so installing the room stays
  // quick.
  files->insert(QStringLiteral("clip.mp4"),
                {[] {
                   return clip(QStringLiteral("clip.mp4"),
                               {QStringLiteral("-c:v"), QStringLiteral("libx264"),
                                QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                                QStringLiteral("-c:a"), QStringLiteral("aac")});
                 },
                 "video/mp4"});
  files->insert(QStringLiteral("clip.webm"),
                {[] {
                   return clip(QStringLiteral("clip.webm"),
                               {QStringLiteral("-c:v"), QStringLiteral("libvpx-vp9"),
                                QStringLiteral("-deadline"), QStringLiteral("realtime"),
                                QStringLiteral("-c:a"), QStringLiteral("libopus")});
                 },
                 "video/webm"});
  // Each video with a still that stands for it until it plays.
  const QJsonObject mp4{
      {"id", 6105},
      {"url", "/media/viewer/clip.mp4"},
      {"name", "clip.mp4"},
      {"mime", "video/mp4"},
      {"width", 640},
      {"height", 360},
      {"duration_ms", 3000},
      {"preview", demoScenePreview({640, 360, 0x1E3C78, 0xF0AA5A, 0x145A50, 0.4})}};
  // No sizes: laid out at 16:9 until the player knows better.
  const QJsonObject webm{
      {"id", 6106},
      {"url", "/media/viewer/clip.webm"},
      {"name", "clip.webm"},
      {"mime", "video/webm"},
      {"duration_ms", 3000},
      {"preview", demoScenePreview({640, 360, 0x78285A, 0xFAC8D2, 0x3C5A46, 0.6})}};

  // The name in the address is the key of the table; a name that is not in it gets a 404.
  server.route("GET", QStringLiteral("/media/viewer/<name>"), [files](const TestRequest& r) {
    const auto it = files->find(r.params.value(QStringLiteral("name")));
    if (it == files->end())
      return TestResponse::text(404, QStringLiteral("not found"));
    // Each file is made once and its bytes are kept. Players ask for a video in many ranges, and
    // these must all be cut from the same bytes.
    if (!it->made) {
      it->bytes = it->make();
      it->made = true;
    }
    return rangedReply(r, it->bytes, it->type);
  });

  world.addRoom({{"id", kRoom},
                 {"type", "group"},
                 {"name", "Viewer"},
                 {"role", "member"},
                 {"created_at", "2024-06-01T09:00:00Z"}});
  int minute = 0;
  // Posts one message, a minute after the one before: the first is at 09:00, the sixth at 09:05.
  // The client id is built from the last seq before the message is added, so it carries the number
  // that comes next.
  const auto say = [&](qint64 author, const QString& body, const QJsonArray& attachments) {
    world.addMessage(kRoom,
                     {{"author_id", author},
                      {"author_name", author == myId    ? QStringLiteral("Demo")
                                      : author == kSara ? QStringLiteral("Sara")
                                                        : QStringLiteral("Kian")},
                      {"body", body},
                      {"client_msg_id", QStringLiteral("viewer-%1").arg(world.lastSeq(kRoom) + 1)},
                      {"created_at", QDateTime(QDate(2024, 6, 1), QTime(9, 0), Qt::UTC)
                                         .addSecs(60 * minute++)
                                         .toString(Qt::ISODate)},
                      {"attachments", attachments}});
  };
  say(kSara, QStringLiteral("The whole valley in one picture."), {panorama});
  say(kKian, QString(), {tall});
  say(kSara, QStringLiteral("Our badge (a drawing, not a photo)."), {svg});
  say(myId, QString(), {square});
  say(kKian, QStringLiteral("A short clip."), {mp4});
  say(kSara, QString(), {webm});
  // Comes after the last say(), so that the read mark covers all the messages and the room opens
  // with nothing new.
  world.patchRoom(kRoom, {{"last_read_seq", world.lastSeq(kRoom)}});
}

} // namespace quorel::test
