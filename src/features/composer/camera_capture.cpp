/*
 * Takes one photo or one video with the default camera and leaves it as a file in the given
 * folder. start() must come first: it joins the camera to an image capture or a recorder, whose
 * signals lead into photoTaken(), recorderStopped() or fail(). A finished take, a failure and a
 * cancel all pass through finish(), which sets finished_ and reports the end once; signals that
 * arrive later find that flag and change nothing of the outcome. ownFile_ names the file the
 * object still has to delete, until takeResult() hands it on.
 */
#include "features/composer/camera_capture.h"

#include "base/log.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QCamera>
#include <QCameraDevice>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QMimeType>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace quorel {

CameraCapture::CameraCapture(CaptureKind kind, QString folder, QObject* parent)
    : QObject(parent)
    , kind_(kind)
    , folder_(std::move(folder))
    , session_(std::make_unique<QMediaCaptureSession>())
{}

CameraCapture::~CameraCapture()
{
  // A photo still being written finishes first, so that its file can go with the rest.
  photoWrite_.waitForFinished();
  // These go now rather than with the other members: whatever may still write to the file must be
  // gone before the file is removed below.
  session_->setVideoOutput(nullptr);
  recorder_.reset();
  imageCapture_.reset();
  camera_.reset();
  if (!ownFile_.isEmpty())
    QFile::remove(ownFile_);
}

bool CameraCapture::start()
{
  const QCameraDevice device = QMediaDevices::defaultVideoInput();
  // Nothing is emitted in this case and finished_ stays false, so the return value is the caller's
  // only sign.
  if (device.isNull())
    return false;
  camera_ = std::make_unique<QCamera>(device);
  session_->setCamera(camera_.get());
  connect(camera_.get(), &QCamera::errorOccurred, this,
          [this](QCamera::Error error, const QString& text) {
            if (error != QCamera::NoError)
              fail(u"camera: "_s + text);
          });
  connect(camera_.get(), &QCamera::activeChanged, this, &CameraCapture::changed);

  if (kind_ == CaptureKind::Photo) {
    imageCapture_ = std::make_unique<QImageCapture>();
    imageCapture_->setFileFormat(QImageCapture::JPEG);
    session_->setImageCapture(imageCapture_.get());
    connect(imageCapture_.get(), &QImageCapture::readyForCaptureChanged, this,
            &CameraCapture::changed);
    connect(imageCapture_.get(), &QImageCapture::imageCaptured, this,
            [this](int, const QImage& image) { photoTaken(image); });
    connect(imageCapture_.get(), &QImageCapture::errorOccurred, this,
            [this](int, QImageCapture::Error, const QString& text) { fail(u"photo: "_s + text); });
  } else {
    recorder_ = std::make_unique<QMediaRecorder>();
    recorder_->setMediaFormat(recordingFormat());
    recorder_->setQuality(QMediaRecorder::HighQuality);
    session_->setRecorder(recorder_.get());
    const QAudioDevice microphone = QMediaDevices::defaultAudioInput();
    // Without a microphone the session gets no audio input and the video is recorded without
    // sound.
    if (!microphone.isNull()) {
      audio_ = std::make_unique<QAudioInput>(microphone);
      session_->setAudioInput(audio_.get());
    }
    connect(recorder_.get(), &QMediaRecorder::recorderStateChanged, this,
            [this](QMediaRecorder::RecorderState state) {
              // Once cancel() or fail() has cleared recording_, a stopped state that comes in
              // later is not taken for a completed video.
              if (state == QMediaRecorder::StoppedState && recording_)
                recorderStopped();
            });
    connect(recorder_.get(), &QMediaRecorder::errorOccurred, this,
            [this](QMediaRecorder::Error, const QString& text) { fail(u"video: "_s + text); });
  }
  camera_->start();
  emit changed();
  return true;
}

bool CameraCapture::ready() const
{
  // busy_ holds off a second shot while the first is being taken or written. A running recording
  // does not make this false, which is why record() tests recording_ itself.
  if (finished_ || busy_ || !camera_ || !camera_->isActive())
    return false;
  if (kind_ == CaptureKind::Photo)
    return imageCapture_ && imageCapture_->isReadyForCapture();
  return recorder_ != nullptr;
}

void CameraCapture::setPreview(QObject* output)
{
  session_->setVideoOutput(output);
}

