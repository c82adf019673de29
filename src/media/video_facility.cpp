/*
 * Reads the facts of a video, takes its first frame and re-encodes it smaller by running ffprobe
 * and ffmpeg as child processes from coroutines. The free functions at the top do the arithmetic:
 * sizes on offer, byte estimate, scaled frame, rotation. Probes and frames go through runTool,
 * which returns the whole standard output; compress runs its own process so that it can report
 * progress and be killed. Cancelling raises a counter that compress compares with its own copy
 * after waiting. Failures travel as exceptions up to nativeVideoInfo and compressVideo, which log
 * them and return none.
 */
#include "media/video_facility.h"

#include "base/log.h"

#include <QCoro/QCoroProcess>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

// The smallest size leaves the switch and shares the final return with a value outside the
// enumerators; lines and kbps are built alike.
QSize presetBox(VideoSize size)
{
  switch (size) {
  case VideoSize::p1080:
    return {1920, 1080};
  case VideoSize::p720:
    return {1280, 720};
  case VideoSize::p540:
    return {960, 540};
  case VideoSize::p480:
    break;
  }
  return {640, 480};
}

qint64 lines(VideoSize size)
{
  switch (size) {
  case VideoSize::p1080:
    return 1080;
  case VideoSize::p720:
    return 720;
  case VideoSize::p540:
    return 540;
  case VideoSize::p480:
    break;
  }
  return 480;
}

qint64 kbps(VideoSize size)
{
  switch (size) {
  case VideoSize::p1080:
    return 4500;
  case VideoSize::p720:
    return 2500;
  case VideoSize::p540:
    return 1500;
  case VideoSize::p480:
    break;
  }
  return 1000;
}

QList<VideoSize> offeredVideoSizes(qint64 videoLines)
{
  QList<VideoSize> offered;
  for (const VideoSize size : kVideoSizes) {
    // A 1080-line video passes sizes below 1040, so 720, 540 and 480 are offered. From 1 to 520
    // lines nothing passes and the list is empty.
    if (videoLines == 0 || lines(size) < videoLines - 40)
      offered << size;
  }
  return offered;
}

std::optional<VideoSize> preselectedVideoSize(const QList<VideoSize>& offered)
{
  if (offered.contains(VideoSize::p720))
    return VideoSize::p720;
  return std::nullopt;
}

std::optional<qint64> estimateVideoBytes(VideoSize size, qint64 videoMs, qint64 videoBytes)
{
  if (videoMs <= 0)
    return std::nullopt;
  // Sixty seconds at 720p: (2,500,000 + 128,000) / 8 = 328,500 bytes a second, so 19,710,000
  // bytes; a source of 10,000,000 bytes caps the answer at 10,000,000.
  const double bytes = (double(kbps(size)) * 1000.0 + 128000.0) / 8.0 * double(videoMs) / 1000.0;
  return std::min<qint64>(std::llround(bytes), videoBytes);
}

QString mp4Name(const QString& name)
{
  const qsizetype dot = name.lastIndexOf(u'.');
  // Position 0 is a leading dot and -1 no dot at all: ".clip" becomes ".clip.mp4", "a.b.mov"
  // becomes "a.b.mp4".
  return (dot > 0 ? name.left(dot) : name) + u".mp4"_s;
}

// A side of zero or less gives an invalid size, which compress detects with isEmpty.
QSize fitInBox(int width, int height, QSize box)
{
  if (width <= 0 || height <= 0)
    return {};
  const bool portrait = height > width;
  // The box is turned to match the video: for a 1080x1920 clip 1280x720 becomes 720x1280, both
  // ratios are 0.667 and the result is 720x1280.
  const int boxW =
      portrait ? std::min(box.width(), box.height()) : std::max(box.width(), box.height());
  const int boxH =
      portrait ? std::max(box.width(), box.height()) : std::min(box.width(), box.height());
  const double scale = std::min({1.0, double(boxW) / width, double(boxH) / height});
  // H.264 in yuv420p needs even sides, so each goes to the nearest multiple of two, at least 2:
  // 1279.3 becomes 1280.
  auto even = [](double v) { return std::max(2, int(std::lround(v / 2.0)) * 2); };
  return {even(width * scale), even(height * scale)};
}

int normalisedRotation(int degrees)
{
  // A C++ remainder keeps the sign, hence the added turn; the second remainder brings 360 back to
  // 0 and 405 back to 45.
  return ((degrees % 360) + 360) % 360;
}

