// Coming back to an explore video, as a ratio of two times measured in the same run:
//
//   explore.resume_ratio  the time from making a page active again to its next frame, when the
//                         page stayed near (its player kept, paused), over the time from a
//                         fresh page's start to its first frame of the same clip; medians over
//                         rounds; target <= 0.2
//
// The clip (ten seconds of ffmpeg's test picture, portrait, silent) is served in ranges by the
// loopback test server to a signed-in window's scope, each fresh page at an address of its own
// so that nothing is shared between them. Every folder the program might write to points into a
// temporary one.

#include "bench_common.h"
#include "features/explore/qml/explore_video_player.h"
#include "server/demo_workspace.h"
#include "shell/qml/app_main.h"
#include "support/signed_in_window.h"
#include "test_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVideoSink>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using namespace quorel;
using namespace Qt::StringLiterals;
using quorel::bench::median;
using quorel::bench::spinUntil;

namespace {

constexpr int kResumeRounds = 7;

QByteArray benchClip(const QString& folder)
{
  const QString out = folder + u"/clip.mp4"_s;
  QProcess p;
  p.start(QStandardPaths::findExecutable(u"ffmpeg"_s),
          {u"-loglevel"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
           u"testsrc=duration=10:size=360x640:rate=30"_s, u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s,
           u"yuv420p"_s, u"-movflags"_s, u"+faststart"_s, out});
  if (!p.waitForFinished(60'000) || p.exitCode() != 0)
    return {};
  QFile f(out);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Milliseconds from `start()` to the next frame `sink` receives.
double msToFrame(QVideoSink& sink, const std::function<void()>& start)
{
  bool framed = false;
  const QMetaObject::Connection c =
      QObject::connect(&sink, &QVideoSink::videoFrameChanged, [&] { framed = true; });
  QElapsedTimer t;
  t.start();
  start();
  spinUntil([&] { return framed || t.elapsed() > 20'000; });
  QObject::disconnect(c);
  return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
  QTemporaryDir home;
  for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
    qputenv(folder, QFile::encodeName(home.path()));
  initApplication();
  QGuiApplication app(argc, argv);
  if (QStandardPaths::findExecutable(u"ffmpeg"_s).isEmpty()) {
    std::printf("BENCH explore.resume_ratio skipped (no ffmpeg)\n");
    return 0;
  }
  const QByteArray clip = benchClip(home.path());
  if (clip.isEmpty()) {
    std::fprintf(stderr, "bench_explore_video: ffmpeg made no clip\n");
    return 1;
  }

  std::optional<test::SignedInWindow> w(std::in_place);
  w->server.route("GET", u"/media/bench/<name>"_s, [clip](const test::TestRequest& r) {
    return test::rangedReply(r, clip, "video/mp4");
  });

  std::vector<double> fresh;
  std::vector<double> resumed;
  for (int round = 0; round < kResumeRounds; ++round) {
    QVideoSink sink;
    ExploreVideoPlayer player;
    player.setVideoOutput(&sink);
    player.setUrl(w->base() + u"/media/bench/c%1.mp4"_s.arg(round));
    fresh.push_back(msToFrame(sink, [&] {
      player.setActive(true);
      player.attach(w->scope);
    }));
    // Swiped away: the page is near, its player kept and paused.
    spinUntil([&] { return player.playing(); });
    player.setActive(false);
    spinUntil([&] { return !player.playing(); });
    QElapsedTimer settle;
    settle.start();
    spinUntil([&] { return settle.elapsed() > 200; });
    resumed.push_back(msToFrame(sink, [&] { player.setActive(true); }));
  }
  const double ratio = median(resumed) / median(fresh);
  std::printf("BENCH explore.fresh_first_frame_ms %.1f\n", median(fresh));
  std::printf("BENCH explore.resume_first_frame_ms %.1f\n", median(resumed));
  std::printf("BENCH explore.resume_ratio %.3f\n", ratio);
  std::fflush(stdout);
  w.reset();
  return 0;
}
