/*
 * Picks what a story frame, a highlight cover and a video's seek strip show and works out where
 * their parts lie, in free functions that keep no state. Rectangles are in the coordinates of the
 * area passed in, with its corner at zero, and an area without a positive size comes back
 * unchanged. The seek functions turn a touch into a fraction, a fraction into milliseconds, and a
 * player's position back into a fraction to draw.
 */
#include "features/stories/story_frame.h"

#include "features/stories/story_viewer_rules.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace quorel {

StoryMediaLayer storyMediaLayer(const StoryItem& story)
{
  if (story_viewer::isVideo(story))
    return StoryMediaLayer::Video;
  if (story_viewer::isImage(story) && story.url) {
    return story.preview && !story.preview->isEmpty() ? StoryMediaLayer::PreviewedImage
                                                      : StoryMediaLayer::NetImage;
  }
  return StoryMediaLayer::TextCard;
}

QRectF storyFrameRect(const QSizeF& area, bool framed)
{
  if (!framed || area.width() <= 0 || area.height() <= 0)
    return QRectF(QPointF(0, 0), area);
  // Full width is tried first, then full height: an area of 400 × 600 would need a card 711 high,
  // so the card becomes 337.5 × 600 at x 31.25.
  QSizeF card(area.width(), area.width() / kStoryFrameRatio);
  if (card.height() > area.height())
    card = QSizeF(area.height() * kStoryFrameRatio, area.height());
  return QRectF(QPointF((area.width() - card.width()) / 2, (area.height() - card.height()) / 2),
                card);
}

QRectF storyVideoRect(const QSizeF& area, double aspect, bool cover)
{
  if (area.width() <= 0 || area.height() <= 0)
    return QRectF(QPointF(0, 0), area);
  const double ratio = std::isfinite(aspect) && aspect > 0 ? aspect : 1;
  // A 16:9 video is wider than an area of 400 × 800: contained it is 400 × 225, covering it is
  // about 1422 × 800 with a negative left edge.
  const bool wider = ratio > area.width() / area.height();
  // Covering fills the other way round from containing.
  QSizeF size = wider != cover ? QSizeF(area.width(), area.width() / ratio)
                               : QSizeF(area.height() * ratio, area.height());
  return QRectF(QPointF((area.width() - size.width()) / 2, (area.height() - size.height()) / 2),
                size);
}

HighlightCoverKind highlightCoverKind(const StoryHighlight& highlight, bool previewDecodes)
{
  if (highlight.coverUrl)
    return HighlightCoverKind::Picture;
  if (previewDecodes)
    return HighlightCoverKind::Preview;
  return HighlightCoverKind::Letter;
}

QString coverLetter(const QString& title)
{
  const QString trimmed = title.trimmed();
  if (trimmed.isEmpty())
    return {};
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
  const qsizetype end = graphemes.toNextBoundary();
  return trimmed.left(end > 0 ? end : trimmed.size());
}

double storySeekFraction(double x, double width)
{
  // Written as a negation so that a NaN width gives 0 as well.
  if (!(width > 0))
    return 0;
  return std::clamp(x / width, 0.0, 1.0);
}

double storySeekShown(qint64 positionMs, qint64 durationMs)
{
  if (durationMs < 1)
    return 0;
  return std::clamp(double(positionMs) / double(durationMs), 0.0, 1.0);
}

std::optional<qint64> storySeekTarget(double fraction, qint64 durationMs)
{
  if (durationMs <= 0)
    return std::nullopt;
  return qint64(std::llround(double(durationMs) * std::clamp(fraction, 0.0, 1.0)));
}

double storySeekDotX(double fraction, double width)
{
  // Taking off half the dot centres it on the fraction: 0.5 of 200 gives 94. A strip narrower than
  // 12 gives 0, as the clamp's upper bound must not fall below its lower one.
  return std::clamp(fraction * width - 6, 0.0, std::max(0.0, width - 12));
}

} // namespace quorel
