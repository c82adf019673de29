// A story slide's drawing, each figure a ratio of two things measured in the same run; medians
// over rounds, after a warm-up round that is not counted.
//
//   story.render_ratio         30 texts and 40 strokes of 200 points over a 1080 x 1920 photo
//                              (cover fit, the "warm" filter), drawn by the story renderer, over
//                              that photo alone through the same renderer; target <= 3
//   story.stroke_append_ratio  one point appended to the stroke being drawn and the strokes
//                              painted again, beside 50 finished strokes of 500 points, over
//                              the same beside one finished stroke; target <= 2 (the finished
//                              strokes come from their kept picture)
//   stories.open_ratio         opening the player (its model on a signed-in window: set up,
//                              media focus, the first story started, the next two prepared) on
//                              500 authors over opening it on 5; target <= 1.3
//   editor.pick_ratio          preparing ten picked 4000 x 3000 JPEGs for the editor's slides
//                              (upright, 2160 px wide, JPEG 90), one after another on a worker
//                              as a pick does, over decoding the same files with QImageReader
//                              on the same worker; target <= 2
//   publish.flatten_ratio      flattening a 4000 x 3000 JPEG with 10 texts and 20 strokes over
//                              it into the 1080 x 1920 PNG that is published (decode, draw,
//                              encode), over decoding that photo, scaling it to cover the
//                              frame and encoding that as PNG; target <= 1.5
//   stories.paging_ratio       resident memory gained while paging through 40 video stories
//                              (Qt Multimedia's players on a 3 s clip served by the loopback
//                              server; at most three players live) over paging through 4;
//                              target <= 1.5
//   archive.page_ratio         appending the 50th page of 60 archived stories to the archive
//                              picker's grid model over appending its first page, each page
//                              made before the clock runs; target <= 1.5 (rows appended, never
//                              a reset: the resets seen are printed)

#include "bench_common.h"
#include "demo_workspace.h"
#include "features/media/video_controller.h"
#include "features/stories/qml/archive_picker_model.h"
#include "features/stories/qml/story_viewer_model.h"
#include "features/stories/story_flatten.h"
#include "features/stories/story_renderer.h"
#include "features/stories/story_style.h"
#include "media/pick_image.h"
#include "support/signed_in_window.h"
#include "ui/bundled_fonts.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>
#include <vector>

using namespace quorel;
using namespace Qt::StringLiterals;
using quorel::bench::median;

namespace {

constexpr QSize kFrame{1080, 1920};
constexpr int kRounds = 9;
constexpr int kAppends = 40;

QImage photo()
{
  QImage image(kFrame, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, kFrame.height());
  sky.setColorAt(0, QColor(38, 70, 140));
  sky.setColorAt(1, QColor(250, 200, 120));
  p.fillRect(image.rect(), sky);
  for (int k = 0; k < 40; ++k) {
    p.setBrush(QColor::fromHsv((k * 37) % 360, 120, 200));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF((k * 211) % 1080, (k * 353) % 1920), 40 + k * 3, 30 + k * 2);
  }
  return image;
}

/// A wandering line of `points` points starting near (x, y).
QList<qreal> line(int points, qreal x, qreal y, int seed)
{
  QList<qreal> numbers;
  numbers.reserve(points * 2);
  for (int i = 0; i < points; ++i) {
    const qreal t = i / qreal(points);
    numbers << x + 0.3 * t + 0.02 * std::sin(i * 0.3 + seed)
            << y + 0.05 * std::cos(i * 0.2 + seed) + 0.1 * t;
  }
  return numbers;
}

