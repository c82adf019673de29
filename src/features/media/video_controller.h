#pragma once

// Playing one video from its address. The video page drives a VideoController; the window's
// videoControllerFactoryProvider makes them (Qt Multimedia's player, or a test's fake).
//
//   std::unique_ptr<VideoController> c = scope.read(videoControllerFactoryProvider).make(url);
//   connect(c.get(), &VideoController::initialised, page, [](bool ok) { ... });
//   c->initialise();
//   c->setVideoOutput(videoOutputItem);
//
// The player never throws: a start of playback that fails is reported by startFailed().

#include "base/scope.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace quorel {

class VideoController : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;

  /// Starts opening the video; initialised() tells how it went, once: ready once the
  /// picture's size and the duration are known.
  virtual void initialise() = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void seek(qint64 ms) = 0;
  /// 0 (silent) to 1.
  virtual void setVolume(double volume) = 0;
  virtual double volume() const = 0;
  virtual bool playing() const = 0;
  virtual qint64 position() const = 0;
  /// 0 while unknown.
  virtual qint64 duration() const = 0;
  /// Width / height of the picture; 0 while unknown.
  virtual double aspectRatio() const = 0;
  /// How far the buffered stretch reaches, in ms.
  virtual qint64 buffered() const = 0;
  /// Where the picture is drawn (a VideoOutput or a QVideoSink).
  virtual void setVideoOutput(QObject* output) = 0;
  /// With `on`, the video starts again from its beginning each time it ends.
  virtual void setLooping(bool on) = 0;
  /// How fast it plays: 1 is the video's own speed.
  virtual void setRate(double rate) = 0;

signals:
  void initialised(bool ok);
  /// A start of playback failed.
  void startFailed();
  /// Position, buffering, play state, volume or size changed.
  void changed();
};

/// Qt Multimedia's player (GStreamer on Linux). Only http and https addresses open, and local
/// files for a player made for one (`localFile`); anything else fails to initialise.
class QtVideoController final : public VideoController
{
  Q_OBJECT
public:
  explicit QtVideoController(QUrl url, QObject* parent = nullptr, bool localFile = false);
  ~QtVideoController() override;

  void initialise() override;
  void play() override;
  void pause() override;
  void seek(qint64 ms) override;
  void setVolume(double volume) override;
  double volume() const override;
  bool playing() const override;
  qint64 position() const override;
  qint64 duration() const override;
  double aspectRatio() const override;
  qint64 buffered() const override;
  void setVideoOutput(QObject* output) override;
  void setLooping(bool on) override;
  void setRate(double rate) override;

private:
  /// Ready once the media has loaded and its size and duration are known.
  void settleOnceKnown();
  void settle(bool ok);

  QUrl url_;
  QPointer<QObject> output_;
  std::unique_ptr<QAudioOutput> audio_;
  std::unique_ptr<QMediaPlayer> player_;
  /// 0 while opening, 1 ready, -1 failed.
  int state_ = 0;
  bool started_ = false;
  /// The player has loaded the media (its size and duration may come later).
  bool loaded_ = false;
  bool localFile_ = false;
  bool looping_ = false;
  double rate_ = 1;
  /// The volume asked for, kept for a player made later.
  double volume_ = 1;
};

/// Makes the window's video controllers.
struct VideoControllerFactory
{
  /// A player of a network address (http or https).
  std::function<std::unique_ptr<VideoController>(const QUrl&)> make;
  /// A player of a file on this computer (a video picked to be sent); when not given, `make`
  /// gets the file's address.
  std::function<std::unique_ptr<VideoController>(const QString& path)> makeLocal = {};

  /// makeLocal, or make with the file's address.
  std::unique_ptr<VideoController> local(const QString& path) const;
};

extern const Provider<VideoControllerFactory> videoControllerFactoryProvider;

} // namespace quorel
