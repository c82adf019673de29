#pragma once

// The rules of the full-screen story player, apart from any view: where each author's stories
// start, what plays next, how long a story runs, and what the gestures mean. StoryViewerModel
// (qml/) applies them.
//
//   StoryPositions at(groups, highlight);
//   at.index(g)                               // where group g stands (its first unseen story)
//   upcomingStories(groups, at, g, 2)          // the two stories after the current one
//   videoLimitMs(duration)                     // 60 s for a long or unknown video

#include "chat/api/stories_api.h"

#include <QList>
#include <QString>

namespace quorel::story_viewer {

/// A picture or a text story.
inline constexpr int kStoryMs = 6'000;
/// A video that cannot be played: its loading indicator for this long.
inline constexpr int kFailedVideoMs = 5'000;
/// The longest a video story runs.
inline constexpr int kVideoCapMs = 60'000;
/// A video within this of its end that has stopped playing has ended.
inline constexpr int kVideoEndSlackMs = 150;
/// The longest a picture is waited for before its time starts anyway.
inline constexpr int kImageWaitMs = 20'000;
/// A press shorter than this is a tap; a longer one only holds.
inline constexpr int kTapMs = 300;
/// The slide to the next or previous author.
inline constexpr int kSlideMs = 320;
/// The drag down that closes, in pixels, and the speed, in pixels per second.
inline constexpr double kCloseDistance = 120;
inline constexpr double kCloseSpeed = 700;
inline constexpr double kMaxDrag = 400;
/// How many upcoming stories are preloaded.
inline constexpr int kPreloads = 2;

/// A story's media address, when it is one the player may open: http or https only. Anything
/// else (absent, a file, a script) is a picture or video that fails.
std::optional<QString> playableUrl(const StoryItem& story);
bool isImage(const StoryItem& story);
bool isVideo(const StoryItem& story);

/// Where a group starts: the first story not seen (the first one when all are), or the first
/// one in a highlight.
int startIndex(const StoryGroup& group, bool highlight);

/// One position per group, each worked out when it is first needed and moved as the user goes.
class StoryPositions
{
public:
  StoryPositions() = default;
  StoryPositions(const QList<StoryGroup>* groups, bool highlight);

  int index(int group) const;
  void set(int group, int index);

private:
  const QList<StoryGroup>* groups_ = nullptr;
  bool highlight_ = false;
  mutable QList<int> indices_; // -1: not worked out yet
};

struct StoryAt
{
  int group = 0;
  int index = 0;
  bool operator==(const StoryAt&) const = default;
};

/// The next `count` stories in playing order after the current one of `group`: the rest of its
/// group, then each following group from its own position on.
QList<StoryAt> upcomingStories(const QList<StoryGroup>& groups, const StoryPositions& positions,
                               int group, int count = kPreloads);

/// What a video story is timed against: its duration, but 60 s when that is unknown (0) or 60 s
/// or more.
qint64 videoLimitMs(qint64 durationMs);
/// The progress of a video story: position over its limit, 0 to 1.
double videoProgress(qint64 positionMs, qint64 durationMs);
/// The video story has ended: its position reached its limit, or, with a known duration, it
/// stopped within 150 ms of the end.
bool videoFinished(qint64 positionMs, qint64 durationMs, bool playing);

/// The tap at `x` of a `width` wide story goes back (the left two fifths, in every language).
bool tapGoesBack(double x, double width);
/// How far the viewer follows a drag: 0 to 400 pixels down.
double dragOffset(double distance);
/// The viewer's opacity at a drag of `distance`: 1 − distance / 600, at least 0.3.
double dragOpacity(double distance);
/// A drag that ends at `distance` with `speed` (pixels per second, down positive) closes.
bool dragCloses(double distance, double speed);
/// The viewer's width on a `width` by `height` screen: the whole width, but 9/16 of the height
/// when the screen is wider than that plus 40 pixels.
double viewerWidth(double width, double height);

} // namespace quorel::story_viewer
