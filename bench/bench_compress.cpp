// Photo and video compression before sending, against the plain work underneath:
//
//   compress.time_ratio   compressImage's work on a 4032 x 3024 JPEG (decode, orientation,
//                         scaling to 2048, JPEG encoding) / a plain decode of the same file
//   compress.mem_ratio    peak resident memory growth of the same two
//   video.transcode_ratio a 720p transcode through the video facility / the same ffmpeg
//                         command run directly

#include "bench_common.h"
#include "media/image_compress.h"
#include "media/video_facility.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Encodes the test picture in memory, so no file access enters the timings. The generator's fixed
// seed gives each run the same pixels.
QByteArray photo()
{
  QImage image(4032, 3024, QImage::Format_RGB32);
  QRandomGenerator random(11);
  for (int y = 0; y < image.height(); ++y) {
    // The cast holds because Format_RGB32 stores each pixel in 32 bits; another format would need
    // different pixel writes.
    auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
    // Red and green are single ramps that never wrap: 4031 / 16 and 3023 / 12 both give 251. Blue
    // wraps at 256 and carries noise of 0 to 23.
    for (int x = 0; x < image.width(); ++x)
      line[x] = qRgb((x / 16) & 0xFF, (y / 12) & 0xFF, (x * y / 97 + random.bounded(24)) & 0xFF);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 92);
  return bytes;
}

/// Peak resident growth (KiB) and time (ms) of one run of `work`.
std::pair<qint64, double> measure(const std::function<void()>& work)
{
  // The peak is reset before the baseline is read, otherwise the high-water mark of an earlier,
  // larger run would be counted as this one's growth.
  quorel::bench::resetPeak();
  const qint64 before = quorel::bench::statusKiB("VmRSS");
  QElapsedTimer timer;
  timer.start();
  work();
  // The time is taken before the status file is read again, which keeps that read out of the
  // figure.
  const double ms = double(timer.nsecsElapsed()) / 1e6;
  return {quorel::bench::statusKiB("VmHWM") - before, ms};
}

// Blocks until the program ends, for ten minutes at most. A program that cannot start, times out,
// crashes or returns a non-zero code gives false.
bool run(const QString& program, const QStringList& arguments)
{
  QProcess process;
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(program, arguments);
  return process.waitForFinished(600'000) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);

  const QByteArray bytes = photo();
  std::vector<double> decodeMs, compressMs;
  qint64 decodePeak = 0, compressPeak = 0;
  for (int i = 0; i < 5; ++i) {
    const auto [decodeKiB, dMs] = measure([&] {
      const QImage image = QImage::fromData(bytes);
      if (image.isNull())
        std::abort();
    });
    // Both measurements start from the same encoded bytes, and a failure aborts because the time
    // of a failed run would distort the ratio.
    const auto [compressKiB, cMs] = measure([&] {
      if (!quorel::compressPicture(bytes))
        std::abort();
    });
    decodeMs.push_back(dMs);
    compressMs.push_back(cMs);
    decodePeak = std::max(decodePeak, decodeKiB);
    compressPeak = std::max(compressPeak, compressKiB);
  }
  std::printf("BENCH compress.time_ratio %.3f\n",
              quorel::bench::median(compressMs) / quorel::bench::median(decodeMs));
  // The floor of 1 KiB avoids dividing by zero: with no memory figures both peaks are 0 and this
  // prints 0.000.
  std::printf("BENCH compress.mem_ratio %.3f\n",
              double(compressPeak) / double(std::max<qint64>(1, decodePeak)));

  QTemporaryDir dir;
  const QString clip = dir.filePath(u"clip.mp4"_s);
  // Both generated inputs are endless, so -t 10 sets the clip's length. If ffmpeg cannot make the
  // clip, the ratio is printed as nan and the program still exits with 0.
  if (!run(
          u"ffmpeg"_s,
          {u"-nostdin"_s, u"-y"_s,        u"-v"_s,        u"error"_s,
           u"-f"_s,       u"lavfi"_s,     u"-i"_s,        u"testsrc2=size=1920x1080:rate=30"_s,
           u"-f"_s,       u"lavfi"_s,     u"-i"_s,        u"sine=frequency=440:sample_rate=44100"_s,
           u"-t"_s,       u"10"_s,        u"-c:v"_s,      u"libx264"_s,
           u"-preset"_s,  u"ultrafast"_s, u"-pix_fmt"_s,  u"yuv420p"_s,
           u"-c:a"_s,     u"aac"_s,       u"-shortest"_s, clip})) {
    std::printf("BENCH video.transcode_ratio nan\n");
    return 0;
  }
  quorel::FfmpegVideoFacility video({.outputFolder = dir.filePath(u"out"_s)});
  const QSize target = quorel::fitInBox(1920, 1080, quorel::presetBox(quorel::VideoSize::p720));
  std::vector<double> facilityMs, directMs;
  for (int i = 0; i < 3; ++i) {
    QElapsedTimer timer;
    timer.start();
    const QString direct = dir.filePath(u"direct-%1.mp4"_s.arg(i));
    run(u"ffmpeg"_s, quorel::FfmpegVideoFacility::compressArguments(clip, direct, target));
    directMs.push_back(double(timer.nsecsElapsed()) / 1e6);

    timer.restart();
    bool done = false;
    // The lambda captures nothing and takes its state as parameters, since captures would die with
    // the temporary closure while the coroutine is still suspended. The two references stay valid
    // because the loop body waits for `done` before leaving their scope.
    [](quorel::VideoFacility& v, QString path, bool& done) -> QCoro::Task<> {
      auto compressing = quorel::compressVideo(v, path, nullptr, quorel::VideoSize::p720);
      const std::optional<QString> out = co_await compressing;
      if (out)
        QFile::remove(*out);
      // Set with or without an output file, so the wait below ends either way.
      done = true;
    }(video, clip, done);
    quorel::bench::spinUntil([&] { return done; });
    facilityMs.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::printf("BENCH video.transcode_ratio %.3f\n",
              quorel::bench::median(facilityMs) / quorel::bench::median(directMs));
  return 0;
}
