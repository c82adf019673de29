#pragma once

// A photo slide or a text card burnt into one picture for publishing: the media with its fit
// and filter, the photo layers with their shadow, the strokes and the texts, drawn by the story
// renderer on a 1080 × 1920 image (the stage's full rectangle: no corner radius, nothing past
// its edges, no selection marks), then PNG.
//
//   const std::optional<QByteArray> png = flattenStorySlide(style, photoBytes, layers);
//   if (png) ... upload "story.png"; else the slide goes in its own form
//
// Layer sizes, corner radius and shadow are given for a stage 400 wide and drawn at the unit
// W / 400, as the editor shows them.

#include "features/stories/story_style.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>

#include <optional>

class QPainter;

namespace quorel {

/// A photo placed over a slide, as it is drawn.
struct StoryFlatLayer
{
  QImage picture;
  /// Width / height of the box (the picture's own).
  double aspect = 1;
  /// The centre as fractions of the frame.
  double x = 0.5;
  double y = 0.5;
  double scale = 1;
  /// Radians, clockwise.
  double rotation = 0;
};

/// A layer to flatten: its encoded picture and its place.
struct StoryFlatLayerBytes
{
  QByteArray bytes;
  double x = 0.5;
  double y = 0.5;
  double scale = 1;
  double rotation = 0;
};

/// The size of a flattened slide.
inline constexpr QSize kStoryFlatSize{1080, 1920};
/// A layer box is this part of the frame's width wide, its height by its aspect.
inline constexpr double kStoryLayerWidth = 0.55;
/// Its corner radius, the shadow's downward offset and blur radius, at a stage 400 wide.
inline constexpr double kStoryLayerRadius = 10;
inline constexpr double kStoryLayerShadowOffset = 4;
inline constexpr double kStoryLayerShadowBlur = 12;
inline constexpr QRgb kStoryLayerShadowColor = 0x54000000;

/// Each layer in order over `frame`: its shadow, then its picture with cover fit in a rounded
/// box, scaled and turned about its centre.
void drawStoryLayers(QPainter& painter, const QRectF& frame, const QList<StoryFlatLayer>& layers);

/// The slide drawn on an opaque image of `size`: bottom layer (media or background), photo
/// layers, strokes, texts. Null for an empty size.
QImage flattenStory(const StoryStyle& style, const QImage& media,
                    const QList<StoryFlatLayer>& layers, QSize size = kStoryFlatSize);

/// `image` as PNG; empty when it cannot be encoded.
QByteArray storyPng(const QImage& image);

/// The whole way from encoded pictures: the photo (empty on a text card) and each layer
/// decoded, the slide drawn at 1080 × 1920, PNG. None when a picture does not decode or the
/// PNG cannot be made. Runs on any thread where fonts may be used.
std::optional<QByteArray> flattenStorySlide(const StoryStyle& style, const QByteArray& photo,
                                            const QList<StoryFlatLayerBytes>& layers);

/// The style sent with a flattened slide: everything is in its picture.
StoryStyle storyFlatStyle();

} // namespace quorel
