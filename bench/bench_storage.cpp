// Measuring what the application keeps on this device: diskUsage over 20,000 files in 200
// folders, against a bare QDirIterator sum of the same tree in the same run. Both run off the
// UI thread on a warm cache (each walked once before timing), in alternating order, and the
// figure is the ratio of the medians of the rounds:
//   BENCH storage.measure_ratio <diskUsage time / QDirIterator time>

#include "bench_common.h"
#include "features/settings/disk_usage.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace quorel;

namespace {

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 100;
constexpr int kRounds = 9;

qint64 bareSum(const QString& root)
{
  qint64 total = 0;
  QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    total += it.nextFileInfo().size();
  return total;
}

/// Milliseconds of `job` on a worker thread.
double timed(const std::function<qint64()>& job, qint64& result)
{
  QElapsedTimer clock;
  clock.start();
  result = QtConcurrent::run(job).result();
  return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const StoragePlaces places{.downloads = dir.filePath(u"downloads"_s),
                             .pictures = dir.filePath(u"images"_s),
                             .databases = dir.filePath(u"accounts"_s)};
  const QByteArray bytes(300, 'x');
  for (int f = 0; f < kFolders; ++f) {
    const QString folder = places.downloads + u"/acc/k%1"_s.arg(f);
    QDir().mkpath(folder);
    for (int i = 0; i < kFilesPerFolder; ++i) {
      QFile file(folder + u"/f%1.bin"_s.arg(i));
      if (!file.open(QIODevice::WriteOnly) || file.write(bytes.left(1 + (i % 300))) < 1) {
        std::fprintf(stderr, "cannot write the tree\n");
        return 1;
      }
    }
  }
  auto measure = [&] { return diskUsage(QString(), places).media; };
  auto bare = [&] { return bareSum(places.downloads) + bareSum(places.pictures); };
  qint64 a = 0;
  qint64 b = 0;
  // Warm: each walked once.
  timed(measure, a);
  timed(bare, b);
  if (a != b) {
    std::fprintf(stderr, "the sums differ: %lld and %lld\n", qlonglong(a), qlonglong(b));
    return 1;
  }
  std::vector<double> ours;
  std::vector<double> theirs;
  for (int round = 0; round < kRounds; ++round) {
    if (round % 2 == 0) {
      ours.push_back(timed(measure, a));
      theirs.push_back(timed(bare, b));
    } else {
      theirs.push_back(timed(bare, b));
      ours.push_back(timed(measure, a));
    }
  }
  const double mine = bench::median(ours);
  const double plain = bench::median(theirs);
  std::printf("# diskUsage %.2f ms, QDirIterator %.2f ms over %d files\n", mine, plain,
              kFolders * kFilesPerFolder);
  std::printf("BENCH storage.measure_ratio %.3f\n", mine / plain);
  return 0;
}