StoryStyle busyStyle()
{
  StoryStyle style(true, {.filter = u"warm"_s});
  const QStringList words{u"A walk by the river"_s, u"سلام از کنار رودخانه"_s, u"npm run sunset"_s,
                          u"غروب روی تپه‌ها"_s, u"Good evening"_s};
  for (int i = 0; i < 30; ++i)
    style.texts.append(
        StoryText(words[i % words.size()], {.x = 0.2 + 0.6 * ((i * 7) % 10) / 10.0,
                                            .y = 0.05 + 0.9 * i / 30.0,
                                            .size = 20.0 + (i % 4) * 6,
                                            .rotation = (i % 3 - 1) * 0.15,
                                            .color = (i % 2) ? 0xFFFFD200u : 0xFFFFFFFFu,
                                            .font = i % 4,
                                            .bg = i % 3}));
  for (int i = 0; i < 40; ++i)
    style.strokes.append({.color = QRgb(0xFF000000u | (0x2CB1FFu * (i + 1) & 0xFFFFFFu)),
                          .width = 4.0 + i % 6,
                          .points = line(200, 0.05 + 0.015 * i, 0.02 * i, i)});
  return style;
}

double renderMs(const StoryStyle& style, const QImage& media, QImage& target)
{
  target.fill(Qt::transparent);
  QElapsedTimer timer;
  timer.start();
  QPainter painter(&target);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                         QPainter::TextAntialiasing);
  StoryRenderer::draw(painter, QRectF(QPointF(), QSizeF(kFrame)), style, media);
  painter.end();
  return timer.nsecsElapsed() / 1e6;
}

/// The time of kAppends paints, each after one point appended to the last stroke, beside
/// `finished` finished strokes of 500 points.
double appendMs(int finished, QImage& target)
{
  QList<StoryStroke> strokes;
  for (int i = 0; i < finished; ++i)
    strokes.append({.color = 0xFFFF5F6D, .width = 6, .points = line(500, 0.05, 0.02 * i, i)});
  strokes.append({.color = 0xFFFFFFFF, .width = 8, .points = {0.5, 0.5}});
  StoryStrokePainter painter;
  const QRectF frame(QPointF(0, 0), QSizeF(kFrame));
  const auto paint = [&] {
    target.fill(Qt::transparent);
    QPainter p(&target);
    painter.paint(p, frame, strokes, &strokes);
  };
  paint(); // the finished strokes' picture is made here, before the clock runs
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < kAppends; ++i) {
    strokes.last().points << 0.5 + 0.004 * i << 0.5 + 0.003 * i;
    paint();
  }
  return timer.nsecsElapsed() / 1e6;
}

/// `authors` groups of three stories each (seen, unseen, unseen), none of them the account's.
QList<StoryGroup> benchGroups(int authors)
{
  QList<StoryGroup> groups;
  for (int a = 0; a < authors; ++a) {
    QList<StoryItem> stories;
    for (int i = 0; i < 3; ++i) {
      StoryItem story;
      story.id = a * 10 + i + 1;
      story.caption = u"Story %1"_s.arg(i);
      story.seen = i == 0;
      stories << story;
    }
    groups << StoryGroup::of(1000 + a, u"Author %1"_s.arg(a), stories);
  }
  return groups;
}

/// Milliseconds for `times` openings of the player on `groups`.
double openMs(Scope& scope, const QList<StoryGroup>& groups, int times)
{
  QElapsedTimer timer;
  timer.start();
  for (int n = 0; n < times; ++n) {
    StoryViewerModel viewer;
    viewer.attach(scope);
    viewer.setUp(groups, 0);
    viewer.open();
  }
  return timer.nsecsElapsed() / 1e6;
}

