// Publishing from the story editor on a signed-in window against the loopback server: slides
// flattened into 1080 × 1920 PNGs (decoded here) or sent as they are (videos, and slides whose
// picture cannot be made), uploaded through POST /attachments one after the other, then
// created with POST /stories; empty slides skipped and the progress counting the rest; the
// failures' toasts, the slide that failed left current and the slides already up skipped the
// next time; a page closed mid-publish. Part of the viewer's program
// (tst_story_viewer_views.cpp).

#include "await.h"
#include "features/media/fake_video_controller.h"
#include "features/stories/qml/story_editor_model.h"
#include "features/stories/stories.h"
#include "features/stories/story_flatten.h"
#include "kit/toasts.h"
#include "story_requests.h"
#include "support/signed_in_window.h"
#include "support/worlds/social_world.h"
#include "support/worlds/upload_world.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

QByteArray publishEncoded(const QImage& image, const char* format)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, format).write(image);
  return bytes;
}

QImage publishPicture(int w, int h, QColor colour)
{
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

QImage publishDecoded(const QByteArray& bytes)
{
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  return QImageReader(&buffer, "png").read();
}

/// A signed-in window with uploads, stories, the toast host, fake players for picked videos
/// and an editor.
struct PublishRig
{
  explicit PublishRig(WindowOptions options = {})
      : w(options)
      , requests(w)
      , uploads(w.server)
      , social(w.server, {.myId = options.me})
  {
    w.scope.read(toastsProvider).addHost();
    w.scope.override(
        videoControllerFactoryProvider,
        std::make_unique<VideoControllerFactory>(VideoControllerFactory{
            .make = [](const QUrl&) -> std::unique_ptr<VideoController> { return nullptr; },
            .makeLocal = [](const QString&) -> std::unique_ptr<VideoController> {
              auto player = std::make_unique<FakeVideoController>();
              FakeVideoController* raw = player.get();
              QTimer::singleShot(0, raw, [raw] { raw->settle(true); });
              return player;
            }}));
    if (options.signedIn)
      w.repo();
    editor->attach(w.scope);
    QObject::connect(editor.get(), &StoryEditorModel::changed, editor.get(), [this] {
      if (!editor->progress().isEmpty() && (shown.isEmpty() || shown.last() != editor->progress()))
        shown << editor->progress();
    });
    QObject::connect(editor.get(), &StoryEditorModel::closeRequested, editor.get(),
                     [this] { closed = true; });
  }

  QString toast() { return w.scope.read(toastsProvider).message(); }
  void text(const QString& typed)
  {
    editor->startText();
    editor->setEntryText(typed);
    editor->endText();
  }
  /// A text card after the slides there are, with `typed` on it ("" leaves it empty).
  void card(const QString& typed)
  {
    editor->addTextCard();
    editor->setEntryText(typed);
    editor->endText();
  }
  void files(const QStringList& paths)
  {
    QList<QUrl> urls;
    for (const QString& path : paths)
      urls << QUrl::fromLocalFile(path);
    await(editor->addFiles(urls));
  }
  void publish() { await(editor->publishSlides()); }
  /// The bodies of POST /stories as objects.
  QList<QJsonObject> created() const
  {
    QList<QJsonObject> out;
    for (const QByteArray& body : social.created())
      out << QJsonDocument::fromJson(body).object();
    return out;
  }
  int feedLoads() const
  {
    int n = 0;
    for (const TestRequest& r : w.server.requests())
      n += r.method == "GET" && r.path == u"/api/v1/stories"_s;
    return n;
  }

  SignedInWindow w;
  RequestsLand requests;
  UploadWorld uploads;
  SocialWorld social;
  std::unique_ptr<StoryEditorModel> editor = std::make_unique<StoryEditorModel>();
  QStringList shown;
  bool closed = false;
};

} // namespace

class TestStoryPublish : public QObject
{
  Q_OBJECT

private:
  QTemporaryDir dir_;
  QString jpeg_;
  QString video_;

