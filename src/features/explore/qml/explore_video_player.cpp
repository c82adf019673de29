/*
 * Runs the video of one explore page and the line that seeks in it. The address, nearness and
 * scope may arrive in varying order, so their setters try ensurePlayer(), which builds a
 * controller once what it needs is there. Its initialised signal sets ready_, on which volume,
 * rate and playback depend. Most changes that bear on playback set a flag and call sync(), which
 * plays or pauses from the flags together. SeekLineModel brackets a drag with beginSeek() and
 * endSeek(), seeking in between.
 */
#include "features/explore/qml/explore_video_player.h"

#include "audio/media_focus.h"
#include "features/explore/explore_playback.h"
#include "features/media/video_controller.h"
#include "l10n/format.h"

#include <QUrl>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

namespace quorel {

ExploreVideoPlayer::ExploreVideoPlayer(QObject* parent)
    : ScreenModel(parent)
{}

ExploreVideoPlayer::~ExploreVideoPlayer()
{
  releasePlayer();
}

// The base call comes first because the reads below go through scope_. An address set before this
// found no factory, so ensurePlayer() runs again here.
void ExploreVideoPlayer::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  playback_ = scope_.read(explorePlaybackProvider);
  if (playback_) {
    connect(playback_, &ExplorePlayback::speedChanged, this, [this] {
      applySpeed();
      emit changed();
    });
  }
  ensurePlayer();
}

MediaFocus* ExploreVideoPlayer::focus() const
{
  return scope_.read(mediaFocusProvider);
}

// A new address needs a new controller: the old one is dropped first, since ensurePlayer() returns
// early while one exists.
void ExploreVideoPlayer::setUrl(const QString& url)
{
  if (url_ == url)
    return;
  url_ = url;
  releasePlayer();
  ensurePlayer();
  emit inputChanged();
  emit changed();
}

void ExploreVideoPlayer::setActive(bool active)
{
  if (active_ == active)
    return;
  active_ = active;
  // Coming back to the page plays it again, whatever the user did before leaving.
  if (!active)
    paused_ = false;
  sync();
  emit inputChanged();
  emit changed();
}

void ExploreVideoPlayer::setNear(bool near)
{
  if (near_ == near)
    return;
  near_ = near;
  if (near)
    ensurePlayer();
  else
    releasePlayer();
  emit inputChanged();
  emit changed();
}

// Does nothing while an input is missing, so callers may call it freely.
void ExploreVideoPlayer::ensurePlayer()
{
  if (controller_ || !near_ || url_.isEmpty())
    return;
  const VideoControllerFactory* factory = scope_.read(videoControllerFactoryProvider);
  if (!factory || !factory->make)
    return;
  controller_ = factory->make(QUrl(url_));
  if (!controller_)
    return;
  VideoController* c = controller_.get();
  c->setLooping(true);
  if (output_)
    c->setVideoOutput(output_.data());
  // Connected before initialise(), so that an outcome reported during that call is not missed.
  connect(c, &VideoController::initialised, this, &ExploreVideoPlayer::initialised);
  connect(c, &VideoController::startFailed, this, &ExploreVideoPlayer::startFailed);
  connect(c, &VideoController::changed, this, &ScreenModel::changed);
  c->initialise();
}

// Also clears ready_, so getters fall back to 0 or false and sync() does nothing until the next
// controller reports in. Disconnecting comes before the reset, so signals sent during destruction
// do not reach this object.
void ExploreVideoPlayer::releasePlayer()
{
  if (MediaFocus* f = focus())
    f->release(this);
  if (controller_) {
    controller_->disconnect(this);
    controller_.reset();
  }
  ready_ = false;
  retrying_ = false;
}

void ExploreVideoPlayer::initialised(bool ok)
{
  // A video that does not load leaves the poster as it is: nothing to tell.
  if (!ok || !controller_)
    return;
  // Set before applySpeed() and sync(), which both return early without it. The mute is applied
  // before sync() can start the sound.
  ready_ = true;
  if (playback_ && playback_->muted())
    controller_->setVolume(0);
  applySpeed();
  emit changed();
  sync();
}

// One of the four flags is enough to hold the video; it starts only when the page is active and
// none of the others is set.
void ExploreVideoPlayer::sync()
{
  if (!ready_ || !controller_)
    return;
  if (!active_ || held_ || paused_ || seeking_) {
    pauseVideo();
    return;
  }
  if (controller_->playing())
    return;
  if (MediaFocus* f = focus()) {
    // Focus may be taken away after this object is gone, hence the guarded pointer. Losing it
    // pauses without setting paused_, so a later sync() may start the video again.
    const QPointer<ExploreVideoPlayer> self(this);
    f->take(this, [self] {
      if (self)
        self->pauseVideo();
    });
  }
  // A fresh start earns its own silent retry; startFailed() sets the flag so that a second failure
  // ends there.
  retrying_ = false;
  controller_->play();
}

void ExploreVideoPlayer::startFailed()
{
  // One more start, silent: a player that may not make sound may still show the picture.
  if (retrying_ || !controller_)
    return;
  retrying_ = true;
  controller_->setVolume(0);
  controller_->play();
  emit changed();
}

void ExploreVideoPlayer::pauseVideo()
{
  if (controller_ && controller_->playing())
    controller_->pause();
}

// The 2× of a long press wins over the window's speed while it lasts; pressEnd() calls this again
// to return to that speed.
void ExploreVideoPlayer::applySpeed()
{
  if (!ready_ || !controller_)
    return;
  controller_->setRate(fast_ ? 2.0 : (playback_ ? playback_->speed() : 1.0));
}

bool ExploreVideoPlayer::playing() const
{
  return ready_ && controller_ && controller_->playing();
}

