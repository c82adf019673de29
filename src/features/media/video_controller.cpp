/*
 * Wraps a QMediaPlayer and its audio output, both made only in initialise(). Volume, rate, looping
 * and the video output asked for earlier are kept in members and applied when the player is made.
 * The player's signals lead to settleOnceKnown() or settle(), which moves state_ once from opening
 * to ready or failed and emits initialised(). play() works only in the ready state, and the
 * getters give 0, false or the kept volume while there is no player. The factory at the end makes
 * these controllers for network addresses and local files.
 */
#include "features/media/video_controller.h"

#include "base/log.h"

#include <QAudioOutput>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QMediaTimeRange>
#include <QSize>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

QtVideoController::QtVideoController(QUrl url, QObject* parent, bool localFile)
    : VideoController(parent)
    , url_(std::move(url))
    , localFile_(localFile)
{}

QtVideoController::~QtVideoController()
{
  if (player_) {
    // Disconnected first, so that nothing the player signals while stopping reaches an object
    // already being destroyed.
    player_->disconnect(this);
    player_->stop();
    player_->setVideoOutput(nullptr);
  }
}

void QtVideoController::initialise()
{
  if (player_ || state_ != 0)
    return;
  const QString scheme = url_.scheme().toLower();
  const bool allowed =
      scheme == u"http" || scheme == u"https" || (localFile_ && url_.isLocalFile());
  if (!url_.isValid() || !allowed) {
    // Reported from the event loop rather than inside this call, so a caller that connects just
    // after initialise() still hears of the failure. With this as context, the timer does nothing
    // if the controller is gone by then.
    QTimer::singleShot(0, this, [this] { settle(false); });
    return;
  }
  audio_ = std::make_unique<QAudioOutput>();
  player_ = std::make_unique<QMediaPlayer>();
  audio_->setVolume(float(volume_));
  // The player only points to the output. audio_ is declared before player_, so the player is
  // destroyed first and the output outlives it.
  player_->setAudioOutput(audio_.get());
  player_->setLoops(looping_ ? QMediaPlayer::Infinite : QMediaPlayer::Once);
  player_->setPlaybackRate(rate_);
  if (output_)
    player_->setVideoOutput(output_.data());
  QMediaPlayer* p = player_.get();
  connect(p, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
    switch (status) {
    case QMediaPlayer::LoadedMedia:
      loaded_ = true;
      settleOnceKnown();
      break;
    case QMediaPlayer::BufferedMedia:
      // Data alone says nothing yet: it may still turn out not to be a video.
      if (player_->hasVideo()) {
        loaded_ = true;
        settleOnceKnown();
      }
      break;
    case QMediaPlayer::InvalidMedia:
      settle(false);
      break;
    default:
      break;
    }
    emit changed();
  });
  connect(p, &QMediaPlayer::errorOccurred, this,
          [this](QMediaPlayer::Error error, const QString& message) {
            if (error == QMediaPlayer::NoError)
              return;
            logFailure(u"video: "_s, message);
            // While opening, an error means the video failed to open. Once settled, it counts as a
            // failed start only if play() has been called.
            if (state_ == 0)
              settle(false);
            else if (started_)
              emit startFailed();
          });
  connect(p, &QMediaPlayer::playbackStateChanged, this, &VideoController::changed);
  connect(p, &QMediaPlayer::positionChanged, this, &VideoController::changed);
  // Duration and metadata may arrive after LoadedMedia, in either order, so each arrival tries
  // again to settle.
  connect(p, &QMediaPlayer::durationChanged, this, [this] {
    settleOnceKnown();
    emit changed();
  });
  connect(p, &QMediaPlayer::bufferProgressChanged, this, &VideoController::changed);
  connect(p, &QMediaPlayer::metaDataChanged, this, [this] {
    settleOnceKnown();
    emit changed();
  });
  connect(audio_.get(), &QAudioOutput::volumeChanged, this, &VideoController::changed);
  // Set last, so that the connections above are in place before loading reports a status or an
  // error.
  player_->setSource(url_);
}

