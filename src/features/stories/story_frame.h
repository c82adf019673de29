#pragma once

// What a story's frame, a highlight's round cover and the video strip under a story draw, apart
// from any view (StoryFrame.qml, HighlightCover.qml and VideoSeek.qml follow these rules).
//
//   switch (storyMediaLayer(story)) { case StoryMediaLayer::PreviewedImage: ... }
//   const QRectF card = storyFrameRect(area, style.framed);   // 9:16, centred
//   const QString letter = coverLetter(highlight.title);      // one whole grapheme

#include "chat/api/highlights_api.h"
#include "chat/api/stories_api.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace quorel {

/// The frame's bottom layer.
enum class StoryMediaLayer
{
  /// The picture over its inline preview (an image with a link and a preview).
  PreviewedImage,
  /// The picture alone, a spinner while it comes (an image with a link only).
  NetImage,
  /// The video, a spinner until its player is ready.
  Video,
  /// The style's gradient with the caption (a text story, or an image without link).
  TextCard,
};

StoryMediaLayer storyMediaLayer(const StoryItem& story);

/// The corner radius of a framed story and its aspect ratio.
inline constexpr double kStoryFrameRadius = 14;
inline constexpr double kStoryFrameRatio = 9.0 / 16.0;

/// Where a story is drawn in an `area`: a framed one as the largest 9:16 card centred in it,
/// any other over all of it.
QRectF storyFrameRect(const QSizeF& area, bool framed);
/// Where a video of `aspect` (width / height; 1 when unknown or not positive) lies in `area`:
/// covering it (clipped) or contained and centred.
QRectF storyVideoRect(const QSizeF& area, double aspect, bool cover);

/// How a highlight's cover is drawn, by the first rule that applies.
enum class HighlightCoverKind
{
  /// Its cover picture over its inline preview.
  Picture,
  /// Its inline preview alone.
  Preview,
  /// The gradient of its cover style with the first letter of its title.
  Letter,
};

/// `previewDecodes`: the inline cover is a picture that decodes.
HighlightCoverKind highlightCoverKind(const StoryHighlight& highlight, bool previewDecodes);
/// The first whole grapheme of `title` (an emoji family stays one); empty for an empty title.
QString coverLetter(const QString& title);
/// The letter's pixel size on a cover of `size`.
inline double coverLetterSize(double size)
{
  return size * 0.36;
}

/// The video strip: where a touch at `x` of a `width` wide strip points, 0 to 1.
double storySeekFraction(double x, double width);
/// The fraction the strip shows of a player at `positionMs` of `durationMs`: 0 under 1 ms.
double storySeekShown(qint64 positionMs, qint64 durationMs);
/// Where a scrub to `fraction` seeks; none while the duration is unknown.
std::optional<qint64> storySeekTarget(double fraction, qint64 durationMs);
/// The left edge of the 12 pixel dot at `fraction`, kept inside the strip.
double storySeekDotX(double fraction, double width);

} // namespace quorel
