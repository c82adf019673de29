#pragma once

// The capture page's state: the default camera through Qt Multimedia, its preview, and one
// capture. A photo is taken with QImageCapture and written as a JPEG (camera.h's writePhoto)
// on a worker thread; a video is recorded with QMediaRecorder into an MP4 with the default
// microphone's sound when there is one.
//
//   CameraCapture capture(CaptureKind::Photo, transcodeFolder());
//   if (!capture.start()) ...                  // no camera: CameraFailed for the caller
//   capture.setPreview(videoOutput);           // the page's VideoOutput
//   capture.shoot();                           // or record() ... stop() for a video
//   connect(&capture, &CameraCapture::finished, ...);   // result() or failure()
//
// `finished` comes once: with a file (result()), with a failure text (failure()), or with
// neither when the capture was cancelled. A take cut short by cancel() or by the object's end
// leaves no file behind.

#include "features/composer/camera.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QAudioInput;
class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QMediaRecorder;

namespace quorel {

class CameraCapture : public QObject
{
  Q_OBJECT
  /// A video (record and stop) rather than a photo (one shutter).
  Q_PROPERTY(bool video READ video CONSTANT)
  /// The camera runs and a capture can start.
  Q_PROPERTY(bool ready READ ready NOTIFY changed)
  /// A video is being recorded.
  Q_PROPERTY(bool recording READ recording NOTIFY changed)
  /// A photo is being written or a video finished; the controls wait.
  Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
  CameraCapture(CaptureKind kind, QString folder, QObject* parent = nullptr);
  ~CameraCapture() override;

  /// Starts the default camera. False when the system lists none.
  bool start();

  bool video() const { return kind_ == CaptureKind::Video; }
  bool ready() const;
  bool recording() const { return recording_; }
  bool busy() const { return busy_; }

  /// Shows the camera's picture in `output` (a VideoOutput of the page).
  Q_INVOKABLE void setPreview(QObject* output);
  /// Takes the photo.
  Q_INVOKABLE void shoot();
  /// Starts recording the video.
  Q_INVOKABLE void record();
  /// Ends the recording; the file follows with `finished`.
  Q_INVOKABLE void stop();
  /// Ends without a capture (a recording under way is dropped).
  Q_INVOKABLE void cancel();

  /// The capture, once finished with one.
  std::optional<Captured> result() const { return result_; }
  /// Why it failed, once finished with a failure; empty otherwise.
  QString failure() const { return failure_; }
  bool isFinished() const { return finished_; }
  /// Hands the file over: the object no longer removes it.
  std::optional<Captured> takeResult();

signals:
  void changed();
  void finished();

private:
  void photoTaken(const QImage& image);
  void recorderStopped();
  void fail(const QString& why);
  void finish();
  void setBusy(bool busy);

  CaptureKind kind_;
  QString folder_;
  std::unique_ptr<QMediaCaptureSession> session_;
  std::unique_ptr<QCamera> camera_;
  std::unique_ptr<QImageCapture> imageCapture_;
  std::unique_ptr<QMediaRecorder> recorder_;
  std::unique_ptr<QAudioInput> audio_;
  QString videoPath_;
  /// The file made and not handed over yet: removed with the object.
  QString ownFile_;
  QFuture<bool> photoWrite_;
  bool recording_ = false;
  bool busy_ = false;
  bool finished_ = false;
  bool cancelled_ = false;
  std::optional<Captured> result_;
  QString failure_;
};

} // namespace quorel