void QtVideoController::settleOnceKnown()
{
  // A page shown before the picture's size is known would draw nothing in place of its
  // poster, and one without the duration would show a zero length: the clip is ready only
  // once it has loaded and both are there.
  if (loaded_ && duration() > 0 && aspectRatio() > 0)
    settle(true);
}

void QtVideoController::settle(bool ok)
{
  // The first outcome stands: a later error or repeated metadata can't change it or emit
  // initialised() again.
  if (state_ != 0)
    return;
  state_ = ok ? 1 : -1;
  emit initialised(ok);
}

void QtVideoController::play()
{
  if (!player_ || state_ != 1)
    return;
  started_ = true;
  if (player_->mediaStatus() == QMediaPlayer::EndOfMedia)
    player_->setPosition(0);
  player_->play();
}

void QtVideoController::pause()
{
  if (player_)
    player_->pause();
}

void QtVideoController::seek(qint64 ms)
{
  if (!player_)
    return;
  const qint64 end = player_->duration();
  // With a known length of 10000 ms, seek(12000) goes to 10000 and seek(-5) to 0.
  player_->setPosition(std::clamp<qint64>(ms, 0, end > 0 ? end : ms));
}

void QtVideoController::setVolume(double volume)
{
  volume_ = std::clamp(volume, 0.0, 1.0);
  if (audio_)
    audio_->setVolume(float(volume_));
}

double QtVideoController::volume() const
{
  // Once the output exists its own volume counts; before that, the one asked for.
  return audio_ ? audio_->volume() : volume_;
}

bool QtVideoController::playing() const
{
  return player_ && player_->playbackState() == QMediaPlayer::PlayingState;
}

qint64 QtVideoController::position() const
{
  return player_ ? player_->position() : 0;
}

qint64 QtVideoController::duration() const
{
  return player_ ? std::max<qint64>(0, player_->duration()) : 0;
}

double QtVideoController::aspectRatio() const
{
  if (!player_)
    return 0;
  // Without a resolution in the metadata the size is invalid and the result 0, which keeps
  // settleOnceKnown() waiting. 1920 x 1080 gives about 1.78.
  const QSize size = player_->metaData().value(QMediaMetaData::Resolution).toSize();
  return size.width() > 0 && size.height() > 0 ? double(size.width()) / size.height() : 0;
}

qint64 QtVideoController::buffered() const
{
  if (!player_)
    return 0;
  const QMediaTimeRange range = player_->bufferedTimeRange();
  // The end of the last buffered range is used, even if there are gaps before it. With no ranges
  // the reach is estimated from the buffer's fill: 0.5 of a 60000 ms clip gives 30000.
  if (!range.isEmpty())
    return range.latestTime();
  return qint64(player_->bufferProgress() * double(duration()));
}

void QtVideoController::setVideoOutput(QObject* output)
{
  output_ = output;
  if (player_)
    player_->setVideoOutput(output);
}

void QtVideoController::setLooping(bool on)
{
  looping_ = on;
  if (player_)
    player_->setLoops(on ? QMediaPlayer::Infinite : QMediaPlayer::Once);
}

void QtVideoController::setRate(double rate)
{
  rate_ = rate > 0 ? rate : 1;
  if (player_)
    player_->setPlaybackRate(rate_);
}

std::unique_ptr<VideoController> VideoControllerFactory::local(const QString& path) const
{
  if (makeLocal)
    return makeLocal(path);
  return make ? make(QUrl::fromLocalFile(path)) : nullptr;
}

const Provider<VideoControllerFactory> videoControllerFactoryProvider{
    [](Scope&) {
      return std::make_unique<VideoControllerFactory>(VideoControllerFactory{
          .make = [](const QUrl& url) -> std::unique_ptr<VideoController> {
            return std::make_unique<QtVideoController>(url);
          },
          .makeLocal = [](const QString& path) -> std::unique_ptr<VideoController> {
            return std::make_unique<QtVideoController>(QUrl::fromLocalFile(path), nullptr,
                                                       /*localFile=*/true);
          }});
    },
    "videoControllerFactory"};

} // namespace quorel
