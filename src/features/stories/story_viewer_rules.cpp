/*
 * Works out what the player shows from values handed in; the one state is in StoryPositions, which
 * borrows the caller's group list and fills a slot when it is first read. upcomingStories reads
 * those positions to find what follows. Progress and end of a video share videoLimitMs, so the bar
 * is full exactly when the position reaches the limit.
 */
#include "features/stories/story_viewer_rules.h"

#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel::story_viewer {

std::optional<QString> playableUrl(const StoryItem& story)
{
  if (!story.url)
    return std::nullopt;
  const QUrl url(*story.url);
  const QString scheme = url.scheme();
  if (!url.isValid() || url.host().isEmpty() || (scheme != "http"_L1 && scheme != "https"_L1))
    return std::nullopt;
  return story.url;
}

bool isImage(const StoryItem& story)
{
  return story.mime.startsWith("image/"_L1);
}

bool isVideo(const StoryItem& story)
{
  return story.mime.startsWith("video/"_L1);
}

int startIndex(const StoryGroup& group, bool highlight)
{
  if (highlight)
    return 0;
  const auto unseen = std::find_if(group.stories.cbegin(), group.stories.cend(),
                                   [](const StoryItem& s) { return !s.seen; });
  return unseen == group.stories.cend() ? 0 : int(unseen - group.stories.cbegin());
}

// The list is not copied and must outlive this object. The number of slots is fixed here: a group
// added to the list later reads as 0, and set ignores it.
StoryPositions::StoryPositions(const QList<StoryGroup>* groups, bool highlight)
    : groups_(groups)
    , highlight_(highlight)
    , indices_(groups ? groups->size() : 0, -1)
{}

int StoryPositions::index(int group) const
{
  if (!groups_ || group < 0 || group >= indices_.size())
    return 0;
  // Kept once worked out, so stories marked seen during playback do not shift the group's
  // position.
  if (indices_[group] < 0)
    indices_[group] = startIndex(groups_->at(group), highlight_);
  return indices_[group];
}

void StoryPositions::set(int group, int index)
{
  if (group >= 0 && group < indices_.size())
    indices_[group] = std::max(0, index);
}

QList<StoryAt> upcomingStories(const QList<StoryGroup>& groups, const StoryPositions& positions,
                               int group, int count)
{
  QList<StoryAt> out;
  if (group < 0 || group >= groups.size())
    return out;
  // The current story is skipped here, while a following group begins at its own position, as that
  // story has not played yet.
  for (int i = positions.index(group) + 1;
       i < groups.at(group).stories.size() && out.size() < count; ++i)
    out.append({group, i});
  for (int g = group + 1; g < groups.size() && out.size() < count; ++g) {
    for (int i = positions.index(g); i < groups.at(g).stories.size() && out.size() < count; ++i)
      out.append({g, i});
  }
  return out;
}

qint64 videoLimitMs(qint64 durationMs)
{
  return durationMs <= 0 || durationMs >= kVideoCapMs ? kVideoCapMs : durationMs;
}

double videoProgress(qint64 positionMs, qint64 durationMs)
{
  return std::clamp(double(positionMs) / double(videoLimitMs(durationMs)), 0.0, 1.0);
}

bool videoFinished(qint64 positionMs, qint64 durationMs, bool playing)
{
  if (positionMs >= videoLimitMs(durationMs))
    return true;
  // With a 10,000 ms video, stopping at 9,900 counts as the end; stopping at 9,800 is a pause.
  return durationMs > 0 && positionMs >= durationMs - kVideoEndSlackMs && !playing;
}

bool tapGoesBack(double x, double width)
{
  return width > 0 && x < width * 2 / 5;
}

double dragOffset(double distance)
{
  return std::clamp(distance, 0.0, kMaxDrag);
}

double dragOpacity(double distance)
{
  return std::max(0.3, 1 - dragOffset(distance) / 600);
}

bool dragCloses(double distance, double speed)
{
  return distance > kCloseDistance || speed > kCloseSpeed;
}

double viewerWidth(double width, double height)
{
  const double column = height * 9 / 16;
  // At 1920 by 1080 the column is 607.5 wide and is used; a 640 wide window of that height keeps
  // its full width.
  return width > column + 40 ? column : width;
}

} // namespace quorel::story_viewer
