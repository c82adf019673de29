#pragma once

// How a slide's texts and stickers lie on a frame W by H pixels: each one's text style at the
// unit W / 400, its drawing (StoryTextBody) and its box (StoryLayout).
//
//   const StoryLayout layout(style.texts, frame.size());
//   const int hit = layout.hit(point);              // the topmost box at a point, or -1
//   layout.draw(painter, frame.topLeft(), selected);
//
// A box is a text's drawing inside 6 pixels of padding on every side, at most 0.9 W wide
// (longer text wraps inside it), scaled by the text's `scale` and turned by its `rotation`
// about its centre, which sits at (x W, y H). Nothing is clipped here: a reader clips its frame.
//
// Numbers that are not finite or past sane bounds (a size of a million units, a scale of
// 1e300) are drawn at their defaults or the nearest bound, never failing the slide.

#include "features/stories/story_style.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextLayout;

namespace quorel {

/// The style units of one frame pixel's width: W / 400.
inline qreal storyUnit(qreal frameWidth)
{
  return frameWidth / 400.0;
}

/// The drawing bounds of a text's numbers.
inline constexpr qreal kStoryMaxTextSize = 1000; // style units
inline constexpr qreal kStoryMinScale = 0.01;
inline constexpr qreal kStoryMaxScale = 100;

/// One text's look at a unit (storyTextStyle).
struct StoryTextLook
{
  /// The family, weight and pixel size (fractional sizes held as pixelSizeF()).
  QFont font;
  /// Font size in pixels.
  qreal pixelSize = 0;
  /// Line height as a multiple of the font size.
  qreal lineHeight = 1.3;
  QColor color;
  /// One shadow of 88000000, no offset, blur radius 6 (a Gaussian of sigma 3.96).
  bool shadow = false;
  /// The glyphs are stroked this wide instead of filled; 0 fills them.
  qreal outlineWidth = 0;
  /// For letters the first family lacks (the monospaced face): Vazirmatn, weight 800.
  std::optional<QFont> fallback;
};

inline constexpr QRgb kStoryShadowColor = 0x88000000;
inline constexpr qreal kStoryShadowSigma = 3.96;
/// The padding around a text's drawing inside its box, in pixels.
inline constexpr qreal kStoryBoxPadding = 6;

/// Three box blurs of an alpha channel of `w` × `h` (rows of `w`) approximating a Gaussian of
/// `sigma` pixels; pixels past the edges count as transparent.
void blurStoryAlpha(std::vector<quint8>& alpha, int w, int h, qreal sigma);

/// The text style of `text` at `unit`: size × unit pixels, line height 1.3; family and weight
/// by `font` (0 Vazirmatn 800, 1 Vazirmatn 400, 2 JetBrains Mono 800 with Vazirmatn for what
/// it lacks, 3 Vazirmatn 800 stroked size × unit / 14 wide, kept within 1.2 and 6); in box
/// mode 2 black on a box lighter than luminance 0.55, else white; a shadow only without a box
/// and not for the outline. A sticker: the emoji font at size × 2.2 × unit, line height 1.1.
StoryTextLook storyTextStyle(const StoryText& text, qreal unit);

/// The box behind a text's letters: none in mode 0 and for stickers; the text's colour in mode
/// 2; otherwise black at 55% over a colour of luminance above 0.5, else white at 90%.
std::optional<QColor> storyBoxColor(const StoryText& text);
/// The box's padding around the letters (12 × unit by 6 × unit), zero without a box.
QMarginsF storyBoxMargins(const StoryText& text, qreal unit);

/// One text's drawing at a unit: its letters laid out within `maxWidth` (box padding
/// included), aligned by `align` in the text's own reading direction (its first strong
/// letter), with its box. Plain text: nothing in it is markup.
class StoryTextBody
{
public:
  StoryTextBody(const StoryText& text, qreal unit, qreal maxWidth);
  ~StoryTextBody();
  StoryTextBody(const StoryTextBody&) = delete;
  StoryTextBody& operator=(const StoryTextBody&) = delete;

  /// The drawing's size, box padding included.
  QSizeF size() const { return size_; }
  const StoryTextLook& look() const { return look_; }
  std::optional<QColor> boxColor() const { return boxColor_; }
  qreal boxRadius() const { return boxRadius_; }
  /// The letters' area inside the drawing.
  QRectF textRect() const { return textRect_; }
  int lineCount() const;
  bool rightToLeft() const { return rtl_; }

  /// Draws with its top-left corner at `at`, in the painter's coordinates (any transform).
  void draw(QPainter& painter, QPointF at) const;

private:
  void drawShadow(QPainter& painter, QPointF origin) const;
  void drawLetters(QPainter& painter, QPointF origin, const QColor& color) const;

  StoryTextLook look_;
  std::optional<QColor> boxColor_;
  qreal boxRadius_ = 0;
  QSizeF size_;
  QRectF textRect_;
  bool rtl_ = false;
  std::unique_ptr<QTextLayout> layout_;
};

/// One text's box on the frame.
struct StoryTextBox
{
  /// The box, padding included, before scaling and turning; its drawing sits at
  /// (kStoryBoxPadding, kStoryBoxPadding).
  QSizeF size;
  /// Where its centre sits on the frame.
  QPointF centre;
  qreal scale = 1;
  qreal rotation = 0;
  std::shared_ptr<const StoryTextBody> body;

  /// Box coordinates (0, 0 to size) to frame coordinates.
  QTransform toFrame() const;
  /// The box's corners on the frame.
  QPolygonF outline() const;
  bool contains(QPointF framePoint) const;
};

class StoryLayout
{
public:
  StoryLayout() = default;
  StoryLayout(const QList<StoryText>& texts, QSizeF frame);

  QSizeF frame() const { return frame_; }
  qreal unit() const { return storyUnit(frame_.width()); }
  const QList<StoryTextBox>& boxes() const { return boxes_; }
  /// The topmost box holding `framePoint`, or -1.
  int hit(QPointF framePoint) const;

  /// Every box in order (later ones above) on a frame whose top-left corner is `at`; the box
  /// at `selected` with its selection border (white at 70%, 1.2 pixels after scaling, corners
  /// of radius 8).
  void draw(QPainter& painter, QPointF at, int selected = -1) const;

private:
  QSizeF frame_;
  QList<StoryTextBox> boxes_;
};

} // namespace quorel