QString transcodeFolder()
{
  QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  if (base.isEmpty())
    base = QDir::tempPath() + u"/quorel-"_s + qEnvironmentVariable("USER");
  const QString folder = base + u"/transcodes"_s;
  QDir().mkpath(folder);
  // Set on each call, after mkpath, so a folder that already existed with wider permissions is
  // narrowed too.
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return folder;
}

namespace {

std::optional<double> numberOf(const QJsonValue& value)
{
  if (value.isDouble())
    return value.toDouble();
  if (value.isString()) {
    bool ok = false;
    const double d = value.toString().toDouble(&ok);
    if (ok && std::isfinite(d))
      return d;
  }
  return std::nullopt;
}

} // namespace

// Unreadable JSON or a missing video stream throws; other absent or out-of-range values stay unset
// for the caller to default. With several video streams the first one counts.
VideoProbe FfmpegVideoFacility::parseProbe(const QByteArray& json)
{
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject())
    throw VideoError("unreadable media information");
  const QJsonObject root = doc.object();
  QJsonObject video;
  for (const QJsonValue& s : root.value(u"streams"_s).toArray()) {
    if (s.toObject().value(u"codec_type"_s).toString() == u"video"_s) {
      video = s.toObject();
      break;
    }
  }
  if (video.isEmpty())
    throw VideoError("no video stream");
  VideoProbe probe;
  // The range is tested before the cast, because converting a double that does not fit an int is
  // undefined.
  if (auto w = numberOf(video.value(u"width"_s)); w && *w > 0 && *w < 1e6)
    probe.width = int(*w);
  if (auto h = numberOf(video.value(u"height"_s)); h && *h > 0 && *h < 1e6)
    probe.height = int(*h);
  // A display matrix in the side data, or the older "rotate" tag.
  for (const QJsonValue& side : video.value(u"side_data_list"_s).toArray()) {
    // 3600 is ten full turns, so the remainder bounds the number without changing the angle. If
    // several entries carry a rotation, the last one wins.
    if (auto r = numberOf(side.toObject().value(u"rotation"_s)))
      probe.rotation = int(std::lround(*r)) % 3600;
  }
  // Tests presence, not value: a rotation of 0 from the side data still keeps the tag from being
  // read.
  if (!probe.rotation) {
    if (auto r = numberOf(video.value(u"tags"_s).toObject().value(u"rotate"_s)))
      probe.rotation = int(std::lround(*r)) % 3600;
  }
  const QJsonObject format = root.value(u"format"_s).toObject();
  // The container's duration comes first; the stream's own serves when that is missing or
  // negative.
  if (auto seconds = numberOf(format.value(u"duration"_s)); seconds && *seconds >= 0)
    probe.durationMs = *seconds * 1000.0;
  else if (auto s = numberOf(video.value(u"duration"_s)); s && *s >= 0)
    probe.durationMs = *s * 1000.0;
  if (auto size = numberOf(format.value(u"size"_s)); size && *size >= 0)
    probe.size = qint64(*size);
  return probe;
}

FfmpegVideoFacility::FfmpegVideoFacility(Settings settings, QObject* parent)
    : VideoFacility(parent)
    , settings_(std::move(settings))
{}

FfmpegVideoFacility::~FfmpegVideoFacility()
{
  cancelCompression();
}

// The arguments are taken by value so that they live in the coroutine frame across the waits.
QCoro::Task<QByteArray> FfmpegVideoFacility::runTool(QString program, QStringList arguments,
                                                     int timeoutMs)
{
  QProcess process;
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  auto starting = qCoro(process).start(program, arguments);
  const bool started = co_await starting;
  if (!started)
    throw VideoError("the video tool cannot be started");
  auto finishing = qCoro(process).waitForFinished(std::chrono::milliseconds(timeoutMs));
  const bool finished = co_await finishing;
  if (!finished) {
    process.kill();
    // Blocks for up to a second so that the killed process can end before the local QProcess is
    // destroyed.
    process.waitForFinished(1000);
    throw VideoError("the video tool took too long");
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    // The end of the error output is kept, at most 200 bytes, to keep the message short.
    const QByteArray error = process.readAllStandardError().trimmed().right(200);
    throw VideoError("the video tool failed: " + error.toStdString());
  }
  co_return process.readAllStandardOutput();
}

