// The video page: when it plays by itself, paging, the Space slot, the media focus shared with
// the audio player, the box's ratio, failures and the muted retry; with a fake player, and with
// Qt Multimedia's player on clips made by ffmpeg and served by the loopback server.

#include "audio/audio_controller.h"
#include "audio/fake_audio_engine.h"
#include "audio/media_focus.h"
#include "await.h"
#include "features/media/fake_video_controller.h"
#include "features/media/space_toggle.h"
#include "features/media/video_controller.h"
#include "features/media/video_page.h"
#include "server/demo_workspace.h"
#include "server/test_server.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

struct Page
{
  MediaFocus focus;
  SpaceToggle space;
  FakeVideoController* player = nullptr;
  std::unique_ptr<VideoPage> page;

  explicit Page(bool active, QVariantMap attachment = {}) { page = make(active, attachment); }
  std::unique_ptr<VideoPage> make(bool active, QVariantMap attachment = {})
  {
    auto fake = std::make_unique<FakeVideoController>();
    player = fake.get();
    auto p = std::make_unique<VideoPage>();
    p->setUp(&focus, &space, std::move(fake),
             MediaItem{.attachment = attachment, .url = u"https://v.example/a.mp4"_s});
    p->setActive(active);
    p->start();
    return p;
  }
};

QString ffmpeg()
{
  return QStandardPaths::findExecutable(u"ffmpeg"_s);
}