void CameraCapture::shoot()
{
  if (kind_ != CaptureKind::Photo || !ready())
    return;
  setBusy(true);
  // This call delivers the picture in memory through imageCaptured; the file is written later, by
  // photoTaken().
  imageCapture_->capture();
}

void CameraCapture::photoTaken(const QImage& image)
{
  // A picture can still arrive after cancel(); no file is made for it then.
  if (finished_)
    return;
  const QString path =
      freePath(folder_, captureFileName(CaptureKind::Photo, QDateTime::currentDateTime()));
  // Noted before the write begins, so that the destructor removes the photo even when the capture
  // was cancelled while the worker was writing.
  ownFile_ = path;
  auto* watcher = new QFutureWatcher<bool>(this);
  connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, path] {
    watcher->deleteLater();
    if (finished_)
      return;
    if (!watcher->result()) {
      ownFile_.clear();
      fail(u"photo: the picture could not be written"_s);
      return;
    }
    result_ = Captured{.path = path, .mime = capturedMime(CaptureKind::Photo)};
    finish();
  });
  // Scaling and encoding a camera picture takes long enough to be kept off the UI thread.
  photoWrite_ = QtConcurrent::run([image, path] { return writePhoto(image, path); });
  // Set after the finished handler is connected, so that a write which ends at once is still
  // noticed.
  watcher->setFuture(photoWrite_);
}

void CameraCapture::record()
{
  if (kind_ != CaptureKind::Video || recording_ || !ready())
    return;
  videoPath_ = freePath(folder_, captureFileName(CaptureKind::Video, QDateTime::currentDateTime()));
  ownFile_ = videoPath_;
  recorder_->setOutputLocation(QUrl::fromLocalFile(videoPath_));
  // Set before record(), so that an error reported from within that call finds a take to stop.
  recording_ = true;
  recorder_->record();
  emit changed();
}

void CameraCapture::stop()
{
  if (!recording_ || busy_)
    return;
  // The recording ends when the recorder reports its stopped state, not when stop() returns; until
  // recorderStopped() runs, busy_ keeps the controls waiting.
  setBusy(true);
  recorder_->stop();
}

void CameraCapture::recorderStopped()
{
  recording_ = false;
  setBusy(false);
  if (finished_)
    return;
  // The recorder may have chosen another name (an extension of its own).
  const QUrl actual = recorder_->actualLocation();
  const QString path = actual.isLocalFile() ? actual.toLocalFile() : videoPath_;
  ownFile_ = path;
  const QFileInfo info(path);
  // An empty file counts as a failure; ownFile_ still names it, so it goes with the object.
  if (!info.isFile() || info.size() == 0) {
    fail(u"video: nothing was recorded"_s);
    return;
  }
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // The recorder's own type is passed on only when the name does not end in .mp4; "clip.MP4"
  // counts as ending so, "clip.mkv" does not.
  const QString known = path.endsWith(u".mp4"_s, Qt::CaseInsensitive)
                            ? QString()
                            : recorder_->mediaFormat().mimeType().name();
  result_ = Captured{.path = path, .mime = capturedMime(CaptureKind::Video, known)};
  finish();
}

void CameraCapture::cancel()
{
  if (finished_)
    return;
  if (recording_)
    recorder_->stop();
  recording_ = false;
  finish();
}

std::optional<Captured> CameraCapture::takeResult()
{
  // result_ stays set, so a second call returns the same capture again; only the duty to delete
  // the file ends here.
  if (result_)
    ownFile_.clear();
  return result_;
}

void CameraCapture::fail(const QString& why)
{
  // The first outcome stands: an error after a result, a cancel or an earlier failure is neither
  // logged nor stored.
  if (finished_)
    return;
  logFailure(u"camera: "_s, why);
  failure_ = why;
  if (recording_)
    recorder_->stop();
  recording_ = false;
  finish();
}

void CameraCapture::finish()
{
  if (finished_)
    return;
  // Set before the camera stops and the signals go out, because their handlers may call back into
  // this object.
  finished_ = true;
  busy_ = false;
  if (camera_)
    camera_->stop();
  emit changed();
  emit finished();
}

void CameraCapture::setBusy(bool busy)
{
  if (busy_ == busy)
    return;
  busy_ = busy;
  emit changed();
}

} // namespace quorel