  QString write(const QString& name, const QByteArray& bytes)
  {
    QFile file(dir_.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      return {};
    return file.fileName();
  }

private slots:
  void initTestCase()
  {
    QVERIFY(dir_.isValid());
    jpeg_ = write(u"blue.jpg"_s,
                  publishEncoded(publishPicture(900, 1600, QColor(20, 60, 220)), "jpeg"));
    video_ = dir_.filePath(u"clip.mp4"_s);
    QProcess ffmpeg;
    ffmpeg.start(QStandardPaths::findExecutable(u"ffmpeg"_s),
                 {u"-loglevel"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                  u"testsrc=duration=1:size=160x90:rate=10"_s, u"-c:v"_s, u"libx264"_s,
                  u"-pix_fmt"_s, u"yuv420p"_s, video_});
    if (!ffmpeg.waitForFinished(60'000) || ffmpeg.exitCode() != 0)
      video_ = write(u"clip.mp4"_s, QByteArray(2048, 'v'));
  }

  // Nothing to send: the toast, and no request; signed out nothing at all.
  void nothingToSend_data()
  {
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("toast");
    QTest::newRow("an empty slide") << true << u"Add a photo, a video or some text first"_s;
    QTest::newRow("signed out") << false << QString();
  }
  void nothingToSend()
  {
    QFETCH(bool, signedIn);
    QFETCH(QString, toast);
    PublishRig rig({.signedIn = signedIn});
    rig.publish();
    QCOMPARE(rig.toast(), toast);
    QVERIFY(rig.uploads.attachments().isEmpty());
    QVERIFY(rig.social.created().isEmpty());
    QVERIFY(!rig.editor->publishing());
    QVERIFY(!rig.closed);
  }

  // Empty slides are skipped and the progress counts the slides sent, in the interface's
  // digits; at the end the feed reloads, the toast shows and the page closes.
  void progressCountsSent_data()
  {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("progress");
    QTest::addColumn<QString>("toast");
    QTest::newRow("en") << u"en"_s << QStringList{u"Publishing 1 of 2…"_s, u"Publishing 2 of 2…"_s}
                        << u"Your story is up"_s;
    QTest::newRow("fa") << u"fa"_s
                        << QStringList{u"در حال انتشار ۱ از ۲…"_s, u"در حال انتشار ۲ از ۲…"_s}
                        << u"استوری شما منتشر شد"_s;
  }
  void progressCountsSent()
  {
    QFETCH(QString, language);
    QFETCH(QStringList, progress);
    QFETCH(QString, toast);
    PublishRig rig({.language = language});
    rig.text(u"One"_s);
    rig.card(QString());
    rig.card(u"Two"_s);
    QCOMPARE(rig.editor->slideCount(), 3);
    // The strip's feed, loaded before.
    StoriesNotifier& stories = rig.w.scope.read(storiesProvider);
    QVERIFY(rig.w.waitUntil([&] { return stories.value().has_value(); }));
    QVERIFY(stories.value()->isEmpty());
    const int loadsBefore = rig.feedLoads();
    rig.publish();
    QCOMPARE(rig.shown, progress);
    const QList<QJsonObject> created = rig.created();
    QCOMPARE(created.size(), 2);
    QCOMPARE(rig.uploads.attachments().size(), 2);
    for (const QJsonObject& body : created)
      QVERIFY(body.value("attachment_id"_L1).isDouble());
    QCOMPARE(rig.toast(), toast);
    QVERIFY(rig.closed);
    QVERIFY(rig.feedLoads() > loadsBefore);
    const auto& feed = stories.value();
    QVERIFY(feed);
    QCOMPARE(feed->size(), 1);
    QCOMPARE(feed->first().userId, SignedInWindow::kMe);
    QCOMPARE(feed->first().stories.size(), 2);
  }

  // A text card with only a drawing: a 1080 × 1920 PNG, the drawing in it, the plain style.
  void drawingOnlyCard()
  {
    PublishRig rig;
    StoryEditorModel& e = *rig.editor;
    e.setDrawColor(QColor(255, 0, 0));
    e.setDrawWidth(30);
    e.startDrawing();
    e.strokeStart(QPointF(100, 200), QSizeF(400, 800));
    e.strokeAppend(QPointF(300, 200), QSizeF(400, 800));
    e.endDrawing();
    rig.publish();
    QCOMPARE(rig.uploads.attachments().size(), 1);
    const QHash<QString, QByteArray> form = rig.uploads.attachments().first();
    QCOMPARE(form.value(u"filename"_s), "story.png");
    QCOMPARE(form.value(u"file-type"_s), "image/png");
    QCOMPARE(form.value(u"width"_s), "1080");
    QCOMPARE(form.value(u"height"_s), "1920");
    const QImage png = publishDecoded(form.value(u"file"_s));
    QCOMPARE(png.size(), QSize(1080, 1920));
    // The stroke runs along a quarter of the height, from a quarter to three quarters across.
    QCOMPARE(QColor(png.pixel(540, 480)), QColor(255, 0, 0));
    QVERIFY(QColor(png.pixel(540, 1400)) != QColor(255, 0, 0));
    QVERIFY(QColor(png.pixel(540, 1400)) != QColor(Qt::black));
    const QList<QByteArray> created = rig.social.created();
    QCOMPARE(created.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(created.first()).object();
    QCOMPARE(body.value("attachment_id"_L1).toInteger(), rig.uploads.attachments().size() + 499);
    QVERIFY(created.first().contains(R"("style":{"bg":0,"fit":"cover","frame":"9:16"})"));
    QCOMPARE(body.value("caption"_L1).toString(), QString());
    QCOMPARE(body.value("audience"_L1).toString(), u"contacts"_s);
  }

  // A photo slide goes as its picture alone: the filter, the layer and the text burnt in, the
  // picked photo not sent.
  void photoFlattened()
  {
    PublishRig rig;
    rig.files({jpeg_});
    StoryEditorModel& e = *rig.editor;
    QCOMPARE(e.kind(), u"photo"_s);
    e.addLayer(publishEncoded(publishPicture(200, 100, QColor(250, 220, 0)), "png"),
               publishPicture(200, 100, QColor(250, 220, 0)));
    e.transformLayer(0, QPointF(0, 200), 1, 0, QSizeF(400, 800), 1);
    rig.text(u"Sea"_s);
    e.setAudience(u"everyone"_s);
    rig.publish();
    QCOMPARE(rig.uploads.attachments().size(), 1);
    const QImage png = publishDecoded(rig.uploads.attachments().first().value(u"file"_s));
    QCOMPARE(png.size(), QSize(1080, 1920));
    // The photo fills the frame; the layer's middle is yellow, a quarter below the centre.
    const QColor photo(png.pixel(60, 60));
    QVERIFY2(photo.blue() > 180 && photo.red() < 60, qPrintable(photo.name()));
    const QColor layer(png.pixel(540, 1440));
    QVERIFY2(layer.red() > 220 && layer.green() > 190 && layer.blue() < 40,
             qPrintable(layer.name()));
    const QJsonObject body = rig.created().first();
    QCOMPARE(body.value("style"_L1).toObject(),
             QJsonObject({{"bg", 0}, {"fit", "cover"}, {"frame", "9:16"}}));
    QCOMPARE(body.value("audience"_L1).toString(), u"everyone"_s);
  }

  // A video goes as its file with its style as data: its texts and filter travel.
  void videoWithText()
  {
    PublishRig rig;
    rig.files({video_});
    StoryEditorModel& e = *rig.editor;
    QCOMPARE(e.kind(), u"video"_s);
    rig.text(u"Hi"_s);
    e.setFilter(u"warm"_s);
    rig.publish();
    QCOMPARE(rig.uploads.attachments().size(), 1);
    const QHash<QString, QByteArray> form = rig.uploads.attachments().first();
    QCOMPARE(form.value(u"filename"_s), "clip.mp4");
    QFile file(video_);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(form.value(u"file"_s), file.readAll());
    const QJsonObject body = rig.created().first();
    QCOMPARE(body.value("attachment_id"_L1).toInteger(), 500);
    const QJsonObject style = body.value("style"_L1).toObject();
    QCOMPARE(style.value("filter"_L1).toString(), u"warm"_s);
    const QJsonArray texts = style.value("texts"_L1).toArray();
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.first().toObject().value("t"_L1).toString(), u"Hi"_s);
  }

  // Captions go trimmed, each with its own slide.
  void captions_data()
  {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::newRow("spaces") << u"   "_s << QString();
    QTest::newRow("padded") << u"  Beach day "_s << u"Beach day"_s;
  }
  void captions()
  {
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    PublishRig rig;
    rig.text(u"One"_s);
    rig.editor->setCaption(typed);
    rig.card(u"Two"_s);
    rig.editor->setCaption(u"second"_s);
    rig.publish();
    const QList<QJsonObject> created = rig.created();
    QCOMPARE(created.size(), 2);
    QCOMPARE(created.at(0).value("caption"_L1).toString(), sent);
    QCOMPARE(created.at(1).value("caption"_L1).toString(), u"second"_s);
  }

  // A failure on the second slide: the first is up and marked, the toast tells why, the
  // editor stays on the second; the next publish sends only the second.
  void failureOnSecond_data()
  {
    QTest::addColumn<bool>("upload");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("toast");
    QTest::newRow("too large") << false << 413 << u"too_large"_s << u"The file is too large"_s;
    QTest::newRow("quota") << false << 403 << u"quota_exceeded"_s
                           << u"Your storage is full. Delete some files or ask for more space."_s;
    QTest::newRow("another code") << false << 400 << u"invalid"_s << u"Something went wrong"_s;
    QTest::newRow("no code") << false << 500 << QString() << u"Something went wrong"_s;
    QTest::newRow("upload fails") << true << 500 << QString() << u"Something went wrong"_s;
  }
  void failureOnSecond()
  {
    QFETCH(bool, upload);
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(QString, toast);
    PublishRig rig;
    rig.text(u"One"_s);
    rig.card(u"Two"_s);
    rig.editor->setCaption(u"second"_s);
    rig.card(u"Three"_s);
    // The second slide's request fails: its upload, or its story (armed once it starts).
    if (upload)
      rig.uploads.attachmentFaults = {{UploadWorld::Fault::Slow, 0},
                                      {UploadWorld::Fault::ServerError, 0}};
    const SocialWorld::Refusal refusal{.status = status,
                                       .code = code.isEmpty() ? std::nullopt : std::optional(code)};
    bool armed = upload;
    QObject::connect(rig.editor.get(), &StoryEditorModel::changed, rig.editor.get(), [&] {
      if (!armed && rig.editor->progress().contains(u"2 of 3"_s)) {
        armed = true;
        rig.social.createRefusals = {refusal};
      }
    });
    rig.publish();
    QCOMPARE(rig.toast(), toast);
    QVERIFY(!rig.closed);
    QVERIFY(!rig.editor->publishing());
    QCOMPARE(rig.editor->current(), 1);
    QCOMPARE(rig.editor->caption(), u"second"_s);
    QVERIFY(rig.social.hasStory(9000));
    const QList<StorySlidesModel::Row> rows = rig.editor->slides()->rows();
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows.at(0).sent);
    QVERIFY(!rows.at(1).sent);
    QVERIFY(!rows.at(2).sent);

    const qsizetype before = rig.social.created().size();
    rig.shown.clear();
    rig.publish();
    QVERIFY(rig.closed);
    QCOMPARE(rig.shown, (QStringList{u"Publishing 1 of 2…"_s, u"Publishing 2 of 2…"_s}));
    const QList<QJsonObject> created = rig.created().mid(before);
    QCOMPARE(created.size(), 2);
    QCOMPARE(created.at(0).value("caption"_L1).toString(), u"second"_s);
    QCOMPARE(rig.toast(), u"Your story is up"_s);
  }

  // A picture that cannot be made: the photo goes as picked with its own style; its layer
  // does not travel.
  void flattenFails()
  {
    PublishRig rig;
    rig.files({jpeg_});
    StoryEditorModel& e = *rig.editor;
    e.addLayer(QByteArray("not a picture"), publishPicture(20, 20, Qt::red));
    e.setFilter(u"mono"_s);
    QVERIFY(!await(e.flatten(0)));
    rig.publish();
    QCOMPARE(rig.uploads.attachments().size(), 1);
    const QHash<QString, QByteArray> form = rig.uploads.attachments().first();
    QCOMPARE(form.value(u"file"_s), e.slide(0).image);
    QCOMPARE(form.value(u"filename"_s), e.slide(0).upload->name.toUtf8());
    const QJsonObject style = rig.created().first().value("style"_L1).toObject();
    QCOMPARE(style.value("filter"_L1).toString(), u"mono"_s);
    QVERIFY(!style.contains("layers"_L1));
  }

  // The page closed while a slide uploads: that slide is still created, no later one is, and
  // no toast shows; closed while it is flattened it goes in its own form.
  void closedMidPublish()
  {
    PublishRig rig;
    rig.text(u"One"_s);
    rig.card(u"Two"_s);
    bool hold = true;
    rig.uploads.attachmentHold = [&hold] { return !hold; };
    rig.editor->publish();
    QVERIFY(rig.w.waitUntil([&] {
      for (const TestRequest& r : rig.w.server.requests())
        if (r.path == u"/api/v1/attachments"_s)
          return true;
      return false;
    }));
    const int loads = rig.feedLoads();
    rig.editor.reset();
    hold = false;
    QVERIFY(rig.w.waitUntil([&] { return rig.feedLoads() > loads; }));
    QCOMPARE(rig.social.created().size(), 1);
    QCOMPARE(rig.uploads.attachments().size(), 1);
    QCOMPARE(rig.toast(), QString());
  }

  void closedMidFlatten()
  {
    PublishRig rig;
    rig.text(u"One"_s);
    rig.card(u"Two"_s);
    const int loads = rig.feedLoads();
    rig.editor->publish();
    rig.editor.reset();
    QVERIFY(rig.w.waitUntil([&] { return rig.feedLoads() > loads; }));
    QVERIFY(rig.uploads.attachments().isEmpty());
    const QList<QJsonObject> created = rig.created();
    QCOMPARE(created.size(), 1);
    QVERIFY(!created.first().contains("attachment_id"_L1));
    const QJsonArray texts =
        created.first().value("style"_L1).toObject().value("texts"_L1).toArray();
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.first().toObject().value("t"_L1).toString(), u"One"_s);
    QCOMPARE(rig.toast(), QString());
  }

  // The flattening alone: exactly the frame, the corner radius not applied, a layer's
  // shadow below it, bad input none.
  void flattening()
  {
    StoryStyle style(true);
    style.bg = 3;
    const QImage flat = flattenStory(style, {}, {});
    QCOMPARE(flat.size(), QSize(1080, 1920));
    // The corners are the background's, not a radius' black.
    QVERIFY(QColor(flat.pixel(0, 0)) != QColor(Qt::black));
    QVERIFY(QColor(flat.pixel(1079, 1919)) != QColor(Qt::black));

    const QImage white = publishPicture(100, 100, Qt::white);
    const QImage over =
        flattenStory(StoryStyle(true), publishPicture(90, 160, Qt::white),
                     {StoryFlatLayer{.picture = publishPicture(100, 100, Qt::red), .aspect = 1}});
    // 0.55 of the width square in the middle; its shadow darkens the white just below it.
    const int half = int(0.55 * 1080 / 2);
    QCOMPARE(QColor(over.pixel(540, 960)), QColor(Qt::red));
    const QColor below(over.pixel(540, 960 + half + 8));
    QVERIFY2(below.red() < 250 && below.red() > 120, qPrintable(below.name()));
    QCOMPARE(QColor(over.pixel(540, 960 + half + 200)), QColor(Qt::white));
    Q_UNUSED(white);

    QVERIFY(!flattenStorySlide(StoryStyle(true), QByteArray("junk"), {}));
    QVERIFY(!flattenStorySlide(StoryStyle(true), {}, {{.bytes = QByteArray("junk")}}));
    QVERIFY(storyPng(QImage()).isEmpty());
    const std::optional<QByteArray> card = flattenStorySlide(style, {}, {});
    QVERIFY(card);
    QCOMPARE(publishDecoded(*card).size(), QSize(1080, 1920));
  }
};

int runStoryPublishTests(int argc, char** argv)
{
  TestStoryPublish test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_story_publish.moc"
