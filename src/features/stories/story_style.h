#pragma once

// The style of a story slide: its background, the colour filter of its media, the texts and
// emoji stickers laid over it, the strokes drawn on it and how the media fits the frame. The
// editor builds one per slide and sends its JSON form as the story's "style"; every reader (the
// viewer, covers, thumbnails) reads it back with fromJson and draws it with the story renderer
// (story_renderer.h).
//
//   StoryStyle style(/*cover=*/true, {.filter = u"warm"_s});
//   style.texts.append(StoryText(u"Hello"_s, {.size = 40, .bg = 1}));
//   style.strokes.append({.color = 0xFFFF0000, .width = 8, .points = {0.1, 0.1, 0.5, 0.5}});
//   api.create(attachmentId, u"everyone"_s, caption, style.toJson());
//   StoryStyle::fromJson(story.style).texts ...
//
// Positions are fractions of the frame (0 the left or top edge, 1 the right or bottom one);
// sizes are style units of a frame 400 units wide, so a slide looks the same at any size.
//
// The JSON form writes its members in a fixed order (OrderedJson): it is part of the wire
// format. Colours travel as "#rrggbb" (the alpha byte is not sent). Reading takes any subset of
// the members (missing and null give the defaults); a member of the wrong JSON type makes the
// whole style unreadable: read() gives none, and fromJson() the style of an empty object (media
// contained, unframed, nothing over it) with one log line.

#include "base/ordered_json.h"

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace quorel {

/// The opaque white of a text or stroke without a readable colour.
inline constexpr QRgb kStoryWhite = 0xFFFFFFFF;

/// A StoryText's fields other than its text, each with its default.
struct StoryTextFields
{
  enum Font
  {
    bold = 0,
    regular = 1,
    mono = 2,
    outline = 3
  };
  enum Align
  {
    centre = 0,
    start = 1, // where the text's own reading direction starts
    end = 2
  };
  enum Box
  {
    none = 0,
    translucent = 1,
    solid = 2 // a box in the text's colour
  };

  /// Where the element's centre sits, as fractions of the frame's width and height.
  qreal x = 0.5;
  qreal y = 0.45;
  /// Font size in style units.
  qreal size = 30;
  /// Extra scale of the whole element (pinching).
  qreal scale = 1;
  /// About the element's centre, in radians, positive clockwise on screen.
  qreal rotation = 0;
  /// ARGB; in box mode 2 the box's colour.
  QRgb color = kStoryWhite;
  /// The older form of box mode 1: a text made with it and box 0 gets box 1.
  bool pill = false;
  int font = bold;
  int align = centre;
  int bg = none;
  /// The element is an emoji sticker (`text` is the emoji).
  bool sticker = false;
};

/// One text or emoji sticker over a slide; the editor moves and restyles it in place.
struct StoryText : StoryTextFields
{
  QString text;

  StoryText() = default;
  /// `StoryText(u"Hi"_s, {.size = 40, .pill = true})`: with `pill` and box 0 the box is 1.
  explicit StoryText(QString text, StoryTextFields fields = {});

  /// The text object: "k" (stickers), "t", "x", "y", "c", "s", then "p", "b", "z", "r", "f",
  /// "a" where they differ from the defaults.
  OrderedJson toJson() const;
  /// None when a member has the wrong JSON type.
  static std::optional<StoryText> read(const QJsonObject& json);
  /// read(), or an empty text with every default when a member has the wrong JSON type.
  static StoryText fromJson(const QJsonObject& json);
};

/// One freehand line; the editor fills its fields directly.
struct StoryStroke
{
  QRgb color = kStoryWhite;
  /// Line width in style units.
  qreal width = 5;
  /// x1, y1, x2, y2, ... as fractions of the frame, in drawing order.
  QList<qreal> points{};

  /// {"c", "w", "p"}: the width as held, every point to 4 decimal places.
  OrderedJson toJson() const;
  static std::optional<StoryStroke> read(const QJsonObject& json);
  /// read(), or a stroke without points when a member has the wrong JSON type.
  static StoryStroke fromJson(const QJsonObject& json);
};

/// A StoryStyle's fields other than `cover`, each with its default.
struct StoryStyleFields
{
  /// The background pair of a slide without media (storyBackground).
  int bg = 0;
  /// The colour filter of the media (storyFilterMatrix); "none" for none.
  QString filter = QStringLiteral("none");
  /// Later entries are drawn above earlier ones.
  QList<StoryText> texts{};
  QList<StoryStroke> strokes{};
  /// Shown in a centred 9:16 frame; false fills the whole viewing area.
  bool framed = true;
};

struct StoryStyle : StoryStyleFields
{
  /// The media fills the frame and is cropped; false shows it whole inside the frame.
  bool cover = true;

  /// `StoryStyle(true, {.filter = u"mono"_s})`. The editor makes every slide with cover.
  explicit StoryStyle(bool cover, StoryStyleFields fields = {});

  /// Neither texts nor strokes.
  bool isEmpty() const { return texts.isEmpty() && strokes.isEmpty(); }

  /// {"bg", "filter", "texts", "strokes", "fit", "frame"}: "bg" and "frame" always, the others
  /// where they differ from an empty slide.
  OrderedJson toJson() const;
  /// None when a member (or a member of a text or stroke) has the wrong JSON type. Elements of
  /// "texts" and "strokes" that are not objects are skipped.
  static std::optional<StoryStyle> read(const QJsonObject& json);
  /// read(), or the style of an empty object (contained, unframed) with one log line.
  static StoryStyle fromJson(const QJsonObject& json);
  /// A value that is not an object reads as an empty object (logged unless null or absent).
  static StoryStyle fromJson(const QJsonValue& json);
};

/// "#" and the six lower-case digits of red, green and blue (the alpha byte dropped).
QString storyColorText(QRgb color);

/// The diagonal background of a slide without media: the first colour at the top-left corner,
/// the second at the bottom-right; pair `bg` mod 8, the remainder taken non-negative.
struct StoryBackground
{
  QRgb first;
  QRgb second;
};
StoryBackground storyBackground(int bg);

/// A 4 by 5 colour matrix, row by row (red, green, blue, alpha); each output channel is
/// row · (R, G, B, A) + the row's fifth number, on a 0 to 255 scale, clamped to 0 to 255.
using StoryColorMatrix = std::array<float, 20>;
/// The matrix of a filter name ("vivid", "warm", "cool", "mono", "fade", "noir"); none for
/// "none" and every other name (the media is drawn untouched).
std::optional<StoryColorMatrix> storyFilterMatrix(const QString& name);
/// The filter names in the order the editor offers them, "none" first.
const QStringList& storyFilterNames();

/// The relative luminance of an sRGB colour (linearised channels, 0.2126, 0.7152, 0.0722).
qreal storyLuminance(QRgb color);

} // namespace quorel
