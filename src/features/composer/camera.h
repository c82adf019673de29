#pragma once

// The camera: a photo or a video taken on the spot, as a file to send. `openCamera` asks which
// of the two through the kit's action menu, then opens the capture page (camera_capture.h) over
// the window; the page answers the file it made, or nothing when it was closed.
//
//   try {
//     const std::optional<Captured> shot = co_await openCamera(scope);
//     if (!shot) co_return;                   // nothing chosen, or the camera closed
//     use(shot->path, shot->mime, shot->name());
//     QFile::remove(shot->path);              // the file is the caller's
//   } catch (const CameraFailed& error) { ... } // no camera, or it failed while open
//
// Photos are JPEG at quality 88, scaled down to 2160 pixels wide at most (never up); videos
// are MP4 (H.264 and AAC where the media backend can encode them). Both are written into the
// user's private folder for temporary files (transcodeFolder()); whoever receives the file
// removes it.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QImage>

#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

class QMediaFormat;

namespace quorel {

class CameraCapture;

/// One capture: the file's path and its MIME type.
struct Captured
{
  QString path;
  QString mime;

  /// The text after the path's last "/".
  QString name() const;

  bool operator==(const Captured&) const = default;
};

/// The camera could not capture: there is none, or it failed while the page was open.
class CameraFailed : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

/// What the capture page takes.
enum class CaptureKind
{
  Photo,
  Video
};

inline constexpr int kPhotoMaxWidth = 2160;
inline constexpr int kPhotoQuality = 88;

/// The size a photo of `size` is saved at: `maxWidth` wide at most, proportions kept, never
/// enlarged. Empty for an empty size.
QSize photoSize(QSize size, int maxWidth = kPhotoMaxWidth);

/// Writes `image` as a JPEG of `quality` at `path`, first scaled to photoSize(). The file is
/// readable by its owner only. False (and nothing left behind) when it cannot be written.
bool writePhoto(const QImage& image, const QString& path, int quality = kPhotoQuality);

/// The file name of a capture taken at `at` (local time): "photo_20261218_031501.jpg" or
/// "video_20261218_031501.mp4".
QString captureFileName(CaptureKind kind, const QDateTime& at);

/// `folder` + "/" + `name`, or with "_2", "_3", ... before the extension when that file exists.
QString freePath(const QString& folder, const QString& name);

/// The recorder's format: MP4, with H.264 video and AAC sound when the backend encodes them
/// into MP4 (each left to the backend otherwise).
QMediaFormat recordingFormat();

/// The MIME type of a capture: `known` when there is one, else "image/jpeg" for a photo and
/// "video/mp4" for a video.
QString capturedMime(CaptureKind kind, const QString& known = {});

/// Whether the system lists a camera.
bool hasCamera();

/// Asks "Take a photo" or "Record a video", then captures on the capture page. None when
/// nothing was chosen, the page was closed without a capture, or the window went away.
/// Throws CameraFailed, after the choice, when there is no camera or it fails.
QCoro::Task<std::optional<Captured>> openCamera(Scope& scope);

/// The capture page over the window for `capture` (already started, or not: without a camera
/// the preview stays black) until it answers or is closed. Throws CameraFailed when the capture
/// failed while open. A file made after the window went away is removed, and none is answered.
QCoro::Task<std::optional<Captured>> showCapturePage(Scope& scope,
                                                     std::unique_ptr<CameraCapture> capture);

} // namespace quorel
