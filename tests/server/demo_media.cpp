// A room whose messages carry media served by the loopback server itself: pictures drawn at
// start (JPEG and PNG, wide, tall and plain), a short video (made with ffmpeg when the machine
// has it, else a few placeholder bytes: only its card is drawn in the chat), two albums, two
// voice notes and a music file (short WAV tones), a story answer and a PDF.

#include "demo_workspace.h"

#include "support/worlds/chat_world.h"
#include "test_server.h"

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <QtCore/QtMath>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <functional>
#include <memory>

namespace quorel::test {

namespace {

// User ids of the two other authors. `say` below names any author who is neither the account nor
// kSara "Kian", so a third one needs a branch there.
constexpr qint64 kSara = 2;
constexpr qint64 kKian = 3;

// A fixed UTC time, so the room shows the same dates on each run and in each time zone.
QDateTime mediaSeedStart()
{
  return QDateTime(QDate(2024, 5, 2), QTime(10, 0), Qt::UTC);
}

/// A landscape of sorts: a sky from `top` to `horizon`, ground below it, a sun. Drawn pixel by
/// pixel, so no font or paint engine is needed on a server without a GUI.
QImage drawScene(int width, int height, QColor top, QColor horizon, QColor ground, double sunX)
{
  QImage image(width, height, QImage::Format_RGB32);
  // The horizon lies 62% of the way down, in whole pixels: a height of 427 gives row 264.
  const int line = height * 62 / 100;
  // Sizes follow the picture, so a small drawing keeps the composition. At 640 x 427 with sunX 0.7
  // the sun has a radius of 38.4 around (448, 145.2).
  const double sunR = std::min(width, height) * 0.09;
  const double cx = width * sunX, cy = line * 0.55;
  for (int y = 0; y < height; ++y) {
    // The cast holds only for a format of 32 bits a pixel, as RGB32 is.
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      QColor c;
      if (y < line) {
        const double t = double(y) / line;
        c = QColor::fromRgbF(top.redF() + (horizon.redF() - top.redF()) * t,
                             top.greenF() + (horizon.greenF() - top.greenF()) * t,
                             top.blueF() + (horizon.blueF() - top.blueF()) * t);
        // Tested in the sky branch only, so the sun cannot spill over the ground.
        if (std::hypot(x - cx, y - cy) < sunR)
          c = QColor(255, 236, 170);
      } else {
        const double t = double(y - line) / std::max(1, height - line);
        // Gentle stripes, like light on water or fields.
        const double wave = 0.06 * std::sin(x * 0.05 + y * 0.3);
        // The ground darkens to about 60% at the bottom edge. The wave adds or takes up to 0.06,
        // so a very bright or dark channel could leave the 0 to 1 that fromRgbF accepts; hence the
        // clamp.
        c = QColor::fromRgbF(std::clamp(ground.redF() * (1 - 0.4 * t) + wave, 0.0, 1.0),
                             std::clamp(ground.greenF() * (1 - 0.4 * t) + wave, 0.0, 1.0),
                             std::clamp(ground.blueF() * (1 - 0.4 * t) + wave, 0.0, 1.0));
      }
      row[x] = c.rgb();
    }
  }
  return image;
}

// Quality governs the loss in a JPEG; for PNG it only trades size against time.
QByteArray encoded(const QImage& image, const char* format, int quality = 85)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, quality);
  return bytes;
}

/// A mono 16-bit WAV of `seconds` of a tone at `hz` that fades in and out.
QByteArray toneWav(double seconds, double hz)
{
  constexpr int rate = 16000;
  // 1.6 seconds make 25600 samples, so 51200 bytes of sound.
  const int samples = int(seconds * rate);
  QByteArray pcm(samples * 2, '\0');
  for (int i = 0; i < samples; ++i) {
    const double t = double(i) / rate;
    // Full volume is reached after 1/8 second and left 1/8 second before the end; a hard stop in
    // mid-wave would be heard as a click.
    const double fade = std::min({1.0, t * 8, (seconds - t) * 8});
    // The peak of 9000 stays well inside the 16-bit range, so the cast cannot overflow.
    const auto v = qint16(std::sin(2 * M_PI * hz * t) * 9000 * fade);
    qToLittleEndian<qint16>(v, pcm.data() + 2 * i);
  }
  QByteArray wav;
  // Header numbers are little-endian on any host. The explicit length matters, as most of these
  // bytes are zero and would end a C string.
  const auto u32 = [&wav](quint32 v) {
    char b[4];
    qToLittleEndian<quint32>(v, b);
    wav.append(b, 4);
  };
  const auto u16 = [&wav](quint16 v) {
    char b[2];
    qToLittleEndian<quint16>(v, b);
    wav.append(b, 2);
  };
  wav.append("RIFF");
  // Counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8 of the data
  // chunk's header, then the samples.
  u32(quint32(36 + pcm.size()));
  wav.append("WAVEfmt ");
  u32(16);
  u16(1); // PCM
  u16(1); // mono
  u32(rate);
  // Bytes per second, then bytes per sample frame and bits per sample. The three depend on each
  // other and on the channel count, so change them together.
  u32(rate * 2);
  u16(2);
  u16(16);
  wav.append("data");
  u32(quint32(pcm.size()));
  wav.append(pcm);
  return wav;
}

