// Explore videos: when a page's video plays, the window's media focus, the shared mute flag and
// speed, long presses, the seek line, the time left and the cover rule, over a fake player.

#include "audio/audio_controller.h"
#include "audio/fake_audio_engine.h"
#include "audio/media_focus.h"
#include "await.h"
#include "chat/api/post_records.h"
#include "features/explore/explore_feed.h"
#include "features/explore/explore_playback.h"
#include "features/explore/explore_video.h"
#include "features/explore/qml/explore_video_player.h"
#include "features/feed/qml/post_card_model.h"
#include "features/media/fake_video_controller.h"
#include "features/media/video_controller.h"
#include "kit/navigator.h"
#include "support/signed_in_window.h"
#include "support/worlds/explore_world.h"

#include "server/demo_workspace.h"
#include "support/qml_on_screen.h"
#include "ui/view_shots.h"

#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

/// A window's scope whose players are fakes, listed in the order they were made.
struct VideoScope
{
  SignedInWindow win;
  Scope& scope = win.scope;
  QList<QUrl> asked;

  VideoScope()
  {
    scope.override(videoControllerFactoryProvider,
                   std::make_unique<VideoControllerFactory>(VideoControllerFactory{
                       .make = [this](const QUrl& url) -> std::unique_ptr<VideoController> {
                         asked << url;
                         auto fake = std::make_unique<FakeVideoController>();
                         fake->durationMs = 10'000;
                         fake->ratio = 9.0 / 16;
                         return fake;
                       }}));
  }
  ExplorePlayback& playback() { return scope.read(explorePlaybackProvider); }
  MediaFocus& focus() { return scope.read(mediaFocusProvider); }

  /// A page's player, made for `name`; `settle` makes its player ready.
  std::unique_ptr<ExploreVideoPlayer> page(const QString& name, bool active, bool settle = true)
  {
    auto p = std::make_unique<ExploreVideoPlayer>();
    p->setUrl(u"https://v.example/"_s + name + u".mp4"_s);
    p->setActive(active);
    p->attach(scope);
    if (settle && fake(*p))
      fake(*p)->settle(true);
    return p;
  }
  static FakeVideoController* fake(const ExploreVideoPlayer& p)
  {
    return static_cast<FakeVideoController*>(p.controller());
  }
};

QString ffmpeg()
{
  return QStandardPaths::findExecutable(u"ffmpeg"_s);
}