QCoro::Task<VideoProbe> FfmpegVideoFacility::mediaInfo(QString path)
{
  if (!QFileInfo(path).isFile())
    throw VideoError("no such file");
  // An absolute path starts with a slash, so a file named like an option or a protocol prefix is
  // not taken for one.
  const QStringList arguments = {u"-v"_s,
                                 u"error"_s,
                                 u"-print_format"_s,
                                 u"json"_s,
                                 u"-show_streams"_s,
                                 u"-show_format"_s,
                                 u"--"_s,
                                 QFileInfo(path).absoluteFilePath()};
  auto running = runTool(settings_.ffprobe, arguments, settings_.probeTimeoutMs);
  const QByteArray json = co_await running;
  co_return parseProbe(json);
}

QCoro::Task<QByteArray> FfmpegVideoFacility::firstFrame(QString path)
{
  if (!QFileInfo(path).isFile())
    throw VideoError("no such file");
  const QStringList arguments = {
      u"-nostdin"_s,  u"-v"_s, u"error"_s,      u"-i"_s, QFileInfo(path).absoluteFilePath(),
      u"-frames:v"_s, u"1"_s,  u"-q:v"_s,       u"3"_s,  u"-c:v"_s,
      u"mjpeg"_s,     u"-f"_s, u"image2pipe"_s, u"-"_s};
  auto running = runTool(settings_.ffmpeg, arguments, settings_.probeTimeoutMs);
  const QByteArray frame = co_await running;
  // A clean exit does not prove that a picture was written, so empty output counts as a failure.
  if (frame.isEmpty())
    throw VideoError("no frame");
  co_return frame;
}

QCoro::Task<QString> FfmpegVideoFacility::compress(QString path, QSize box)
{
  // One compression runs at a time: a new one ends the previous. The counter is copied after this
  // call, so its own increment does not count: 4 becomes 5, the copy is 5, and a later cancel
  // makes it 6.
  cancelCompression();
  const quint64 cancels = cancels_;
  // The facility may be destroyed while this coroutine is suspended, so self is tested before
  // members are read again.
  QPointer<FfmpegVideoFacility> self(this);
  auto probing = mediaInfo(path);
  const VideoProbe probe = co_await probing;
  if (!self)
    throw VideoError("closed");
  if (cancels_ != cancels)
    throw VideoError("cancelled");
  int width = probe.width.value_or(0);
  int height = probe.height.value_or(0);
  const int rotation = normalisedRotation(probe.rotation.value_or(0));
  if (rotation == 90 || rotation == 270)
    std::swap(width, height); // ffmpeg turns the picture upright before scaling
  const QSize target = fitInBox(width, height, box);
  if (target.isEmpty())
    throw VideoError("the video has no size");

  QDir().mkpath(settings_.outputFolder);
  const QString output =
      QDir(settings_.outputFolder)
          .filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + u".mp4"_s);
  const QStringList arguments =
      compressArguments(QFileInfo(path).absoluteFilePath(), output, target);

  // The facility owns the process, so destroying the facility destroys it as well.
  auto* process = new QProcess(this);
  compressing_ = process;
  process->setStandardInputFile(QProcess::nullDevice());
  // Microseconds, to match out_time_us. An unknown duration gives 0, and then only the final 100
  // is reported.
  const double durationUs = probe.durationMs.value_or(0) * 1000.0;
  connect(process, &QProcess::readyReadStandardOutput, this, [this, process, durationUs] {
    // Only whole lines are taken; a partial one stays buffered until the rest arrives.
    while (process->canReadLine()) {
      const QByteArray line = process->readLine().trimmed();
      if (line.startsWith("out_time_us=") && durationUs > 0) {
        // The prefix is 12 characters long. For a 30-second clip 7,500,000 of 30,000,000 is
        // reported as 25.
        const double us = line.mid(12).toDouble();
        emit progress(std::clamp(us / durationUs * 100.0, 0.0, 100.0));
      } else if (line == "progress=end") {
        emit progress(100.0);
      }
    }
  });
  auto starting = qCoro(process).start(settings_.ffmpeg, arguments);
  const bool started = co_await starting;
  if (!started) {
    process->deleteLater();
    throw VideoError("ffmpeg cannot be started");
  }
  auto finishing = qCoro(process).waitForFinished(std::chrono::hours(24));
  // The result of the wait is not used; the exit status and code below decide.
  co_await finishing;
  if (!self)
    throw VideoError("closed");
  const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
  const QByteArray error = process->readAllStandardError().trimmed().right(200);
  // A newer compression may have stored its own process here, and that one must stay cancellable.
  if (compressing_ == process)
    compressing_ = nullptr;
  process->deleteLater();
  // A cancel counts even if ffmpeg had already finished well, and either way the output file is
  // removed. A killed process also looks failed, so the counter picks the message.
  if (!ok || cancels_ != cancels) {
    QFile::remove(output);
    if (cancels_ != cancels)
      throw VideoError("cancelled");
    throw VideoError("compression failed: " + error.toStdString());
  }
  co_return output;
}

