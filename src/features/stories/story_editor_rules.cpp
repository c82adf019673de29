/*
 * Works out the story editor's decisions as plain functions that keep no state between calls. A
 * picked file's type from slideMime goes on to slideKindOf, while moved and strokePoint turn stage
 * pixels into fractions, so that positions hold at any stage size. Numbers out of range are
 * clamped and non-finite ones ignored or replaced.
 */
#include "features/stories/story_editor_rules.h"

#include "features/stories/story_style.h"
#include "l10n/format.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace quorel::story_editor {

QString slideMime(const std::optional<QString>& pickerMime, const QString& fileName)
{
  // A blank type counts as none. Lowercasing matters because slideKindOf compares
  // case-sensitively.
  if (pickerMime && !pickerMime->trimmed().isEmpty())
    return pickerMime->trimmed().toLower();
  const QString last = fileName.section(u'/', -1);
  if (const std::optional<QString> byName = mimeFromName(last))
    return *byName;
  return u"image/jpeg"_s;
}

SlideKind slideKindOf(const QString& mime)
{
  if (mime.startsWith(u"image/"))
    return SlideKind::photo;
  if (mime.startsWith(u"video/"))
    return SlideKind::video;
  return SlideKind::none;
}

QStringList toolsFor(bool hasUpload, bool hasVideo)
{
  QStringList tools{u"text"_s, u"sticker"_s, u"draw"_s};
  if (!hasVideo)
    tools << u"photo"_s;
  if (!hasUpload)
    tools << u"background"_s;
  else
    tools << u"filters"_s << u"fit"_s;
  return tools;
}

double clampScale(double scale)
{
  // std::clamp would hand NaN straight back; an infinity needs no such check and ends at a bound.
  if (std::isnan(scale))
    return 1;
  return std::clamp(scale, kMinScale, kMaxScale);
}

// `delta` adds to the current centre, so it is the movement of one step, while `g` and `r` apply
// to the values at the gesture's start and so are totals. On a stage 400 wide, a delta of 40 takes
// x from 0.5 to 0.6.
Placement moved(Placement now, double startScale, double startRotation, QPointF delta, double g,
                double r, QSizeF stage)
{
  if (stage.width() > 0 && std::isfinite(delta.x()))
    now.x = std::clamp(now.x + delta.x() / stage.width(), 0.0, 1.0);
  if (stage.height() > 0 && std::isfinite(delta.y()))
    now.y = std::clamp(now.y + delta.y() / stage.height(), 0.0, 1.0);
  if (g != 1 || r != 0) {
    if (std::isfinite(g))
      now.scale = clampScale(startScale * g);
    if (std::isfinite(r))
      now.rotation = startRotation + r;
  }
  return now;
}

double wrappedRotation(double rotation)
{
  if (!std::isfinite(rotation))
    return 0;
  constexpr double pi = std::numbers::pi;
  // fmod keeps the sign of its first operand, hence the correction below: -1.5π becomes -0.5π,
  // then 1.5π, and returns as 0.5π. Exactly π comes back as -π.
  double turn = std::fmod(rotation + pi, 2 * pi);
  if (turn < 0)
    turn += 2 * pi;
  return turn - pi;
}

int nextFont(int font)
{
  // Clamping first brings a stray value into the cycle: 3 and 7 both lead to 0, -1 leads to 1.
  return (std::clamp(font, 0, 3) + 1) % 4;
}

int nextAlign(int align)
{
  return (std::clamp(align, 0, 2) + 1) % 3;
}

int nextBox(int box)
{
  return (std::clamp(box, 0, 2) + 1) % 3;
}

const QList<QRgb>& palette()
{
  static const QList<QRgb> colours{0xFFFFFFFF, 0xFF000000, 0xFFFF3B30, 0xFFFF9500,
                                   0xFFFFCC00, 0xFF34C759, 0xFF00C7BE, 0xFF0A84FF,
                                   0xFF5856D6, 0xFFAF52DE, 0xFFFF2D55, 0xFF8E8E93};
  return colours;
}

QString filterLabel(const QString& key, const S& s)
{
  if (key == u"none")
    return s.t(u"Original"_s, u"اصلی"_s);
  if (key == u"vivid")
    return s.t(u"Vivid"_s, u"زنده"_s);
  if (key == u"warm")
    return s.t(u"Warm"_s, u"گرم"_s);
  if (key == u"cool")
    return s.t(u"Cool"_s, u"سرد"_s);
  if (key == u"mono")
    return s.t(u"Mono"_s, u"سیاه‌وسفید"_s);
  if (key == u"fade")
    return s.t(u"Fade"_s, u"محو"_s);
  if (key == u"noir")
    return s.t(u"Noir"_s, u"نوآر"_s);
  return key;
}

QRectF stageRect(QSizeF area)
{
  const double width = std::max(0.0, area.width() - 16);
  const double height = std::max(0.0, area.height() - 10);
  // Width is tried first, then height if that is too tall. An area of 416 × 650 leaves 400 × 640;
  // 400 wide would need 711, so the stage is 360 × 640 with its left edge at 28.
  double w = width;
  double h = w / 0.5625;
  if (h > height) {
    h = height;
    w = h * 0.5625;
  }
  return {8 + (width - w) / 2, 6, w, h};
}

QPointF strokePoint(QPointF point, QSizeF stage)
{
  const auto fraction = [](double at, double size) {
    // The negated test also catches a NaN size, and a stage not yet laid out gives 0 instead of a
    // division by zero.
    if (!(size > 0) || !std::isfinite(at))
      return 0.0;
    return std::clamp(at / size, 0.0, 1.0);
  };
  return {fraction(point.x(), stage.width()), fraction(point.y(), stage.height())};
}

QRgb entryBoxColor(QRgb textColor, int box)
{
  if (box == 1)
    return storyLuminance(textColor) > 0.5 ? qRgba(0, 0, 0, 140) : qRgba(255, 255, 255, 230);
  if (box == 2)
    return textColor;
  return qRgba(0, 0, 0, 0);
}

} // namespace quorel::story_editor
