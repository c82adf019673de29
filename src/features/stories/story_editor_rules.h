#pragma once

// The rules of the story editor, apart from any view: what a picked file becomes, which tools a
// slide offers, how a gesture moves a text or photo layer, the cycles of the text entry's buttons,
// the palette and the stage's place. StoryEditorModel (qml/) applies them.
//
//   slideKindOf(slideMime(picked.mime, name))     // photo, video or nothing
//   moved(placement, start, delta, g, r, stage)   // a text or layer after a gesture step

#include "l10n/s.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorel::story_editor {

/// The most files one gallery pick adds.
inline constexpr int kPickLimit = 10;
/// The widest a slide's picture and a photo layer get; wider ones are scaled down.
inline constexpr int kSlideWidth = 2160;
inline constexpr int kLayerWidth = 1600;
/// The width a strip thumbnail is decoded at, and the widest picture the stage draws.
inline constexpr int kThumbWidth = 120;
inline constexpr int kShownWidth = 1080;
/// The bounds of a text's or layer's scale and of a stroke's width from the editor.
inline constexpr double kMinScale = 0.2;
inline constexpr double kMaxScale = 5;
inline constexpr double kMinTextSize = 14;
inline constexpr double kMaxTextSize = 72;
inline constexpr double kMinDrawWidth = 2;
inline constexpr double kMaxDrawWidth = 28;

enum class SlideKind
{
  none,
  photo,
  video
};

/// A picked file's type: the picker's, else by the name's extension (mimeFromName), else
/// "image/jpeg".
QString slideMime(const std::optional<QString>& pickerMime, const QString& fileName);
/// "image/..." a photo, "video/..." a video, anything else nothing.
SlideKind slideKindOf(const QString& mime);

/// The tools column of a slide, top to bottom: "text", "sticker", "draw", then "photo" (no
/// video), "background" (no upload), "filters" and "fit" (an upload).
QStringList toolsFor(bool hasUpload, bool hasVideo);

/// Where a text or layer is: its centre as fractions of the stage, its scale and turn.
struct Placement
{
  double x = 0.5;
  double y = 0.5;
  double scale = 1;
  double rotation = 0;

  bool operator==(const Placement&) const = default;
};

/// The placement after one gesture step: the centre moved by `delta` pixels of a `stage`
/// sized stage and kept on it (0..1); unless `g` is exactly 1 and `r` exactly 0, the scale
/// becomes `startScale` × g within 0.2..5 and the turn `startRotation` + r.
Placement moved(Placement now, double startScale, double startRotation, QPointF delta, double g,
                double r, QSizeF stage);
/// A scale within 0.2..5 (a value that is not a number gives 1).
double clampScale(double scale);
/// A turn brought into -π..π, as the rotation slider shows it: ((r + π) mod 2π) - π.
double wrappedRotation(double rotation);

/// The text entry's buttons: font 0..3, alignment 0..2 and text background 0..2, each cycling.
int nextFont(int font);
int nextAlign(int align);
int nextBox(int box);

/// The twelve colours of the palette, in order.
const QList<QRgb>& palette();
/// The label of a filter key ("none", "vivid", ...) in the interface language; the key itself
/// for an unknown one.
QString filterLabel(const QString& key, const S& s);

/// The stage in an area of `area`: the largest 9:16 box within 8 from the sides, 6 from the top
/// and 4 from the bottom, centred across.
QRectF stageRect(QSizeF area);
/// A point of a drawing on a `stage` sized stage, as fractions kept within 0..1.
QPointF strokePoint(QPointF point, QSizeF stage);

/// The box behind a typed text in the entry field: none for box 0; for box 1 black at 55% over
/// a light text (luminance above 0.5), else white at 90%; for box 2 the text's colour.
QRgb entryBoxColor(QRgb textColor, int box);

} // namespace quorel::story_editor