/// A 2-second clip of ffmpeg's test picture, 320×180 unless told, with a tone.
QByteArray makeClip(const QString& folder, const QString& name, const QStringList& codecs,
                    const QString& size = u"320x180"_s)
{
  const QString out = folder + u'/' + name;
  QProcess p;
  p.start(ffmpeg(),
          QStringList{u"-loglevel"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                      u"testsrc=duration=2:size="_s + size + u":rate=15"_s, u"-f"_s, u"lavfi"_s,
                      u"-i"_s, u"sine=frequency=440:duration=2"_s, u"-shortest"_s}
              << codecs << out);
  if (!p.waitForFinished(60'000) || p.exitCode() != 0)
    return {};
  QFile f(out);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Serves `body` at `path`, answering Range requests as a file server does.
void serveFile(TestServer& server, const QString& path, QByteArray body, QByteArray type)
{
  server.route("GET", path,
               [body, type](const TestRequest& r) { return rangedReply(r, body, type); });
}

} // namespace

class TstVideoPage : public QObject
{
  Q_OBJECT

private slots:
  // It plays by itself only when its player becomes ready while it is the current page.
  void autoplay_data()
  {
    QTest::addColumn<bool>("activeAtStart");
    QTest::addColumn<bool>("activeAtReady");
    QTest::addColumn<bool>("plays");
    QTest::newRow("opened on it") << true << true << true;
    QTest::newRow("paged to it before ready") << false << true << true;
    QTest::newRow("paged away before ready") << true << false << false;
    QTest::newRow("never current") << false << false << false;
  }
  void autoplay()
  {
    QFETCH(bool, activeAtStart);
    QFETCH(bool, activeAtReady);
    QFETCH(bool, plays);
    Page p(activeAtStart);
    QCOMPARE(p.player->initialisations, 1);
    QVERIFY(!p.page->ready());
    p.page->setActive(activeAtReady);
    p.player->settle(true);
    QVERIFY(p.page->ready());
    QCOMPARE(p.page->playing(), plays);
    QCOMPARE(p.focus.owner() == p.page.get(), plays);
  }

  // Ready before it became current: it shows the play button and stays paused.
  void readyBeforeCurrent()
  {
    Page p(false);
    p.player->settle(true);
    p.page->setActive(true);
    QVERIFY(p.page->ready());
    QVERIFY(!p.page->playing());
    QCOMPARE(p.player->plays, 0);
    p.page->toggle();
    QVERIFY(p.page->playing());
  }

  void pagingPauses()
  {
    Page p(true);
    p.player->settle(true);
    QVERIFY(p.page->playing());
    p.page->setActive(false);
    QVERIFY(!p.page->playing());
    QCOMPARE(p.player->pauses, 1);
    // Disposal lets go of the focus and the slot.
    p.page->setActive(true);
    p.page->toggle();
    QCOMPARE(p.focus.owner(), p.page.get());
    QCOMPARE(p.space.owner(), p.page.get());
    p.page.reset();
    QCOMPARE(p.focus.owner(), nullptr);
    QCOMPARE(p.space.owner(), nullptr);
  }

  // The Space key reaches the current page only; a page clears the slot only when it holds it.
  void space()
  {
    Page p(true);
    VideoPage* first = p.page.get();
    FakeVideoController* firstPlayer = p.player;
    firstPlayer->settle(true);
    QVERIFY(first->playing());
    QVERIFY(p.space.run());
    QVERIFY(!first->playing());
    auto second = p.make(false);
    FakeVideoController* secondPlayer = p.player;
    QCOMPARE(p.space.owner(), first);
    // A picture becomes current: the video page leaves, the slot empties, Space does nothing.
    first->setActive(false);
    QCOMPARE(p.space.owner(), nullptr);
    QVERIFY(!p.space.run());
    QCOMPARE(firstPlayer->plays, 1);
    second->setActive(true);
    secondPlayer->settle(false);
    first->setActive(false);
    QCOMPARE(p.space.owner(), second.get());
    QVERIFY(p.space.run()); // a failed page's toggle does nothing
    QCOMPARE(secondPlayer->plays, 0);
  }

  // Starting a voice note pauses the video; starting the video pauses the voice note.
  void sharedFocus()
  {
    Page p(true);
    NowPlaying now;
    auto* engine = new FakeAudioEngine;
    AudioController audio(std::unique_ptr<AudioEngine>(engine), p.focus, now);
    p.player->settle(true);
    QVERIFY(p.page->playing());
    await(audio.toggle(testTrack(u"voice"_s)));
    QVERIFY(engine->snapshot().playing);
    QVERIFY(!p.page->playing());
    p.page->toggle();
    QVERIFY(p.page->playing());
    QVERIFY(!engine->snapshot().playing);
  }

  // A start that fails is tried once more without sound; the mute button then says "Unmute".
  void mutedRetry_data()
  {
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("plays");
    QTest::addColumn<int>("starts");
    QTest::newRow("first start fails") << 1 << true << 2;
    QTest::newRow("both fail: no third") << 2 << false << 2;
    QTest::newRow("no failure") << 0 << true << 1;
  }
  void mutedRetry()
  {
    QFETCH(int, failures);
    Page p(true);
    p.player->failingStarts = failures;
    p.player->settle(true);
    QTEST(p.page->playing(), "plays");
    QTEST(p.player->plays, "starts");
    QCOMPARE(p.page->muted(), failures > 0);
    if (failures > 0) {
      p.page->toggleMute();
      QCOMPARE(p.player->level, 1.0);
    }
  }

  void failedInitialising()
  {
    Page p(true);
    p.player->settle(false);
    QVERIFY(p.page->failed());
    QVERIFY(!p.page->ready());
    p.page->toggle();
    QCOMPARE(p.player->plays, 0);
  }

  void ratio_data()
  {
    QTest::addColumn<QVariantMap>("attachment");
    QTest::addColumn<double>("playerRatio");
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("after");
    QTest::newRow("nothing known: 16:9") << QVariantMap{} << 0.0 << 16.0 / 9 << 16.0 / 9;
    QTest::newRow("attachment, then the player")
        << QVariantMap{{u"width"_s, 100}, {u"height"_s, 100}} << 2.0 << 1.0 << 2.0;
    QTest::newRow("sizes as texts")
        << QVariantMap{{u"width"_s, u"1"_s}, {u"height"_s, u"2"_s}} << 0.0 << 16.0 / 9 << 16.0 / 9;
  }
  void ratio()
  {
    QFETCH(QVariantMap, attachment);
    QFETCH(double, playerRatio);
    Page p(false, attachment);
    p.player->ratio = playerRatio;
    QTEST(p.page->ratio(), "before");
    p.player->settle(true);
    QTEST(p.page->ratio(), "after");
    QCOMPARE(p.page->durationText(), u"1:02:05"_s);
    QCOMPARE(p.page->positionText(), u"00:00"_s);
  }

  // Qt Multimedia's player on real clips over HTTP with Range, and on what cannot play.
  void realClips_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("codecs");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("plays");
    QTest::newRow("H.264/AAC in MP4")
        << u"clip.mp4"_s
        << QStringList{u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s, u"aac"_s}
        << QByteArray("video/mp4") << true;
    QTest::newRow("VP9/Opus in WebM")
        << u"clip.webm"_s << QStringList{u"-c:v"_s,     u"libvpx-vp9"_s, u"-deadline"_s,
                                         u"realtime"_s, u"-c:a"_s,       u"libopus"_s}
        << QByteArray("video/webm") << true;
    QTest::newRow("not a video") << u"junk.mp4"_s << QStringList{} << QByteArray("video/mp4")
                                 << false;
  }
  void realClips()
  {
    QFETCH(QString, name);
    QFETCH(QStringList, codecs);
    QFETCH(QByteArray, type);
    QFETCH(bool, plays);
    if (ffmpeg().isEmpty())
      QSKIP("ffmpeg is not installed");
    QTemporaryDir dir;
    const QByteArray body =
        codecs.isEmpty() ? QByteArray(4096, 'x') : makeClip(dir.path(), name, codecs);
    QVERIFY(!body.isEmpty());
    TestServer server;
    QVERIFY(server.listen());
    serveFile(server, u"/files/"_s + name, body, type);
    MediaFocus focus;
    SpaceToggle space;
    VideoPage page;
    page.setUp(&focus, &space, std::make_unique<QtVideoController>(server.url(u"/files/"_s + name)),
               MediaItem{.attachment = {}, .url = server.url(u"/files/"_s + name).toString()});
    page.setActive(true);
    page.start();
    QTRY_VERIFY_WITH_TIMEOUT(page.ready() || page.failed(), 20'000);
    QCOMPARE(page.ready(), plays);
    if (!plays)
      return;
    QCOMPARE(page.ratio(), 16.0 / 9.0);
    QTRY_VERIFY_WITH_TIMEOUT(page.durationMs() > 1500, 10'000);
    QCOMPARE(page.durationText(), u"00:02"_s);
    QTRY_VERIFY_WITH_TIMEOUT(page.playing() || page.muted(), 10'000);
    page.setActive(false);
    QTRY_VERIFY_WITH_TIMEOUT(!page.playing(), 5'000);
  }

  // Qt Multimedia's player tells it is ready only once the clip's size and its duration are
  // known, so a page never shows a sizeless picture or a zero length.
  void readyKnowsSizeAndDuration_data()
  {
    const QStringList h264{u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s, u"yuv420p"_s};
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("codecs");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<double>("ratio");
    QTest::newRow("landscape MP4") << u"wide.mp4"_s << (h264 + QStringList{u"-c:a"_s, u"aac"_s})
                                   << u"320x180"_s << QByteArray("video/mp4") << 16.0 / 9.0;
    QTest::newRow("portrait MP4") << u"tall.mp4"_s << (h264 + QStringList{u"-c:a"_s, u"aac"_s})
                                  << u"180x320"_s << QByteArray("video/mp4") << 9.0 / 16.0;
    QTest::newRow("silent square MP4") << u"square.mp4"_s << (h264 + QStringList{u"-an"_s})
                                       << u"240x240"_s << QByteArray("video/mp4") << 1.0;
    // The header of a fragmented file tells no duration: it is known only later.
    QTest::newRow("fragmented MP4")
        << u"frag.mp4"_s
        << (h264 + QStringList{u"-c:a"_s, u"aac"_s, u"-movflags"_s, u"frag_keyframe+empty_moov"_s})
        << u"320x180"_s << QByteArray("video/mp4") << 16.0 / 9.0;
    // A file written as a stream: no duration in its header either.
    QTest::newRow("live WebM") << u"live.webm"_s
                               << QStringList{u"-c:v"_s,     u"libvpx-vp9"_s, u"-deadline"_s,
                                              u"realtime"_s, u"-c:a"_s,       u"libopus"_s,
                                              u"-live"_s,    u"1"_s}
                               << u"320x180"_s << QByteArray("video/webm") << 16.0 / 9.0;
    QTest::newRow("WebM") << u"clip.webm"_s
                          << QStringList{u"-c:v"_s,     u"libvpx-vp9"_s, u"-deadline"_s,
                                         u"realtime"_s, u"-c:a"_s,       u"libopus"_s}
                          << u"320x180"_s << QByteArray("video/webm") << 16.0 / 9.0;
  }
  void readyKnowsSizeAndDuration()
  {
    QFETCH(QString, name);
    QFETCH(QStringList, codecs);
    QFETCH(QString, size);
    QFETCH(QByteArray, type);
    QFETCH(double, ratio);
    if (ffmpeg().isEmpty())
      QSKIP("ffmpeg is not installed");
    QTemporaryDir dir;
    const QByteArray body = makeClip(dir.path(), name, codecs, size);
    QVERIFY(!body.isEmpty());
    TestServer server;
    QVERIFY(server.listen());
    serveFile(server, u"/files/"_s + name, body, type);
    QtVideoController player(server.url(u"/files/"_s + name));
    std::optional<bool> ok;
    qint64 durationAtReady = -1;
    double ratioAtReady = -1;
    connect(&player, &VideoController::initialised, this, [&](bool result) {
      ok = result;
      durationAtReady = player.duration();
      ratioAtReady = player.aspectRatio();
    });
    player.initialise();
    QTRY_VERIFY_WITH_TIMEOUT(ok.has_value(), 20'000);
    QVERIFY(*ok);
    QVERIFY(durationAtReady > 0);
    QCOMPARE(ratioAtReady, ratio);
  }

  // An address that is not http(s) never reaches the player.
  void notWeb()
  {
    MediaFocus focus;
    SpaceToggle space;
    VideoPage page;
    page.setUp(&focus, &space, std::make_unique<QtVideoController>(QUrl(u"file:///etc/passwd"_s)),
               MediaItem{});
    page.start();
    QTRY_VERIFY(page.failed());
  }
};

QTEST_MAIN(TstVideoPage)
#include "tst_video_page.moc"