/// 64 level bytes of a voice note, as base64.
QString waveformOf(int seed)
{
  // Levels run from 60 to at most 60 + 120 + 49 = 229, so they fit a byte read as unsigned. The
  // seed must not be negative, or the remainder would be too.
  QByteArray levels(64, '\0');
  for (int i = 0; i < 64; ++i)
    levels[i] = char(60 + int(120 * std::abs(std::sin(i * 0.37 + seed))) + (i * seed) % 50);
  return QString::fromLatin1(levels.toBase64());
}

/// Two seconds of ffmpeg's test picture as MP4 when ffmpeg is there; else placeholder bytes.
QByteArray demoVideo()
{
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  // The folder goes when this function returns, which is why the clip is read into memory.
  QTemporaryDir dir;
  if (!ffmpeg.isEmpty() && dir.isValid()) {
    const QString out = dir.filePath(QStringLiteral("clip.mp4"));
    QProcess p;
    p.start(ffmpeg, {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc=duration=2:size=320x180:rate=15"),
                     QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), out});
    // Blocks the caller for up to 20 seconds. A timeout, a failed start, a non-zero exit code or
    // an unreadable file all fall through to the placeholder.
    if (p.waitForFinished(20000) && p.exitCode() == 0) {
      QFile f(out);
      if (f.open(QIODevice::ReadOnly))
        return f.readAll();
    }
  }
  // The length must be given, since the first byte is zero. The literal is split because the "f"
  // of "ftyp" is a hex digit and would be read as part of the escape before it.
  return QByteArray("\x00\x00\x00\x18"
                    "ftypmp42",
                    12);
}

/// A served file, made on its first request (most tests never ask for them).
struct DemoFile
{
  // Runs while a request is being answered, long after installDemoMedia has returned, so it must
  // hold copies and no references to locals.
  std::function<QByteArray()> make;
  QByteArray type;
  QByteArray bytes = {};
  // Kept apart from `bytes`, so that an empty result counts as made too.
  bool made = false;
};

// A small value type: the file makers capture it by copy and draw from it later.
struct Scene
{
  int width;
  int height;
  QColor top;
  QColor horizon;
  QColor ground;
  double sunX;

  QImage draw(int w, int h) const { return drawScene(w, h, top, horizon, ground, sunX); }
  QImage full() const { return draw(width, height); }
  /// The preview drawn small from the start, so the full picture waits for its request.
  QString preview() const
  {
    // Scales the longer side to 24 pixels: 640 x 427 becomes 24 x 16. The lower bound of 1 below
    // keeps a very long, thin picture from losing a whole side.
    const double f = 24.0 / std::max(width, height);
    return QStringLiteral("data:image/jpeg;base64,") +
           QString::fromLatin1(
               encoded(draw(std::max(1, int(width * f)), std::max(1, int(height * f))), "JPEG", 60)
                   .toBase64());
  }
};

} // namespace

// Encodes at the default quality. The picture is drawn again on each call, so a caller that serves
// it should keep the bytes.
QByteArray demoSceneBytes(const DemoScene& scene, const char* format)
{
  return encoded(Scene{scene.width, scene.height, QColor(scene.top), QColor(scene.horizon),
                       QColor(scene.ground), scene.sunX}
                     .full(),
                 format);
}

QString demoScenePreview(const DemoScene& scene)
{
  return Scene{scene.width,           scene.height,         QColor(scene.top),
               QColor(scene.horizon), QColor(scene.ground), scene.sunX}
      .preview();
}