/// A 3-second H.264/AAC clip of ffmpeg's test picture; empty without ffmpeg.
QByteArray benchClip()
{
  const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
  QTemporaryDir dir;
  if (ffmpeg.isEmpty() || !dir.isValid())
    return {};
  const QString out = dir.filePath(u"clip.mp4"_s);
  QProcess p;
  p.start(ffmpeg, {u"-loglevel"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                   u"testsrc=duration=3:size=640x360:rate=25"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                   u"sine=frequency=440:duration=3"_s, u"-shortest"_s, u"-c:v"_s, u"libx264"_s,
                   u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s, u"aac"_s, out});
  if (!p.waitForFinished(60'000) || p.exitCode() != 0)
    return {};
  QFile f(out);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The resident memory gained while paging through `count` video stories, each shown until its
/// player is ready (or has failed), in KiB: after the first four and after all of them, from
/// one start.
std::pair<qint64, qint64> pagingKiB(test::SignedInWindow& w, int count, int firstId)
{
  QList<StoryItem> stories;
  for (int i = 0; i < count; ++i) {
    StoryItem story;
    story.id = firstId + i;
    story.mime = u"video/mp4"_s;
    story.url = w.base() + u"/clips/%1.mp4"_s.arg(firstId + i);
    stories << story;
  }
  const qint64 before = bench::statusKiB("VmRSS");
  qint64 afterFour = before, afterAll = before;
  StoryViewerModel viewer;
  viewer.attach(w.scope);
  viewer.setUp({StoryGroup::of(1000, u"Author"_s, stories)}, 0);
  viewer.open();
  for (int i = 0; i < count; ++i) {
    QElapsedTimer waited;
    waited.start();
    bench::spinUntil([&] {
      return viewer.playerReady() || viewer.progressRunning() || waited.elapsed() > 10'000;
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (i == 3)
      afterFour = bench::statusKiB("VmRSS");
    if (i + 1 < count)
      viewer.next();
  }
  afterAll = bench::statusKiB("VmRSS");
  return {afterFour - before, afterAll - before};
}

/// Page `page` (from 0) of the archive, 60 stories from the newest down, as the picker shows
/// them: every other one with a caption and a style, every fifth a video.
QList<ArchiveTile> archivePage(int page)
{
  QList<ArchiveTile> tiles;
  tiles.reserve(60);
  for (int i = 0; i < 60; ++i) {
    const qint64 id = 1'000'000 - (page * 60 + i);
    StoryItem story;
    story.id = id;
    story.mime = id % 5 == 0 ? u"video/mp4"_s : u"image/jpeg"_s;
    story.thumbUrl = u"/media/t%1.jpg"_s.arg(id);
    story.attachmentId = 5000 + id;
    if (id % 2 == 0) {
      story.caption = u"Day %1"_s.arg(id);
      story.style = QJsonObject{{u"bg"_s, int(id % 8)}};
    }
    story.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 - id);
    tiles.append({std::move(story), 0});
  }
  return tiles;
}

/// Microseconds of appending the first page and the 50th to one grid model, summed over
/// `models` models filled from empty; the resets the models announced are added to `resets`.
std::pair<double, double> pageAppendUs(const std::vector<QList<ArchiveTile>>& pages, int models,
                                       int& resets)
{
  double first = 0, fiftieth = 0;
  for (int m = 0; m < models; ++m) {
    ArchiveModel grid;
    QObject::connect(&grid, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    QElapsedTimer clock;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      QList<ArchiveTile> page = pages[p];
      clock.start();
      grid.appendPage(std::move(page));
      const double us = clock.nsecsElapsed() / 1e3;
      if (p == 0)
        first += us;
      else if (p == 49)
        fiftieth += us;
    }
  }
  return {first, fiftieth};
}

} // namespace

/// Ten 4000 x 3000 JPEGs of a busy picture in `dir`.
QStringList pickedPhotos(const QTemporaryDir& dir)
{
  QImage big(4000, 3000, QImage::Format_RGB32);
  QPainter p(&big);
  p.drawImage(QRect(0, 0, 4000, 3000), photo());
  for (int i = 0; i < 300; ++i)
    p.fillRect(QRect((i * 997) % 3900, (i * 631) % 2900, 60, 40),
               QColor::fromHsv(i % 360, 200, 220));
  p.end();
  QStringList paths;
  for (int i = 0; i < 10; ++i) {
    const QString path = dir.filePath(u"IMG_%1.jpg"_s.arg(i));
    QImageWriter writer(path, "jpeg");
    writer.setQuality(92);
    writer.write(big);
    paths << path;
  }
  return paths;
}

/// The busy style's first `texts` texts and `strokes` strokes, without its filter.
StoryStyle flattenStyle(int texts, int strokes)
{
  const StoryStyle busy = busyStyle();
  StoryStyle style(true);
  style.texts = busy.texts.mid(0, texts);
  style.strokes = busy.strokes.mid(0, strokes);
  return style;
}

/// Milliseconds of one run of `work`.
template <class Work> double timedMs(Work work)
{
  QElapsedTimer clock;
  clock.start();
  work();
  return double(clock.nsecsElapsed()) / 1e6;
}

/// The photo alone as a published picture would hold it: decoded, scaled to cover the frame
/// and cut to it, encoded as PNG.
QByteArray photoAlonePng(const QByteArray& jpeg)
{
  QImage image = QImage::fromData(jpeg);
  const QImage covered =
      image.scaled(kStoryFlatSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  image = {};
  const QRect cut(QPoint((covered.width() - kStoryFlatSize.width()) / 2,
                         (covered.height() - kStoryFlatSize.height()) / 2),
                  kStoryFlatSize);
  return storyPng(covered.copy(cut));
}

/// Each file read and handed to `work` on a worker, one after another; the milliseconds.
template <class Work> double onWorkerMs(const QStringList& paths, Work work)
{
  QElapsedTimer clock;
  clock.start();
  for (const QString& path : paths)
    QtConcurrent::run([path, work] { work(path); }).waitForFinished();
  return double(clock.nsecsElapsed()) / 1e6;
}

int main(int argc, char** argv)
{
  QGuiApplication app(argc, argv);
  loadBundledFonts();
  const QImage media = photo();
  const StoryStyle busy = busyStyle();
  const StoryStyle bare(true, {.filter = u"warm"_s});
  QImage target(kFrame, QImage::Format_ARGB32_Premultiplied);

  std::vector<double> renderRatios, busyMs, bareMs;
  for (int round = 0; round <= kRounds; ++round) {
    const double b = renderMs(bare, media, target);
    const double f = renderMs(busy, media, target);
    if (round == 0)
      continue;
    bareMs.push_back(b);
    busyMs.push_back(f);
    renderRatios.push_back(f / b);
  }

  std::vector<double> appendRatios, manyMs, oneMs;
  for (int round = 0; round <= kRounds; ++round) {
    const double one = appendMs(1, target);
    const double many = appendMs(50, target);
    if (round == 0)
      continue;
    oneMs.push_back(one);
    manyMs.push_back(many);
    appendRatios.push_back(many / one);
  }

  std::vector<double> openRatios, manyOpenMs, fewOpenMs;
  {
    // Signed out: the views are not reported, so the figure is the player's own work.
    test::SignedInWindow w({.signedIn = false});
    w.scope.override(videoControllerFactoryProvider,
                     std::make_unique<VideoControllerFactory>(VideoControllerFactory{
                         [](const QUrl&) { return std::unique_ptr<VideoController>(); }}));
    const QList<StoryGroup> many = benchGroups(500), few = benchGroups(5);
    for (int round = 0; round <= kRounds; ++round) {
      const double f = openMs(w.scope, few, 200);
      const double m = openMs(w.scope, many, 200);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      if (round == 0)
        continue;
      fewOpenMs.push_back(f);
      manyOpenMs.push_back(m);
      openRatios.push_back(m / f);
    }
  }

  // Paging with real players, each story on an address of its own (the players open each
  // anew): the memory gained after 40 stories over after the first 4, from one start.
  std::vector<double> pagingRatios;
  qint64 fewKiB = 0, manyKiB = 0;
  const QByteArray clip = benchClip();
  if (!clip.isEmpty()) {
    test::SignedInWindow w({.signedIn = false});
    w.server.route("GET", u"/clips/<name>"_s, [clip](const test::TestRequest& r) {
      return test::rangedReply(r, clip, "video/mp4");
    });
    // Qt Multimedia's players grow the process for their first few dozen pipelines, whoever
    // makes them: a first pass of 40 stories that is not counted.
    (void)pagingKiB(w, 40, 1);
    int next = 100;
    for (int round = 0; round < 3; ++round) {
      std::tie(fewKiB, manyKiB) = pagingKiB(w, 40, next);
      next += 100;
      pagingRatios.push_back(double(std::max<qint64>(0, manyKiB)) /
                             double(std::max<qint64>(1, fewKiB)));
    }
  }

  std::vector<double> pickRatios, prepareMs, decodeMs;
  {
    QTemporaryDir dir;
    const QStringList paths = pickedPhotos(dir);
    for (int round = 0; round <= 5; ++round) {
      const double decoded = onWorkerMs(paths, [](const QString& path) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        (void)reader.read();
      });
      const double prepared = onWorkerMs(paths, [](const QString& path) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
          (void)preparePicture(file.readAll(), u"IMG.jpg"_s, 2160);
      });
      if (round == 0)
        continue;
      decodeMs.push_back(decoded);
      prepareMs.push_back(prepared);
      pickRatios.push_back(prepared / decoded);
    }
  }

  std::vector<double> flattenRatios, flattenMs, aloneMs;
  {
    QTemporaryDir dir;
    QFile file(pickedPhotos(dir).first());
    const QByteArray jpeg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const StoryStyle style = flattenStyle(10, 20);
    for (int round = 0; round <= kRounds; ++round) {
      const double alone = timedMs([&] { (void)photoAlonePng(jpeg); });
      const double flat = timedMs([&] { (void)flattenStorySlide(style, jpeg, {}); });
      if (round == 0)
        continue;
      aloneMs.push_back(alone);
      flattenMs.push_back(flat);
      flattenRatios.push_back(flat / alone);
    }
  }

  std::vector<double> pageRatios, firstPageUs, lastPageUs;
  int archiveResets = 0;
  {
    std::vector<QList<ArchiveTile>> pages;
    for (int p = 0; p < 50; ++p)
      pages.push_back(archivePage(p));
    for (int round = 0; round <= kRounds; ++round) {
      const auto [first, fiftieth] = pageAppendUs(pages, 40, archiveResets);
      if (round == 0)
        continue;
      firstPageUs.push_back(first / 40);
      lastPageUs.push_back(fiftieth / 40);
      pageRatios.push_back(fiftieth / first);
    }
  }

  std::printf("# render: busy %.1f ms, photo alone %.1f ms\n", median(busyMs), median(bareMs));
  std::printf("# %d appends: beside 50 strokes %.1f ms, beside one %.1f ms\n", kAppends,
              median(manyMs), median(oneMs));
  std::printf("BENCH story.render_ratio %.2f\n", median(renderRatios));
  std::printf("BENCH story.stroke_append_ratio %.2f\n", median(appendRatios));
  std::printf("# 200 openings: on 500 authors %.1f ms, on 5 %.1f ms\n", median(manyOpenMs),
              median(fewOpenMs));
  std::printf("BENCH stories.open_ratio %.2f\n", median(openRatios));
  std::printf("# ten 4000 x 3000 pictures: prepared %.1f ms, decoded %.1f ms\n", median(prepareMs),
              median(decodeMs));
  std::printf("BENCH editor.pick_ratio %.2f\n", median(pickRatios));
  std::printf("# a 4000 x 3000 photo published: flattened with 10 texts and 20 strokes %.1f ms, "
              "alone %.1f ms\n",
              median(flattenMs), median(aloneMs));
  std::printf("BENCH publish.flatten_ratio %.2f\n", median(flattenRatios));
  std::printf("# a page of 60 archived stories appended: the 50th %.1f us, the first %.1f us; "
              "%d resets\n",
              median(lastPageUs), median(firstPageUs), archiveResets);
  std::printf("BENCH archive.page_ratio %.2f\n", median(pageRatios));
  if (pagingRatios.empty()) {
    std::printf("# stories.paging_ratio left out: no ffmpeg to make its clip\n");
  } else {
    std::printf("# resident KiB gained: 4 video stories %lld, 40 %lld (last round)\n",
                qint64(fewKiB), qint64(manyKiB));
    std::printf("BENCH stories.paging_ratio %.2f\n", median(pagingRatios));
  }
  return 0;
}
