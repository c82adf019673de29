/*
 * Reports how far a video has played and lets a drag override that figure. While scrub_ holds a
 * fraction, it is shown in place of the player's position. It is set by begin(), followed by
 * move() and cleared by end(), so the latter two do nothing without a begin().
 */
#include "features/stories/qml/story_video_seek.h"

#include "features/stories/story_frame.h"

namespace quorel {

void StoryVideoSeek::setPlayer(QObject* player)
{
  // An object of another type casts to null and counts as no player.
  auto* video = qobject_cast<VideoController*>(player);
  if (video == player_)
    return;
  if (player_)
    player_->disconnect(this);
  player_ = video;
  if (player_)
    connect(player_, &VideoController::changed, this, &StoryVideoSeek::changed);
  emit changed();
}

double StoryVideoSeek::fraction() const
{
  if (scrub_)
    return *scrub_;
  return player_ ? storySeekShown(player_->position(), player_->duration()) : 0;
}

void StoryVideoSeek::begin(double x, double width)
{
  emit scrub(true);
  scrub_ = storySeekFraction(x, width);
  emit changed();
}

void StoryVideoSeek::move(double x, double width)
{
  if (!scrub_)
    return;
  scrub_ = storySeekFraction(x, width);
  emit changed();
}

void StoryVideoSeek::end()
{
  if (!scrub_)
    return;
  if (player_) {
    if (const std::optional<qint64> to = storySeekTarget(*scrub_, player_->duration()))
      player_->seek(*to);
  }
  scrub_.reset();
  emit changed();
  emit scrub(false);
}

} // namespace quorel
