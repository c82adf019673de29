/*
 * Ties one controller to the window's media focus and Space slot. setUp() must come before
 * start(), which connects the controller's signals and begins opening. Playing, seeking and
 * toggling do nothing until initialised(true) sets ready_. play() takes the focus with a callback
 * that pauses this page, and setActive() pauses on leaving and sets or clears the Space action.
 */
#include "features/media/video_page.h"

#include "features/media/media_rules.h"
#include "l10n/format.h"

#include <chrono>

namespace quorel {

VideoPage::VideoPage(QObject* parent)
    : QObject(parent)
{}

VideoPage::~VideoPage()
{
  if (space_)
    space_->clear(this);
  if (focus_)
    focus_->release(this);
  // Disconnected before it is freed, so that signals sent while the player stops don't reach this
  // page.
  if (controller_)
    controller_->disconnect(this);
  controller_.reset();
}

void VideoPage::setUp(MediaFocus* focus, SpaceToggle* space,
                      std::unique_ptr<VideoController> controller, MediaItem item)
{
  focus_ = focus;
  space_ = space;
  controller_ = std::move(controller);
  item_ = std::move(item);
  if (controller_ && output_)
    controller_->setVideoOutput(output_.data());
}

void VideoPage::start()
{
  if (started_)
    return;
  started_ = true;
  if (controller_) {
    VideoController* c = controller_.get();
    connect(c, &VideoController::initialised, this, [this](bool ok) {
      if (ok) {
        ready_ = true;
        emit changed();
        if (active_)
          play();
      } else {
        failed_ = true;
        emit changed();
      }
    });
    connect(c, &VideoController::startFailed, this, &VideoPage::startFailed);
    connect(c, &VideoController::changed, this, &VideoPage::changed);
    c->initialise();
  }
  // setActive() leaves the slot alone until started_ is set, so a page made current before start()
  // takes it here.
  if (active_ && space_)
    space_->set(this, [this] { toggle(); });
}

bool VideoPage::playing() const
{
  return controller_ && ready_ && controller_->playing();
}

bool VideoPage::muted() const
{
  return controller_ && controller_->volume() <= 0;
}

void VideoPage::setActive(bool active)
{
  if (active_ == active)
    return;
  // Becoming current doesn't start a page that is already ready; only the initialised handler
  // starts playback by itself.
  active_ = active;
  if (!active && playing())
    pause();
  if (started_ && space_) {
    if (active)
      space_->set(this, [this] { toggle(); });
    else
      space_->clear(this);
  }
  emit activeChanged();
}

double VideoPage::ratio() const
{
  return media::videoRatio(controller_ ? controller_->aspectRatio() : 0, ready_, item_.attachment);
}

double VideoPage::positionMs() const
{
  return controller_ ? double(controller_->position()) : 0;
}

double VideoPage::durationMs() const
{
  return controller_ ? double(controller_->duration()) : 0;
}

double VideoPage::bufferedMs() const
{
  return controller_ ? double(controller_->buffered()) : 0;
}

QString VideoPage::positionText() const
{
  return formatDuration(std::chrono::milliseconds(qint64(positionMs())));
}

QString VideoPage::durationText() const
{
  return formatDuration(std::chrono::milliseconds(qint64(durationMs())));
}

void VideoPage::toggle()
{
  if (!ready_)
    return;
  if (playing())
    pause();
  else
    play();
}

void VideoPage::play()
{
  if (!controller_ || !ready_)
    return;
  if (focus_) {
    // A guarded pointer, so the callback does nothing should it run after the page is gone.
    const QPointer<VideoPage> self(this);
    focus_->take(this, [self] {
      if (self)
        self->pause();
    });
  }
  // Each call here allows one new muted retry. startFailed() calls the controller directly, which
  // leaves the flag set and stops a second failure from looping.
  retrying_ = false;
  controller_->play();
}

void VideoPage::startFailed()
{
  // One more start, silent: a player that may not make sound may still show the picture.
  if (retrying_ || !controller_)
    return;
  retrying_ = true;
  controller_->setVolume(0);
  controller_->play();
  emit changed();
}

void VideoPage::pause()
{
  if (playing())
    controller_->pause();
}

void VideoPage::seek(double ms)
{
  if (controller_ && ready_)
    controller_->seek(qint64(ms));
}

void VideoPage::toggleMute()
{
  if (!controller_)
    return;
  // The earlier level isn't remembered: a volume of 0.4 is muted to 0 and comes back as 1.
  controller_->setVolume(muted() ? 1.0 : 0.0);
  emit changed();
}

void VideoPage::setVideoOutput(QObject* output)
{
  output_ = output;
  if (controller_)
    controller_->setVideoOutput(output);
}

} // namespace quorel