/// A clip of ffmpeg's test picture in H.264, `size` ("360x640"), `seconds` long, with a tone
/// unless `silent`.
QByteArray makeClip(const QString& folder, const QString& name, const QString& size, int seconds,
                    bool silent)
{
  const QString out = folder + u'/' + name;
  QStringList args{u"-loglevel"_s, u"error"_s,
                   u"-f"_s,        u"lavfi"_s,
                   u"-i"_s,        u"testsrc=duration=%1:size=%2:rate=15"_s.arg(seconds).arg(size)};
  if (!silent)
    args << u"-f"_s << u"lavfi"_s << u"-i"_s << u"sine=frequency=440:duration=%1"_s.arg(seconds)
         << u"-shortest"_s;
  args << u"-c:v"_s << u"libx264"_s << u"-pix_fmt"_s << u"yuv420p"_s << u"-movflags"_s
       << u"+faststart"_s << out;
  QProcess p;
  p.start(ffmpeg(), args);
  if (!p.waitForFinished(60'000) || p.exitCode() != 0)
    return {};
  QFile f(out);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Serves `body` under /media/`name`, answering Range requests as the file server does.
void serveClip(TestServer& server, const QString& name, QByteArray body,
               QByteArray type = "video/mp4")
{
  server.route("GET", u"/media/"_s + name,
               [body, type](const TestRequest& r) { return rangedReply(r, body, type); });
}

const QByteArray kVideoHost = R"(
import QtQuick
import Quorel.Ui
import Quorel.Kit
Rectangle {
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl; LayoutMirroring.childrenInherit: true
    NavigatorHost {
        anchors.fill: parent
        initialPage: Component { Rectangle { color: Theme.tokens.background } }
    }
}
)";

/// A press at `at` of `item`, in window coordinates.
QPoint pointIn(QQuickItem* item, QPointF at)
{
  return item->mapToScene(at).toPoint();
}

} // namespace

class TstExploreVideo : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { useOpenGlWhenAvailable(); }

  // The player loops, and plays only while its page is active, not held and not paused.
  void playbackRule_data()
  {
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<bool>("plays");
    QTest::newRow("active") << true << false << false << true << true;
    QTest::newRow("not the current page") << false << false << false << true << false;
    QTest::newRow("held by a long press") << true << true << false << true << false;
    QTest::newRow("paused by the user") << true << false << true << true << false;
    QTest::newRow("not ready") << true << false << false << false << false;
  }
  void playbackRule()
  {
    QFETCH(bool, active);
    QFETCH(bool, held);
    QFETCH(bool, paused);
    QFETCH(bool, ready);
    VideoScope w;
    auto p = w.page(u"a"_s, active, ready);
    FakeVideoController* c = VideoScope::fake(*p);
    QVERIFY(c->looping);
    if (held)
      p->pressStart(50, 100);
    if (paused)
      p->togglePause();
    QTEST(p->playing(), "plays");
    QTEST(c->isPlaying, "plays");
    // A player that started keeps the focus while it pauses.
    QCOMPARE(w.focus().owner() == p.get(), active && ready);
  }

  // The comments over the whole viewer make the page inactive: it pauses, and plays again
  // once they close.
  void commentsOverTheViewer()
  {
    VideoScope w;
    auto p = w.page(u"a"_s, true);
    QVERIFY(p->playing());
    p->setActive(false);
    QVERIFY(!p->playing());
    p->setActive(true);
    QVERIFY(p->playing());
    QCOMPARE(VideoScope::fake(*p)->initialisations, 1);
  }

  // The user's pause lasts while the page is active; leaving the page forgets it.
  void pauseForgottenOnLeaving()
  {
    VideoScope w;
    auto p = w.page(u"a"_s, true);
    p->togglePause();
    QVERIFY(p->paused());
    QVERIFY(!p->playing());
    p->setActive(false);
    QVERIFY(!p->paused());
    p->setActive(true);
    QVERIFY(p->playing());
  }

  // A swipe pauses the old page and plays the new one, which then holds the focus.
  void swipe()
  {
    VideoScope w;
    auto first = w.page(u"a"_s, true);
    auto second = w.page(u"b"_s, false);
    QVERIFY(first->playing());
    first->setActive(false);
    second->setActive(true);
    QVERIFY(!first->playing());
    QVERIFY(second->playing());
    QCOMPARE(w.focus().owner(), second.get());
  }

  // A voice note stops when a video starts, and the video stops when the voice note starts.
  void sharedFocus()
  {
    VideoScope w;
    NowPlaying now;
    auto* engine = new FakeAudioEngine;
    AudioController audio(std::unique_ptr<AudioEngine>(engine), w.focus(), now);
    await(audio.toggle(testTrack(u"voice"_s)));
    QVERIFY(engine->snapshot().playing);
    auto p = w.page(u"a"_s, true);
    QVERIFY(p->playing());
    QVERIFY(!engine->snapshot().playing);
    await(audio.toggle(testTrack(u"voice"_s)));
    QVERIFY(engine->snapshot().playing);
    QVERIFY(!p->playing());
  }

  // A start the platform refuses is tried once more without sound.
  void silentRetry_data()
  {
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("plays");
    QTest::addColumn<int>("starts");
    QTest::addColumn<double>("volume");
    QTest::newRow("no failure") << 0 << true << 1 << 1.0;
    QTest::newRow("refused with sound") << 1 << true << 2 << 0.0;
    QTest::newRow("refused twice: no third") << 2 << false << 2 << 0.0;
  }
  void silentRetry()
  {
    QFETCH(int, failures);
    VideoScope w;
    auto p = w.page(u"a"_s, true, false);
    FakeVideoController* c = VideoScope::fake(*p);
    c->failingStarts = failures;
    c->settle(true);
    QTEST(p->playing(), "plays");
    QTEST(c->plays, "starts");
    QTEST(c->level, "volume");
  }

  // Mute: this player goes silent and so do the ones that start later; a player already
  // ready on a near page keeps its volume.
  void mute()
  {
    VideoScope w;
    auto current = w.page(u"a"_s, true);
    auto near = w.page(u"b"_s, false);
    QVERIFY(!current->muted());
    current->toggleMute();
    QVERIFY(current->muted());
    QVERIFY(w.playback().muted());
    QCOMPARE(VideoScope::fake(*near)->level, 1.0);
    auto later = w.page(u"c"_s, false);
    QVERIFY(later->muted());
    // Unmuting brings the sound back to this one and to later ones.
    current->toggleMute();
    QVERIFY(!current->muted());
    QVERIFY(!w.playback().muted());
    QVERIFY(!w.page(u"d"_s, false)->muted());
  }

  // The speed button's cycle, its labels, and the speed reaching every player at once.
  void speedCycle_data()
  {
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("next");
    QTest::addColumn<QString>("label");
    QTest::newRow("1") << 1.0 << 1.5 << u"1×"_s;
    QTest::newRow("1.5") << 1.5 << 2.0 << u"1.5×"_s;
    QTest::newRow("2") << 2.0 << 0.5 << u"2×"_s;
    QTest::newRow("0.5") << 0.5 << 1.0 << u"0.5×"_s;
    QTest::newRow("outside the cycle") << 0.75 << 1.0 << u"0.75×"_s;
  }
  void speedCycle()
  {
    QFETCH(double, from);
    QTEST(nextExploreSpeed(from), "next");
    QTEST(exploreSpeedLabel(from), "label");
  }
  void speedShared()
  {
    VideoScope w;
    auto p = w.page(u"a"_s, true);
    auto near = w.page(u"b"_s, false);
    QCOMPARE(p->speedLabel(), u"1×"_s);
    p->cycleSpeed();
    QCOMPARE(p->speedLabel(), u"1.5×"_s);
    QCOMPARE(VideoScope::fake(*p)->rate, 1.5);
    QCOMPARE(VideoScope::fake(*near)->rate, 1.5);
    // The next video starts at the chosen speed.
    auto next = w.page(u"c"_s, false);
    QCOMPARE(VideoScope::fake(*next)->rate, 1.5);
    p->cycleSpeed();
    p->cycleSpeed();
    p->cycleSpeed();
    QCOMPARE(p->speedLabel(), u"1×"_s);
    QCOMPARE(VideoScope::fake(*next)->rate, 1.0);
  }

  // A long press near a side plays at 2× until it ends, then the chosen speed comes back.
  void pressNearASide_data()
  {
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("fast");
    QTest::newRow("at 20 %") << 20.0 << true;
    QTest::newRow("at 27.9 %") << 27.9 << true;
    QTest::newRow("at 28 %: the middle") << 28.0 << false;
    QTest::newRow("at 72 %: the middle") << 72.0 << false;
    QTest::newRow("at 72.1 %") << 72.1 << true;
    QTest::newRow("at 90 %") << 90.0 << true;
  }
  void pressNearASide()
  {
    QFETCH(double, x);
    QFETCH(bool, fast);
    VideoScope w;
    w.playback().setSpeed(1.5);
    auto p = w.page(u"a"_s, true);
    FakeVideoController* c = VideoScope::fake(*p);
    p->pressStart(x, 100);
    QTEST(p->fast(), "fast");
    QCOMPARE(p->held(), !fast);
    QCOMPARE(c->rate, fast ? 2.0 : 1.5);
    QCOMPARE(p->playing(), fast);
    p->pressEnd();
    QVERIFY(!p->fast());
    QVERIFY(!p->held());
    QCOMPARE(c->rate, 1.5);
    QVERIFY(p->playing());
  }

  // A hold in the middle pauses; letting go plays again only while the page is still active
  // and not paused by the user.
  void holdInTheMiddle_data()
  {
    QTest::addColumn<bool>("leave");
    QTest::addColumn<bool>("pause");
    QTest::addColumn<bool>("plays");
    QTest::newRow("still active") << false << false << true;
    QTest::newRow("page left meanwhile") << true << false << false;
    QTest::newRow("paused meanwhile") << false << true << false;
  }
  void holdInTheMiddle()
  {
    QFETCH(bool, leave);
    QFETCH(bool, pause);
    VideoScope w;
    auto p = w.page(u"a"_s, true);
    p->pressStart(50, 100);
    QVERIFY(!p->playing());
    if (leave)
      p->setActive(false);
    if (pause)
      p->togglePause();
    p->pressEnd();
    QTEST(p->playing(), "plays");
  }

  // Before the player is ready a press shows the badge but sets no speed; readiness applies it.
  void pressBeforeReady()
  {
    VideoScope w;
    auto p = w.page(u"a"_s, true, false);
    FakeVideoController* c = VideoScope::fake(*p);
    p->pressStart(5, 100);
    QVERIFY(p->fast());
    QCOMPARE(c->rate, 1.0);
    p->seek(4000);
    QCOMPARE(c->sought, -1);
    c->settle(true);
    QCOMPARE(c->rate, 2.0);
  }

  // The seek line: taps and drags, their clamps, and lines with no width or no duration.
  void seekLine_data()
  {
    QTest::addColumn<bool>("paused");
    QTest::addColumn<double>("width");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<QList<double>>("drag"); // one point is a tap
    QTest::addColumn<qint64>("sought");
    QTest::addColumn<bool>("plays");
    QTest::newRow("tap at a quarter")
        << false << 400.0 << qint64(8000) << QList<double>{100} << qint64(2000) << true;
    QTest::newRow("tap while paused")
        << true << 400.0 << qint64(8000) << QList<double>{100} << qint64(2000) << false;
    QTest::newRow("drag past the start")
        << false << 400.0 << qint64(8000) << QList<double>{200, 80, -60} << qint64(0) << true;
    QTest::newRow("drag past the end")
        << false << 400.0 << qint64(8000) << QList<double>{200, 380, 520} << qint64(8000) << true;
    QTest::newRow("no width") << false << 0.0 << qint64(8000) << QList<double>{100} << qint64(0)
                              << true;
    QTest::newRow("no duration") << false << 400.0 << qint64(0) << QList<double>{300} << qint64(0)
                                 << true;
  }
  void seekLine()
  {
    QFETCH(bool, paused);
    QFETCH(double, width);
    QFETCH(qint64, duration);
    QFETCH(QList<double>, drag);
    VideoScope w;
    auto p = w.page(u"a"_s, true, false);
    FakeVideoController* c = VideoScope::fake(*p);
    c->durationMs = duration;
    c->positionMs = duration / 2;
    c->settle(true);
    if (paused)
      p->togglePause();
    SeekLineModel line;
    line.setPlayer(p.get());
    line.setWidth(width);
    QCOMPARE(line.fraction(), duration > 0 ? 0.5 : 0.0);
    if (drag.size() == 1) {
      line.tap(drag.first());
    } else {
      line.start(drag.first());
      QVERIFY(line.dragging());
      QVERIFY(!p->playing());
      for (double x : drag.mid(1)) {
        line.move(x);
        QCOMPARE(c->sought, qint64(double(duration) * line.fractionAt(x)));
        QCOMPARE(line.fraction(), line.fractionAt(x));
      }
      line.end();
    }
    QVERIFY(!line.dragging());
    QTEST(c->sought, "sought");
    QTEST(p->playing(), "plays");
    QVERIFY(line.fraction() >= 0 && line.fraction() <= 1);
  }

  // While dragging, the line shows the dragged time over the length.
  void seekLabel()
  {
    VideoScope w;
    auto p = w.page(u"a"_s, true);
    VideoScope::fake(*p)->durationMs = 40'000;
    SeekLineModel line;
    line.setPlayer(p.get());
    line.setWidth(200);
    QCOMPARE(line.label(), QString());
    line.start(60);
    QCOMPARE(line.label(), u"00:12 / 00:40"_s);
    line.end();
    QCOMPARE(line.label(), QString());
  }

  // The time left near the end of a loop never goes below 0.
  void timeLeft_data()
  {
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<QString>("left");
    QTest::newRow("start") << qint64(0) << qint64(10'000) << u"00:10"_s;
    QTest::newRow("middle") << qint64(4'200) << qint64(10'000) << u"00:05"_s;
    QTest::newRow("at the end") << qint64(10'000) << qint64(10'000) << u"00:00"_s;
    QTest::newRow("past the end of a loop") << qint64(10'040) << qint64(10'000) << u"00:00"_s;
    QTest::newRow("no duration") << qint64(3'000) << qint64(0) << u"00:00"_s;
    QTest::newRow("an hour") << qint64(0) << qint64(3'725'000) << u"1:02:05"_s;
  }
  void timeLeft()
  {
    QFETCH(qint64, position);
    QFETCH(qint64, duration);
    VideoScope w;
    auto p = w.page(u"a"_s, true);
    VideoScope::fake(*p)->positionMs = position;
    VideoScope::fake(*p)->durationMs = duration;
    QTEST(p->timeLeft(), "left");
  }

  // A portrait or square video covers an area taller than 60 % of the window; a landscape one
  // never does.
  void coverRule_data()
  {
    QTest::addColumn<double>("aspect");
    QTest::addColumn<double>("area");
    QTest::addColumn<bool>("covers");
    QTest::newRow("square, tall area") << 1.0 << 700.0 << true;
    QTest::newRow("portrait, tall area") << 9.0 / 16 << 700.0 << true;
    QTest::newRow("landscape, tall area") << 16.0 / 9 << 1000.0 << false;
    QTest::newRow("square, 60 % exactly") << 1.0 << 600.0 << false;
    QTest::newRow("portrait, comments open") << 9.0 / 16 << 400.0 << false;
    QTest::newRow("size unknown") << 0.0 << 1000.0 << false;
  }
  void coverRule()
  {
    QFETCH(double, aspect);
    QFETCH(double, area);
    QTEST(exploreVideoCovers(aspect, area, 1000), "covers");
  }

  // A near page keeps its player (going back resumes without loading again); a far one lets
  // it go with the focus, and coming near again loads afresh.
  void keepAlive()
  {
    VideoScope w;
    auto p = w.page(u"a"_s, true);
    FakeVideoController* c = VideoScope::fake(*p);
    p->setActive(false);
    p->setActive(true);
    QCOMPARE(p->controller(), c);
    QCOMPARE(c->initialisations, 1);
    QCOMPARE(w.asked.size(), 1);
    p->setNear(false);
    QCOMPARE(p->controller(), nullptr);
    QVERIFY(!FakeVideoController::made.contains(c));
    QVERIFY(!p->ready());
    QCOMPARE(w.focus().owner(), nullptr);
    p->setNear(true);
    QVERIFY(p->controller());
    QCOMPARE(w.asked.size(), 2);
  }

  // A video that fails to load stays on its poster: not ready, nothing to say, no time.
  void failedLoad()
  {
    VideoScope w;
    auto p = w.page(u"a"_s, true, false);
    VideoScope::fake(*p)->settle(false);
    QVERIFY(!p->ready());
    QVERIFY(!p->playing());
    QCOMPARE(p->error(), QString());
    QCOMPARE(p->timeLeft(), u"00:00"_s);
    QCOMPARE(p->durationMs(), 0.0);
    p->togglePause();
    p->cycleSpeed();
    p->pressStart(5, 100);
    p->pressEnd();
    QCOMPARE(VideoScope::fake(*p)->plays, 0);
  }

  // Going away gives up the focus only when this player holds it.
  void disposal()
  {
    VideoScope w;
    auto p = w.page(u"a"_s, true);
    auto other = w.page(u"b"_s, false);
    QCOMPARE(w.focus().owner(), p.get());
    other.reset();
    QCOMPARE(w.focus().owner(), p.get());
    p.reset();
    QCOMPARE(w.focus().owner(), nullptr);
    QVERIFY(FakeVideoController::made.isEmpty());
  }

  // A post's video opens the viewer over the window: the post first, then the explore feed;
  // closing it gives the post its own cover back.
  void openPostVideoOverTheWindow()
  {
    SignedInWindow w;
    ExploreWorld feed(w.world);
    feed.addRoom({{"id", 12}, {"type", "channel"}, {"name", "Leila"}});
    feed.addPost(
        12, {{"attachments",
              QJsonArray{QJsonObject{{"id", 1}, {"mime", "video/mp4"}, {"url", "/files/a.mp4"}}}}});
    const QJsonObject picture{{"id", 7}, {"mime", "image/jpeg"}, {"url", "/files/p.jpg"}};
    const QJsonObject clip{{"id", 8}, {"mime", "video/mp4"}, {"url", "/files/v.mp4"}};
    const QSharedPointer<Post> post = Post::fromJson(
        QJsonObject{
            {"room_id", 40},
            {"message", QJsonObject{{"seq", 3}, {"attachments", QJsonArray{picture, clip}}}}},
        QDateTime::currentDateTimeUtc());
    QVERIFY(post);
    QCOMPARE(post->cover(), picture);

    Navigator& root = w.scope.read(rootNavigatorProvider);
    const int before = int(root.routes().size());
    NavRoute* route = openPostVideo(w.scope, post, clip);
    QVERIFY(route);
    QCOMPARE(int(root.routes().size()), before + 1);
    QCOMPARE(route->name(), u"over"_s);
    QCOMPARE(route->kind(), NavRoute::Kind::Overlay);
    QCOMPARE(route->value(u"index"_s).toInt(), 0);
    QCOMPARE(route->option(u"enterMs"_s).toInt(), 200);
    QCOMPARE(route->option(u"leaveMs"_s).toInt(), 150);
    QCOMPARE(post->cover(), clip);

    auto* viewerFeed = qobject_cast<ExploreNotifier*>(route->value(u"feed"_s).value<QObject*>());
    QVERIFY(viewerFeed);
    QVERIFY(viewerFeed != &w.scope.read(exploreProvider));
    QCOMPARE(viewerFeed->state().posts.value(0), post);
    QTRY_COMPARE(viewerFeed->state().posts.size(), 2);
    QCOMPARE(viewerFeed->state().posts.first(), post);
    QCOMPARE(viewerFeed->state().posts.at(1)->roomId(), 12);

    const QPointer<ExploreNotifier> gone(viewerFeed);
    route->close();
    QCOMPARE(post->cover(), picture);
    QTRY_VERIFY(!gone);
  }

  // A post card's video opens the explore viewer at that video, over the window.
  void cardMedia()
  {
    SignedInWindow w;
    const QJsonObject picture{{"id", 7}, {"mime", "image/jpeg"}, {"url", "/files/p.jpg"}};
    const QJsonObject clip{{"id", 8}, {"mime", "video/mp4"}, {"url", "/files/v.mp4"}};
    const QSharedPointer<Post> post = Post::fromJson(
        QJsonObject{
            {"room_id", 40},
            {"message", QJsonObject{{"seq", 3}, {"attachments", QJsonArray{picture, clip}}}}},
        QDateTime::currentDateTimeUtc());
    PostCardModel card;
    card.attach(w.scope);
    card.setPost(post);
    Navigator& root = w.scope.read(rootNavigatorProvider);
    const int before = int(root.routes().size());
    card.openMedia(1);
    QVERIFY(w.waitUntil([&] { return int(root.routes().size()) == before + 1; }));
    NavRoute* top = root.routes().back();
    QCOMPARE(top->name(), u"over"_s);
    QVERIFY(top->content().toUrl().path().endsWith(u"/ExploreViewer.qml"_s));
    QCOMPARE(post->cover(), clip);
    top->close();
    QCOMPARE(post->cover(), picture);
  }

  // What cannot play leaves the player not ready, with no time, and nothing crashes: the
  // poster stays.
  void badInput_data()
  {
    QTest::addColumn<QString>("kind");
    // A clip cut short may still play what it holds.
    QTest::addColumn<bool>("mayPlay");
    QTest::newRow("404") << u"404"_s << false;
    QTest::newRow("truncated") << u"truncated"_s << true;
    QTest::newRow("not a video") << u"text"_s << false;
    QTest::newRow("another format under a video type") << u"codec"_s << false;
    QTest::newRow("not http") << u"file"_s << false;
  }
  void badInput()
  {
    QFETCH(QString, kind);
    if (ffmpeg().isEmpty())
      QSKIP("ffmpeg is not installed");
    QTemporaryDir dir;
    SignedInWindow w;
    QString url = w.base() + u"/media/bad.mp4"_s;
    if (kind == u"404") {
      w.server.route("GET", u"/media/bad.mp4"_s,
                     [](const TestRequest&) { return TestResponse::text(404, QString()); });
    } else if (kind == u"truncated") {
      const QByteArray clip = makeClip(dir.path(), u"t.mp4"_s, u"320x240"_s, 2, false);
      QVERIFY(!clip.isEmpty());
      serveClip(w.server, u"bad.mp4"_s, clip.left(clip.size() / 3));
    } else if (kind == u"text") {
      serveClip(w.server, u"bad.mp4"_s, QByteArray(8192, 'x'));
    } else if (kind == u"codec") {
      // A sound file's header, sent as a video.
      QByteArray bytes("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
      bytes += QByteArray(4096, '\0');
      serveClip(w.server, u"bad.mp4"_s, bytes);
    } else {
      url = u"file:///etc/passwd"_s;
    }
    ExploreVideoPlayer player;
    player.setUrl(url);
    player.setActive(true);
    player.attach(w.scope);
    QVERIFY(player.controller());
    QFETCH(bool, mayPlay);
    // Whatever the player makes of it, it says nothing and shows no impossible time.
    QTest::qWait(kind == u"file"_s ? 50 : 1500);
    if (!mayPlay) {
      QVERIFY(!player.ready());
      QVERIFY(!player.playing());
      QCOMPARE(player.timeLeft(), u"00:00"_s);
    }
    QVERIFY(player.durationMs() >= 0);
    QVERIFY(player.positionMs() >= 0);
    QVERIFY(!player.timeLeft().startsWith(u'-'));
    QCOMPARE(player.error(), QString());
    player.togglePause();
    player.toggleMute();
    player.cycleSpeed();
    player.seek(500);
  }

  // A real clip through Qt Multimedia: it loops, follows the speed and resumes after a pause.
  void realClip()
  {
    if (ffmpeg().isEmpty())
      QSKIP("ffmpeg is not installed");
    QTemporaryDir dir;
    SignedInWindow w;
    const QByteArray clip = makeClip(dir.path(), u"l.mp4"_s, u"320x180"_s, 1, false);
    QVERIFY(!clip.isEmpty());
    serveClip(w.server, u"l.mp4"_s, clip);
    w.scope.read(explorePlaybackProvider).setSpeed(1.5);
    ExploreVideoPlayer player;
    player.setUrl(w.base() + u"/media/l.mp4"_s);
    player.setActive(true);
    player.attach(w.scope);
    QTRY_VERIFY_WITH_TIMEOUT(player.ready(), 20'000);
    QTRY_VERIFY_WITH_TIMEOUT(player.playing() || player.muted(), 10'000);
    QTRY_VERIFY_WITH_TIMEOUT(player.durationMs() > 500, 10'000);
    QVERIFY(!player.covers(1000, 1000)); // landscape
    // It plays past its end and on (a loop), never showing a time below 0.
    qint64 last = 0;
    bool wrapped = false;
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                               const auto now = qint64(player.positionMs());
                               wrapped = wrapped || now < last;
                               last = now;
                               return wrapped;
                             }()),
                             15'000);
    QVERIFY(player.playing());
    player.togglePause();
    QTRY_VERIFY(!player.playing());
    player.setActive(false);
    player.setActive(true);
    QTRY_VERIFY(player.playing());
  }

  // The video page on screen: a portrait clip with its controls, a drag of the seek line with
  // its time, and the 2× badge; opened from a post with openPostVideo, in both languages and
  // every theme.
  void shots_data()
  {
    QTest::addColumn<int>("width");
    QTest::newRow("700") << 700;
    QTest::newRow("1200") << 1200;
  }
  void shots()
  {
    QFETCH(int, width);
    if (ffmpeg().isEmpty())
      QSKIP("ffmpeg is not installed");
    QTemporaryDir dir;
    const QByteArray portrait = makeClip(dir.path(), u"p.mp4"_s, u"360x640"_s, 10, false);
    const QByteArray square = makeClip(dir.path(), u"s.mp4"_s, u"480x480"_s, 1, true);
    QVERIFY(!portrait.isEmpty() && !square.isEmpty());
    QList<QImage> sheet;
    for (const QString& language : {u"en"_s, u"fa"_s}) {
      for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::dark, ThemeChoice::black}) {
        SignedInWindow w({.language = language, .openers = true});
        w.scope.read(preferencesProvider).patch([&](Preferences p) {
          p.theme = theme;
          return p;
        });
        ExploreWorld feed(w.world);
        feed.addRoom({{"id", 12}, {"type", "channel"}, {"name", "Leila"}, {"personal_of", 46}});
        feed.addPost(
            12,
            {{"attachments",
              QJsonArray{QJsonObject{{"id", 9}, {"mime", "video/mp4"}, {"url", "/media/s.mp4"}}}}});
        serveClip(w.server, u"p.mp4"_s, portrait);
        serveClip(w.server, u"s.mp4"_s, square);
        const QJsonObject clip{{"id", 8}, {"mime", "video/mp4"}, {"url", "/media/p.mp4"}};
        const QSharedPointer<Post> post = Post::fromJson(
            QJsonObject{
                {"room_id", 12},
                {"room_name", "Leila"},
                {"room_type", "channel"},
                {"message", QJsonObject{{"seq", 90},
                                        {"body", language == u"fa"_s ? u"یک روز آفتابی کنار دریا"_s
                                                                     : u"A sunny day by the sea"_s},
                                        {"attachments", QJsonArray{clip}}}}},
            QDateTime::currentDateTimeUtc());
        QmlOnScreen shown(w, kVideoHost, {width, 760});
        QVERIFY(shown.rootItem());
        // GStreamer gives up drawing a clip whose first picture waits over a second for this
        // window's thread ("main thread blocked"), which a loaded machine can make happen while
        // the page is being built; the clip then never starts. The page is opened again then, at
        // most twice: what is looked at here is the page, not how busy the machine is.
        QQuickItem* controls = nullptr;
        QQuickItem* page = nullptr;
        QQuickItem* video = nullptr;
        ExploreVideoPlayer* player = nullptr;
        for (int attempt = 0; attempt < 3; ++attempt) {
          if (attempt > 0) {
            QTest::keyClick(&shown.window, Qt::Key_Escape);
            QVERIFY(w.waitUntil([&] { return !itemNamed(shown.rootItem(), u"exploreViewer"_s); }));
          }
          QVERIFY(openPostVideo(w.scope, post, clip));
          controls = nullptr;
          QVERIFY(w.waitUntil(
              [&] {
                for (QQuickItem* c : itemsNamed(shown.rootItem(), u"explore-controls"_s))
                  if (c->isVisible())
                    return bool(controls = c);
                return false;
              },
              20'000));
          page = controls;
          while (page && !page->property("pageModel").isValid())
            page = page->parentItem();
          QVERIFY(page);
          video = itemNamed(page, u"explore-video"_s);
          player = video->property("player").value<ExploreVideoPlayer*>();
          QVERIFY(player);
          if (w.waitUntil([&] { return player->playing() && player->positionMs() > 300; }, 15'000))
            break;
          player = nullptr;
        }
        QVERIFY2(player, "the clip never played");
        QVERIFY(player->covers(video->height(), shown.window.height()));
        // The poster gives way once a picture of the video was drawn.
        QVERIFY(
            w.waitUntil([&] { return !itemNamed(video, u"explore-poster"_s)->isVisible(); }, 5000));
        QCOMPARE(itemNamed(controls, u"explore-speed-label"_s)->property("text").toString(),
                 u"1×"_s);
        QTest::qWait(200);
        sheet << shown.window.grabWindow();

        // A drag on the seek line: the knob and the time over the length.
        QQuickItem* seek = itemNamed(controls, u"explore-seek"_s);
        const QPoint from = pointIn(seek, {seek->width() * 0.2, seek->height() / 2});
        const QPoint to = pointIn(seek, {seek->width() * 0.6, seek->height() / 2});
        QTest::mousePress(&shown.window, Qt::LeftButton, {}, from);
        QVERIFY(!player->playing());
        QTest::mouseMove(&shown.window, to);
        QVERIFY(w.waitUntil([&] { return player->positionMs() > 4000; }, 5000));
        QQuickItem* label = itemNamed(seek, u"explore-seek-label"_s);
        QVERIFY(label->isVisible());
        QVERIFY(QRegularExpression(u"^00:0[56] / 00:10$"_s)
                    .match(label->property("text").toString())
                    .hasMatch());
        QTest::qWait(300);
        sheet << shown.window.grabWindow();
        QTest::mouseRelease(&shown.window, Qt::LeftButton, {}, to);
        QVERIFY(w.waitUntil([&] { return player->playing(); }, 5000));
        QVERIFY(!label->isVisible());

        // A long press near the left side: 2×.
        QQuickItem* badge = itemNamed(video, u"explore-fast"_s);
        const QPoint side = pointIn(video, {video->width() * 0.1, video->height() * 0.4});
        QTest::mousePress(&shown.window, Qt::LeftButton, {}, side);
        QVERIFY(w.waitUntil([&] { return badge->isVisible(); }, 5000));
        QVERIFY(player->fast());
        QTest::qWait(200);
        sheet << shown.window.grabWindow();
        QTest::mouseRelease(&shown.window, Qt::LeftButton, {}, side);
        QVERIFY(w.waitUntil([&] { return !player->fast(); }, 5000));
        QVERIFY(!badge->isVisible());

        // The sound, the speed and the pause buttons.
        QTest::mouseClick(&shown.window, Qt::LeftButton, {},
                          pointIn(itemNamed(controls, u"explore-sound"_s), {20, 18}));
        QVERIFY(player->muted());
        QTest::mouseClick(&shown.window, Qt::LeftButton, {},
                          pointIn(itemNamed(controls, u"explore-speed"_s), {23, 18}));
        QCOMPARE(itemNamed(controls, u"explore-speed-label"_s)->property("text").toString(),
                 u"1.5×"_s);
        QTest::mouseClick(&shown.window, Qt::LeftButton, {},
                          pointIn(itemNamed(controls, u"explore-pause"_s), {20, 18}));
        QVERIFY(player->paused());
        QVERIFY(w.waitUntil([&] { return !player->playing(); }, 5000));

        // Closing gives the post its own cover back (here the same clip) and lets the players go.
        QTest::keyClick(&shown.window, Qt::Key_Escape);
        QVERIFY(w.waitUntil([&] { return !itemNamed(shown.rootItem(), u"exploreViewer"_s); }));
        QVERIFY(!post->coverOverride());
      }
    }
    keepSheet(sheet, 3, u"explore-video-%1"_s.arg(width));
  }
};

QTEST_MAIN(TstExploreVideo)
#include "tst_explore_video.moc"
