#pragma once

// The video facility: facts of a video file, its first frame and compression to a preset
// size. On this platform it is Debian's ffprobe and ffmpeg, run as separate processes (a file
// they cannot read fails that file, never the application). nativeVideoInfo() and
// compressVideo() are what callers use:
//
//   VideoFacility& video = scope.read(videoFacilityProvider);
//   std::optional<VideoFacts> facts = co_await nativeVideoInfo(video, path);
//   std::optional<QString> small = co_await compressVideo(video, path, onProgress,
//                                                         VideoSize::p720);
//   video.cancelCompression();   // the Cancel button of the progress dialog
//
// Compressed files go to transcodeFolder() (private to the user); the caller removes them
// once they are sent.

#include "base/scope.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

class QProcess;

namespace quorel {

/// The sizes offered for compression, in this order.
enum class VideoSize
{
  p1080,
  p720,
  p540,
  p480
};

/// Every size, in the order above (the order of the quality sheet).
inline constexpr VideoSize kVideoSizes[] = {VideoSize::p1080, VideoSize::p720, VideoSize::p540,
                                            VideoSize::p480};

/// The preset box of a size: 1920x1080, 1280x720, 960x540, 640x480.
QSize presetBox(VideoSize size);

/// The lines of a size (1080, 720, 540, 480).
qint64 lines(VideoSize size);
/// The video bitrate a size is expected to take, in kbit/s (4500, 2500, 1500, 1000); it
/// feeds only the size estimate, the encoder is told the frame size alone.
qint64 kbps(VideoSize size);

/// The sizes offered for videos whose largest shorter side is `videoLines`: all of them when
/// it is unknown (0), else those more than 40 lines below it, in the order above.
QList<VideoSize> offeredVideoSizes(qint64 videoLines);
/// The size chosen at first: 720p when it is offered, else none (the original).
std::optional<VideoSize> preselectedVideoSize(const QList<VideoSize>& offered);
/// The expected bytes of `videoMs` of video at `size` with 128 kbit/s of audio, at most
/// `videoBytes`; none when the duration is unknown (0).
std::optional<qint64> estimateVideoBytes(VideoSize size, qint64 videoMs, qint64 videoBytes);
/// The name of a transcoded file: the last extension (not a leading dot) replaced by ".mp4".
QString mp4Name(const QString& name);
/// Frames per second of a transcode.
inline constexpr int kTranscodeFps = 30;

/// The size a video of `width` x `height` is scaled to so that it fits the preset box turned
/// the same way as the video (a portrait clip fits 1080x1920), keeping its aspect ratio, never
/// larger than it is, with even sides.
QSize fitInBox(int width, int height, QSize box);

/// Degrees turned into 0..359 (-90 is 270).
int normalisedRotation(int degrees);

/// Media information as the facility reads it; any member may be absent.
struct VideoProbe
{
  std::optional<int> width;
  std::optional<int> height;
  std::optional<int> rotation;
  std::optional<qint64> size;
  std::optional<double> durationMs;
};

/// Facts of a video file (nativeVideoInfo).
struct VideoFacts
{
  qint64 durationMs = 0;
  /// Encoded picture of the first frame, as shown (rotation applied).
  std::optional<QByteArray> frame;
  int height = 0;
  qint64 size = 0;
  int width = 0;
};

class VideoError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

class VideoFacility : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;
  /// Throws VideoError.
  virtual QCoro::Task<VideoProbe> mediaInfo(QString path) = 0;
  /// The first frame as encoded picture bytes. Throws VideoError.
  virtual QCoro::Task<QByteArray> firstFrame(QString path) = 0;
  /// Compresses to fit `box`; the new file's path (empty when there is none). Reports
  /// progress() while it runs. Throws VideoError (also when cancelled).
  virtual QCoro::Task<QString> compress(QString path, QSize box) = 0;
  /// Stops the running compression, if any.
  virtual void cancelCompression() = 0;

signals:
  /// Compression progress in percent (0..100).
  void progress(double percent);
};

/// ffprobe and ffmpeg from the PATH.
class FfmpegVideoFacility : public VideoFacility
{
  Q_OBJECT
public:
  struct Settings
  {
    QString ffprobe = QStringLiteral("ffprobe");
    QString ffmpeg = QStringLiteral("ffmpeg");
    /// Where compressed files go.
    QString outputFolder;
    /// A probe or first frame taking longer fails.
    int probeTimeoutMs = 30'000;
  };

  explicit FfmpegVideoFacility(Settings settings, QObject* parent = nullptr);
  ~FfmpegVideoFacility() override;

  QCoro::Task<VideoProbe> mediaInfo(QString path) override;
  QCoro::Task<QByteArray> firstFrame(QString path) override;
  QCoro::Task<QString> compress(QString path, QSize box) override;
  void cancelCompression() override;

  /// The ffmpeg arguments that transcode `input` into `output` at `target` (30 frames a
  /// second, H.264 and AAC), reporting progress on standard output.
  static QStringList compressArguments(const QString& input, const QString& output, QSize target);

  /// Reads ffprobe's JSON (-show_streams -show_format). Throws VideoError.
  static VideoProbe parseProbe(const QByteArray& json);

private:
  QCoro::Task<QByteArray> runTool(QString program, QStringList arguments, int timeoutMs);

  Settings settings_;
  QPointer<QProcess> compressing_;
  /// Counts cancelCompression() calls.
  quint64 cancels_ = 0;
};

/// A folder private to the user for transcodes and other temporary files (created 0700).
QString transcodeFolder();

/// The facts of the video at `path` (rotation applied to width and height), with the first
/// frame when `frame`; none on any failure (logged as "video info: ...").
QCoro::Task<std::optional<VideoFacts>> nativeVideoInfo(VideoFacility& facility, QString path,
                                                       bool frame = true);

/// Compresses the video to the preset of `size`; the new file, or none (logged as "video
/// compress: ..."). `progress` gets fractions 0..1 while it runs.
QCoro::Task<std::optional<QString>> compressVideo(VideoFacility& facility, QString path,
                                                  std::function<void(double)> progress,
                                                  VideoSize size);

extern const Provider<VideoFacility> videoFacilityProvider;

} // namespace quorel
