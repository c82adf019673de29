// The demo's explore feed: forty-two posts in two public rooms the user does not follow, the
// channel "Tehran streets" and the community "Short films", in Persian and English: text
// alone, pictures, and videos with and without a cover the server made; a text with a file and a
// picture with a long caption. Pictures and covers are
// drawn when first asked for and the clip is a portrait one ffmpeg makes on first request;
// nothing is stored. The
// explore grid shows them: the "Short videos" page asks for the videos, the classic grid (the
// admin panel's classic switch, which the server information follows) for every post.

#include "demo_workspace.h"

#include "support/worlds/explore_world.h"
#include "test_server.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <memory>
#include <optional>

namespace quorel::test {

namespace {

constexpr qint64 kStreets = 140;
constexpr qint64 kFilms = 141;

struct ExploreDemoFile
{
  QByteArray bytes;
  QByteArray mime;
};

DemoScene exploreDemoScene(int i, bool tall)
{
  static const quint32 tops[] = {0x4682C8, 0x3C286E, 0x1E5AA0, 0x783C8C, 0x2A6F6A};
  static const quint32 horizons[] = {0xFACDA0, 0xF09682, 0xE8C27A, 0xF2B8D0, 0xCDE8B0};
  static const quint32 grounds[] = {0x5A8C3C, 0x286E8C, 0xC8AA6E, 0x325A46, 0x8C5A3C};
  return {tall ? 360 : 640,      tall ? 640 : 480,     tops[i % 5],
          horizons[(i + 2) % 5], grounds[(i + 1) % 5], 0.15 + 0.07 * (i % 10)};
}

/// Six seconds of ffmpeg's test picture, portrait (360×640), with a tone, as short videos are;
/// a few placeholder bytes without ffmpeg.
QByteArray exploreDemoClip()
{
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  QTemporaryDir dir;
  if (ffmpeg.isEmpty() || !dir.isValid())
    return QByteArray("\x00\x00\x00\x18"
                      "ftypmp42",
                      12);
  const QString out = dir.filePath(QStringLiteral("tall.mp4"));
  QProcess p;
  p.start(ffmpeg, {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                   QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("testsrc=duration=6:size=360x640:rate=15"), QStringLiteral("-f"),
                   QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("sine=frequency=330:duration=6"), QStringLiteral("-shortest"),
                   QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                   QStringLiteral("-movflags"), QStringLiteral("+faststart"), out});
  if (!p.waitForFinished(30000) || p.exitCode() != 0)
    return {};
  QFile f(out);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void installDemoExplore(ExploreWorld& feed, TestServer& server)
{
  feed.addRoom({{"id", kStreets},
                {"type", "channel"},
                {"name", QStringLiteral("خیابان‌های تهران")},
                {"username", "tehran_streets"},
                {"category", "travel"},
                {"member_count", 5200}});
  feed.addRoom({{"id", kFilms},
                {"type", "community"},
                {"name", "Short films"},
                {"username", "short_films"},
                {"category", "art"},
                {"member_count", 930}});
  auto files = std::make_shared<QHash<QString, ExploreDemoFile>>();
  const QStringList english{
      QStringLiteral("Rain on Valiasr street tonight"),
      QStringLiteral("Who else queues for the first bus? Six in the morning and the stop is "
                     "already full of people with their coffee and their headphones on."),
      QStringLiteral("New short: two minutes of the bazaar at closing time"),
      QStringLiteral("Tell us your favourite tea house"),
  };
  const QStringList persian{
      QStringLiteral("باران امشب روی خیابان ولیعصر"),
      QStringLiteral("چه کسی برای اولین اتوبوس صف می‌کشد؟"),
      QStringLiteral("فیلم کوتاه: بازار هنگام بسته شدن"),
      QStringLiteral("چای‌خانه‌ی محبوبتان را بگویید"),
  };
  for (int i = 0; i < 40; ++i) {
    const qint64 room = i % 2 ? kFilms : kStreets;
    const bool fa = i % 3 == 0;
    const QString text = (fa ? persian : english).at((i / 2) % 4);
    QJsonObject fields{
        {"body", text},
        {"author_id", room == kFilms ? 21 : 31},
        {"author_name", room == kFilms ? "Reza" : "Omid"},
        {"created_at",
         QDateTime::currentDateTimeUtc().addSecs(-3600LL * (i + 1)).toString(Qt::ISODateWithMs)}};
    const DemoScene scene = exploreDemoScene(i, i % 4 != 1);
    const QString name = QStringLiteral("explore-%1").arg(i);
    switch (i % 4) {
    case 0: // text alone
      break;
    case 1: { // a picture
      files->insert(name + ".jpg", {demoSceneBytes(scene, "JPEG"), "image/jpeg"});
      fields.insert("attachments",
                    QJsonArray{QJsonObject{{"id", 7000 + i},
                                           {"url", "/media/explore/" + name + ".jpg"},
                                           {"name", name + ".jpg"},
                                           {"mime", "image/jpeg"},
                                           {"width", scene.width},
                                           {"height", scene.height},
                                           {"preview", demoScenePreview(scene)}}});
      break;
    }
    case 2: { // a video with the server's cover: its address in a size is the cover
      files->insert(name + ".mp4", {demoSceneBytes(scene, "JPEG"), "image/jpeg"});
      fields.insert("attachments",
                    QJsonArray{QJsonObject{{"id", 7000 + i},
                                           {"url", "/media/explore/" + name + ".mp4"},
                                           {"name", name + ".mp4"},
                                           {"mime", "video/mp4"},
                                           {"width", scene.width},
                                           {"height", scene.height},
                                           {"duration_ms", 6000},
                                           {"cover", true},
                                           {"preview", demoScenePreview(scene)}}});
      break;
    }
    default: { // a video without a cover; every other one without a preview either
      QJsonObject clip{{"id", 7000 + i},     {"url", "/media/explore-clip/tall.mp4"},
                       {"name", "tall.mp4"}, {"mime", "video/mp4"},
                       {"width", 360},       {"height", 640},
                       {"duration_ms", 6000}};
      if (i % 8 == 3)
        clip.insert("preview", demoScenePreview(scene));
      fields.insert("attachments", QJsonArray{clip});
      break;
    }
    }
    feed.addPost(room, fields, {{"views", qint64(37) * (i + 1) * (i + 1) * (i % 5 + 1)}});
  }
  // A text with a file (the viewer's text page shows it above the body) and a picture whose
  // caption runs past its two lines.
  files->insert("explore-notes.pdf", {QByteArray("%PDF-1.4\n% demo notes\n"), "application/pdf"});
  feed.addPost(kStreets,
               {{"body", QStringLiteral("Our notes from the walk along the old qanats, with the "
                                        "map we drew. Add yours in the comments!")},
                {"author_id", 31},
                {"author_name", "Omid"},
                {"attachments", QJsonArray{QJsonObject{{"id", 7100},
                                                       {"url", "/media/explore/explore-notes.pdf"},
                                                       {"name", "qanat-walk.pdf"},
                                                       {"mime", "application/pdf"},
                                                       {"size", 48200}}}}},
               {{"views", 880}, {"comments", 4}});
  const DemoScene wide = exploreDemoScene(7, true);
  files->insert("explore-long.jpg", {demoSceneBytes(wide, "JPEG"), "image/jpeg"});
  feed.addPost(
      kFilms,
      {{"body",
        QStringLiteral("غروب از بام تئاتر شهر: نور نارنجی روی گنبد، صدای "
                       "بوق‌ها از خیابان و کبوترهایی که یکی یکی "
                       "برمی‌گشتند. "
                       "این قاب را بعد از سه شب انتظار گرفتم و هنوز هم هر بار "
                       "که نگاهش می‌کنم چیز تازه‌ای در آن پیدا "
                       "می‌کنم.")},
       {"author_id", 21},
       {"author_name", "Reza"},
       {"attachments", QJsonArray{QJsonObject{{"id", 7101},
                                              {"url", "/media/explore/explore-long.jpg"},
                                              {"name", "explore-long.jpg"},
                                              {"mime", "image/jpeg"},
                                              {"width", wide.width},
                                              {"height", wide.height},
                                              {"preview", demoScenePreview(wide)}}}}},
      {{"views", 12400}, {"likes", 320}, {"comments", 18}});
  // The short videos' clip, made on its first request and served in ranges as the file server
  // does.
  auto clip = std::make_shared<std::optional<QByteArray>>();
  server.route("GET", QStringLiteral("/media/explore-clip/tall.mp4"), [clip](const TestRequest& r) {
    if (!*clip)
      *clip = exploreDemoClip();
    return rangedReply(r, **clip, "video/mp4");
  });
  // A sized request of a covered video is its cover; the clip itself is the short videos' clip.
  server.route("GET", QStringLiteral("/media/explore/<name>"), [files](const TestRequest& r) {
    const QString name = r.params.value(QStringLiteral("name"));
    const auto it = files->constFind(name);
    if (it == files->constEnd())
      return TestResponse::text(404, QStringLiteral("not found"));
    if (name.endsWith(QLatin1String(".mp4")) && !r.query.hasQueryItem(QStringLiteral("size"))) {
      TestResponse moved = TestResponse::empty(302);
      moved.headers.append(
          qMakePair(QByteArray("Location"), QByteArray("/media/explore-clip/tall.mp4")));
      return moved;
    }
    TestResponse response = TestResponse::text(200, QString(), it->mime);
    response.body = it->bytes;
    return response;
  });
}

} // namespace quorel::test