bool ExploreVideoPlayer::muted() const
{
  return controller_ && controller_->volume() <= 0;
}

double ExploreVideoPlayer::aspectRatio() const
{
  return ready_ && controller_ ? controller_->aspectRatio() : 0;
}

double ExploreVideoPlayer::positionMs() const
{
  return ready_ && controller_ ? double(std::max<qint64>(0, controller_->position())) : 0;
}

double ExploreVideoPlayer::durationMs() const
{
  return ready_ && controller_ ? double(std::max<qint64>(0, controller_->duration())) : 0;
}

QString ExploreVideoPlayer::timeLeft() const
{
  const auto left = qint64(std::max(0.0, durationMs() - positionMs()));
  return formatDuration(std::chrono::milliseconds(left));
}

QString ExploreVideoPlayer::speedLabel() const
{
  return exploreSpeedLabel(playback_ ? playback_->speed() : 1.0);
}

void ExploreVideoPlayer::togglePause()
{
  paused_ = !paused_;
  sync();
  emit changed();
}

// The current volume decides: at 1 the flag becomes true and the volume 0, at 0 the flag becomes
// false and the volume 1.
void ExploreVideoPlayer::toggleMute()
{
  if (!controller_)
    return;
  const bool mute = controller_->volume() > 0;
  if (playback_)
    playback_->setMuted(mute);
  controller_->setVolume(mute ? 0.0 : 1.0);
  emit changed();
}

void ExploreVideoPlayer::cycleSpeed()
{
  if (playback_)
    playback_->setSpeed(nextExploreSpeed(playback_->speed()));
}

void ExploreVideoPlayer::pressStart(double x, double width)
{
  // With a width of 400, x = 100 gives 0.25 and plays fast, x = 200 gives 0.5 and holds, x = 300
  // gives 0.75, above 0.72, and plays fast. A width of 0 counts as the middle.
  const double share = width > 0 ? x / width : 0.5;
  if (share < sideShare || share > 1 - sideShare) {
    fast_ = true;
    applySpeed();
  } else {
    held_ = true;
    sync();
  }
  emit changed();
}

void ExploreVideoPlayer::pressEnd()
{
  if (fast_) {
    fast_ = false;
    applySpeed();
  }
  if (held_) {
    held_ = false;
    sync();
  }
  emit changed();
}

void ExploreVideoPlayer::seek(double ms)
{
  if (ready_ && controller_)
    controller_->seek(qint64(std::max(0.0, ms)));
}

void ExploreVideoPlayer::setVideoOutput(QObject* output)
{
  output_ = output;
  if (controller_)
    controller_->setVideoOutput(output);
}

bool ExploreVideoPlayer::covers(double areaHeight, double windowHeight) const
{
  return exploreVideoCovers(aspectRatio(), areaHeight, windowHeight);
}

// The state is read before pausing, or the answer would be false each time.
bool ExploreVideoPlayer::beginSeek()
{
  const bool was = playing();
  seeking_ = true;
  pauseVideo();
  return was;
}

void ExploreVideoPlayer::endSeek(bool resume)
{
  seeking_ = false;
  if (resume)
    sync();
}

SeekLineModel::SeekLineModel(QObject* parent)
    : QObject(parent)
{}

// A change of player drops the drag, whose share belonged to the old video.
void SeekLineModel::setPlayer(ExploreVideoPlayer* player)
{
  if (player_ == player)
    return;
  if (player_)
    player_->disconnect(this);
  player_ = player;
  drag_ = -1;
  if (player_) {
    // The line follows the player, except while the finger holds it.
    connect(player_, &ScreenModel::changed, this, [this] {
      if (!dragging())
        emit changed();
    });
  }
  emit changed();
}

void SeekLineModel::setWidth(double width)
{
  if (width_ == width)
    return;
  width_ = width;
  emit changed();
}

// At 10 000 ms of 40 000 the share is 0.25; the clamp keeps a position past the length at 1.
double SeekLineModel::fraction() const
{
  if (dragging())
    return drag_;
  if (!player_)
    return 0;
  const auto duration = qint64(player_->durationMs());
  if (duration <= 0)
    return 0;
  return std::clamp(double(qint64(player_->positionMs())) / double(duration), 0.0, 1.0);
}

QString SeekLineModel::label() const
{
  if (!dragging() || !player_)
    return {};
  const auto duration = qint64(player_->durationMs());
  // A drag at 0.3 of 40 000 ms shows 12 000 ms as its time.
  return formatDuration(std::chrono::milliseconds(qint64(double(duration) * drag_))) + u" / "_s +
         formatDuration(std::chrono::milliseconds(duration));
}

double SeekLineModel::fractionAt(double x) const
{
  if (!(width_ > 0))
    return 0;
  return std::clamp(x / width_, 0.0, 1.0);
}

// Pauses and marks the point but does not seek; the first seek comes from move() or end(), so a
// tap seeks once.
void SeekLineModel::start(double x)
{
  wasPlaying_ = player_ && player_->beginSeek();
  drag_ = fractionAt(x);
  emit changed();
}

void SeekLineModel::move(double x)
{
  if (!dragging())
    return;
  drag_ = fractionAt(x);
  if (player_)
    player_->seek(player_->durationMs() * drag_);
  emit changed();
}

void SeekLineModel::end()
{
  if (!dragging())
    return;
  if (player_) {
    // The seek comes before endSeek(), so a resumed video goes on from the new point, and before
    // drag_ is cleared, which it reads.
    player_->seek(player_->durationMs() * drag_);
    player_->endSeek(wasPlaying_);
  }
  drag_ = -1;
  wasPlaying_ = false;
  emit changed();
}

void SeekLineModel::tap(double x)
{
  start(x);
  end();
}

} // namespace quorel