QStringList FfmpegVideoFacility::compressArguments(const QString& input, const QString& output,
                                                   QSize target)
{
  // The progress lines on pipe:1 feed the reader in compress, so both must change together. The
  // crf value sets quality rather than a bitrate, and faststart puts the index first so that
  // playback can begin before the whole file has arrived.
  return {u"-nostdin"_s,
          u"-y"_s,
          u"-v"_s,
          u"error"_s,
          u"-progress"_s,
          u"pipe:1"_s,
          u"-nostats"_s,
          u"-i"_s,
          input,
          u"-vf"_s,
          u"scale=%1:%2"_s.arg(target.width()).arg(target.height()),
          u"-r"_s,
          QString::number(kTranscodeFps),
          u"-c:v"_s,
          u"libx264"_s,
          u"-preset"_s,
          u"veryfast"_s,
          u"-crf"_s,
          u"26"_s,
          u"-pix_fmt"_s,
          u"yuv420p"_s,
          u"-c:a"_s,
          u"aac"_s,
          u"-b:a"_s,
          u"128k"_s,
          u"-movflags"_s,
          u"+faststart"_s,
          output};
}

// Does not wait for the process to end: the suspended compress wakes up, removes the partial file
// and frees the process.
void FfmpegVideoFacility::cancelCompression()
{
  ++cancels_; // also stops a compression still reading its facts
  if (compressing_) {
    compressing_->kill();
    compressing_ = nullptr;
  }
}

// The facility is held by reference and used again after the first wait, so it must outlive that
// wait. A failed first frame loses the other facts too.
QCoro::Task<std::optional<VideoFacts>> nativeVideoInfo(VideoFacility& facility, QString path,
                                                       bool frame)
{
  try {
    auto asking = facility.mediaInfo(path);
    const VideoProbe probe = co_await asking;
    VideoFacts facts;
    facts.width = probe.width.value_or(0);
    facts.height = probe.height.value_or(0);
    const int rotation = normalisedRotation(probe.rotation.value_or(0));
    if (rotation == 90 || rotation == 270)
      std::swap(facts.width, facts.height);
    if (frame) {
      auto framing = facility.firstFrame(path);
      facts.frame = co_await framing;
    }
    facts.durationMs = qint64(std::llround(probe.durationMs.value_or(0)));
    facts.size = probe.size.value_or(QFileInfo(path).size());
    co_return facts;
  } catch (const std::exception& error) {
    logFailure(u"video info: "_s, QString::fromStdString(error.what()));
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> compressVideo(VideoFacility& facility, QString path,
                                                  std::function<void(double)> progress,
                                                  VideoSize size)
{
  // Lives in the coroutine frame, so the connection ends with this call and progress is not called
  // afterwards.
  QObject subscription;
  QObject::connect(&facility, &VideoFacility::progress, &subscription, [progress](double p) {
    if (progress)
      progress(std::clamp(p / 100.0, 0.0, 1.0));
  });
  try {
    auto compressing = facility.compress(path, presetBox(size));
    const QString output = co_await compressing;
    if (output.isEmpty())
      co_return std::nullopt;
    co_return output;
  } catch (const std::exception& error) {
    logFailure(u"video compress: "_s, QString::fromStdString(error.what()));
  }
  co_return std::nullopt;
}

const Provider<VideoFacility> videoFacilityProvider{
    [](Scope&) -> std::unique_ptr<VideoFacility> {
      // The transcode folder is created here, when the facility is first built, and the tool names
      // keep their defaults.
      return std::make_unique<FfmpegVideoFacility>(
          FfmpegVideoFacility::Settings{.outputFolder = transcodeFolder()});
    },
    "videoFacility"};

} // namespace quorel