// Fills a table of file recipes, serves it under one route, then seeds room 50 with messages whose
// URLs point into that table. A file's name must therefore agree in the table and in its
// attachment record.
void installDemoMedia(ChatWorld& world, TestServer& server, qint64 myId)
{
  // Shared with the route's handler, which keeps the table alive after this function returns.
  auto files = std::make_shared<QHash<QString, DemoFile>>();
  // Pictures, each with its attachment record.
  const auto picture = [&](const QString& name, const Scene& scene, bool png, qint64 id) {
    // Only the recipe is stored here; the full picture is encoded on request, while the record's
    // preview is made at once.
    files->insert(name, {[scene, png] { return encoded(scene.full(), png ? "PNG" : "JPEG"); },
                         png ? "image/png" : "image/jpeg"});
    return QJsonObject{{"id", id},
                       {"url", QStringLiteral("/media/demo/") + name},
                       {"name", name},
                       {"mime", png ? "image/png" : "image/jpeg"},
                       {"width", scene.width},
                       {"height", scene.height},
                       {"preview", scene.preview()}};
  };
  const QColor blue(70, 130, 200), pale(250, 205, 160), dusk(60, 40, 110), rose(240, 150, 130);
  const QColor river(40, 110, 140), field(90, 140, 60), sand(200, 170, 110);
  const QJsonObject riverPic =
      picture(QStringLiteral("river.jpg"), {640, 427, blue, pale, river, 0.7}, false, 5001);
  const QJsonObject bay =
      picture(QStringLiteral("bay.png"), {1600, 400, dusk, rose, river, 0.3}, true, 5002);
  const QJsonObject tower =
      picture(QStringLiteral("tower.jpg"), {400, 1000, blue, pale, sand, 0.5}, false, 5003);
  QJsonArray three, seven;
  const QColor tops[] = {blue, dusk, QColor(30, 90, 160), QColor(120, 60, 140)};
  const QColor grounds[] = {field, river, sand, QColor(50, 90, 70)};
  for (int i = 0; i < 3; ++i)
    three.append(picture(QStringLiteral("walk-%1.jpg").arg(i + 1),
                         Scene{i == 0 ? 800 : 600, i == 0 ? 600 : 800, tops[i % 4], pale,
                               grounds[i % 4], 0.2 + 0.3 * i},
                         false, 5010 + i));
  for (int i = 0; i < 7; ++i) {
    // The fifth place holds the video, so there is no trip-5.png and no id 5024. The message with
    // the video alone takes `seven.at(4)` and relies on this position.
    if (i == 4) {
      // Size and duration repeat what demoVideo asks of ffmpeg: 320x180 for 2 seconds.
      seven.append(QJsonObject{{"id", 5030},
                               {"url", "/media/demo/clip.mp4"},
                               {"name", "clip.mp4"},
                               {"mime", "video/mp4"},
                               {"width", 320},
                               {"height", 180},
                               {"duration_ms", 2000},
                               {"preview", Scene{320, 180, dusk, rose, sand, 0.5}.preview()}});
      continue;
    }
    // Mixes the shapes in the album: places 0, 3 and 6 are 900 x 600, place 1 is 600 x 900, places
    // 2 and 5 are square.
    const int w = (i % 3 == 0) ? 900 : 600, h = (i % 3 == 1) ? 900 : 600;
    seven.append(
        picture(QStringLiteral("trip-%1.png").arg(i + 1),
                Scene{w, h, tops[i % 4], i % 2 ? rose : pale, grounds[(i + 1) % 4], 0.15 + 0.1 * i},
                true, 5020 + i));
  }
  files->insert(QStringLiteral("clip.mp4"), {demoVideo, "video/mp4"});
  // The lengths of these tones are repeated as `duration_ms` and `size` in the messages below;
  // change them together.
  files->insert(QStringLiteral("voice-1.wav"), {[] { return toneWav(1.6, 330); }, "audio/wav"});
  files->insert(QStringLiteral("voice-2.wav"), {[] { return toneWav(2.4, 392); }, "audio/wav"});
  // The key has a plain space while the message's URL has %20, so the lookup needs the decoded
  // name.
  files->insert(QStringLiteral("Evening tune.wav"),
                {[] { return toneWav(3.0, 523); }, "audio/wav"});
  files->insert(QStringLiteral("Trip plan.pdf"),
                {[] { return QByteArray("%PDF-1.4\n% demo\n%%EOF\n"); }, "application/pdf"});

  server.route("GET", QStringLiteral("/media/demo/<name>"), [files](const TestRequest& r) {
    const auto it = files->find(r.params.value(QStringLiteral("name")));
    if (it == files->end())
      return TestResponse::text(404, QStringLiteral("not found"));
    // Made once and kept: the ranges a player asks for must all come from the same bytes, and
    // ffmpeg need not run again.
    if (!it->made) {
      it->bytes = it->make();
      it->made = true;
    }
    // In ranges as the file server answers them: players seek within the clip.
    return rangedReply(r, it->bytes, it->type);
  });

  world.addRoom({{"id", 50},
                 {"type", "group"},
                 {"name", "Media"},
                 {"role", "member"},
                 {"created_at", mediaSeedStart().toString(Qt::ISODate)}});
  int minute = 0;
  // `extra` is taken by value because the common fields are added to it.
  const auto say = [&](qint64 author, const QString& body, QJsonObject extra) {
    extra.insert("author_id", author);
    extra.insert("author_name", author == myId    ? QStringLiteral("Demo")
                                : author == kSara ? QStringLiteral("Sara")
                                                  : QStringLiteral("Kian"));
    extra.insert("body", body);
    // Numbered after the message about to be added, so each id in the room differs.
    extra.insert("client_msg_id", QStringLiteral("media-%1").arg(world.lastSeq(50) + 1));
    // The counter moves on after use: the first message is at 10:00, the next at 10:01, in the
    // order of the calls.
    extra.insert("created_at", mediaSeedStart().addSecs(60 * minute++).toString(Qt::ISODate));
    world.addMessage(50, extra);
  };
  say(kSara, QString(), {{"attachments", QJsonArray{riverPic}}});
  say(kKian, QStringLiteral("The whole bay at dusk."), {{"attachments", QJsonArray{bay}}});
  say(kSara, QString(), {{"attachments", QJsonArray{tower}}});
  // Reuses the album's record, so attachment 5030 appears in two messages.
  say(myId, QString(), {{"attachments", QJsonArray{seven.at(4)}}});
  say(kSara, QStringLiteral("Three from the walk."), {{"attachments", three}});
  say(kKian, QString(), {{"attachments", seven}});
  // The size is the 44-byte header plus 1.6 x 16000 samples of 2 bytes: 51244.
  say(kSara, QString(),
      {{"attachments", QJsonArray{QJsonObject{{"id", 5040},
                                              {"url", "/media/demo/voice-1.wav"},
                                              {"name", "voice-1.wav"},
                                              {"mime", "audio/wav"},
                                              {"size", 51244},
                                              {"duration_ms", 1600},
                                              {"waveform", waveformOf(1)}}}}});
  say(kSara, QString(),
      {{"attachments", QJsonArray{QJsonObject{{"id", 5041},
                                              {"url", "/media/demo/voice-2.wav"},
                                              {"name", "voice-2.wav"},
                                              {"mime", "audio/wav"},
                                              {"size", 76844},
                                              {"duration_ms", 2400},
                                              {"waveform", waveformOf(2)}}}}});
  // Unlike the voice notes this one has no waveform but a preview, borrowed from the river
  // picture, as its cover.
  say(kKian, QString(),
      {{"attachments", QJsonArray{QJsonObject{{"id", 5042},
                                              {"url", "/media/demo/Evening%20tune.wav"},
                                              {"name", "Evening tune.wav"},
                                              {"mime", "audio/wav"},
                                              {"size", 96044},
                                              {"duration_ms", 3000},
                                              {"preview", riverPic.value("preview")}}}}});
  // The story lives in `meta` alone, with no attachment; its thumbnail is the tower's preview.
  say(myId, QStringLiteral("Lovely light!"),
      {{"meta", QJsonObject{{"story", QJsonObject{{"id", 8},
                                                  {"user_id", kSara},
                                                  {"thumb", tower.value("preview")},
                                                  {"video", false},
                                                  {"caption", "Evening at the tower"}}}}}});
  say(kKian, QStringLiteral("And the plan for tomorrow."),
      {{"attachments", QJsonArray{QJsonObject{{"id", 5050},
                                              {"url", "/media/demo/Trip%20plan.pdf"},
                                              {"name", "Trip plan.pdf"},
                                              {"mime", "application/pdf"},
                                              {"size", 23}}}}});
  // Must come after the last `say`, so the read mark covers the whole room.
  world.patchRoom(50, {{"last_read_seq", world.lastSeq(50)}});
}

} // namespace quorel::test
