#pragma once

// The one drawing of a story slide, with QPainter: the bottom layer (the media with its fit
// and colour filter, or the background gradient of a slide without media), then the strokes,
// then the texts and stickers, all at the unit W / 400 of the frame. The viewer's and the
// editor's layers, flattened slides, covers and thumbnails all draw through it.
//
//   StoryRenderer::draw(painter, frame, style, photo);               // the whole slide
//   const QImage flat = StoryRenderer::render(style, photo, {1080, 1920});
//
// The frame is a rectangle in the painter's coordinates; the painter may scale (a device pixel
// ratio) or turn. The bottom layer is clipped to the frame; strokes and texts are not (a reader
// clips its frame). Only the bottom layer is filtered.

#include "features/stories/story_layout.h"
#include "features/stories/story_style.h"

#include <QImage>
#include <QList>
#include <QRectF>

class QPainter;

namespace quorel {

class StoryRenderer
{
public:
  /// The whole slide: bottom layer, strokes, texts (the one at `selected` with its border).
  static void draw(QPainter& painter, const QRectF& frame, const StoryStyle& style,
                   const QImage& media = {}, int selected = -1);
  /// The media in the style's fit and filter; without media the style's background gradient,
  /// filtered too.
  static void drawBottom(QPainter& painter, const QRectF& frame, const StoryStyle& style,
                         const QImage& media = {});
  /// The media alone: cover fills the frame and is cropped, contain shows it whole, centred.
  static void drawMedia(QPainter& painter, const QRectF& frame, const QImage& media, bool cover);
  static void drawBackground(QPainter& painter, const QRectF& frame, int bg);
  /// Strokes in order: one point a dot as wide as the pen, more a path through every whole
  /// pair of numbers; fewer than two numbers nothing.
  static void drawStrokes(QPainter& painter, const QRectF& frame,
                          const QList<StoryStroke>& strokes);
  static void drawStroke(QPainter& painter, const QRectF& frame, const StoryStroke& stroke);
  static void drawTexts(QPainter& painter, const QRectF& frame, const QList<StoryText>& texts,
                        int selected = -1);

  /// The slide drawn into an image of `size` pixels (times `pixelRatio`), transparent where
  /// nothing is drawn.
  static QImage render(const StoryStyle& style, const QImage& media, QSize size,
                       qreal pixelRatio = 1);
};

/// `image` with `matrix` applied to every pixel (on straight, not premultiplied, channels),
/// in the image's own format where it has one of 32 bits; alpha is unchanged.
QImage applyStoryFilter(const QImage& image, const StoryColorMatrix& matrix);

/// Strokes painted over and over while the last one grows: the finished ones (all but the
/// last) are drawn once into a picture kept until they change, the last one live over it.
/// They count as changed when the list is another one, when their number changes, when the
/// count of their numbers changes, or when the frame or the device scale does.
class StoryStrokePainter
{
public:
  /// `list` tells one list from another (the address of the list the strokes live in).
  void paint(QPainter& painter, const QRectF& frame, const QList<StoryStroke>& strokes,
             const void* list);
  /// Forgets the picture.
  void reset();
  /// How often the picture of the finished strokes was drawn.
  int picturesMade() const { return made_; }

private:
  QImage picture_;
  const void* list_ = nullptr;
  qsizetype finished_ = -1;
  qsizetype numbers_ = -1;
  QRectF deviceFrame_;
  int made_ = 0;
};

/// The count of numbers over every stroke.
qsizetype storyStrokeNumbers(const QList<StoryStroke>& strokes);

} // namespace quorel
