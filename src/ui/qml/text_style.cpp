#include "ui/qml/text_style.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace quorel {

int wghtAxisFor(int weight)
{
  if (weight < 350)
    return 300;
  if (weight < 450)
    return 370;
  if (weight < 550)
    return 450;
  if (weight < 650)
    return 530;
  if (weight < 750)
    return 610;
  return 660;
}

qreal tsPixelSize(qreal size)
{
  return size * 0.97;
}

namespace {

/// The nominal weight of a text style's font: normal for a bundled instance (its axis value
/// is the weight), the requested weight for any other font.
QFont::Weight nominalWeight(int weight)
{
  return loadBundledFonts() ? QFont::Normal : QFont::Weight(std::clamp(weight, 100, 900));
}

} // namespace

QFont plainFont(qreal pixelSize, int weight)
{
  static const int axes[] = {300, 370, 450, 530, 610, 660};
  int best = axes[0];
  for (int axis : axes) {
    if (std::abs(axis - weight) < std::abs(best - weight))
      best = axis;
  }
  QFont font(vazirmatnFamily(best));
  font.setWeight(nominalWeight(weight));
  font.setPixelSize(std::max(1, qRound(pixelSize)));
  return font;
}

QFont tsFont(qreal size, int weight)
{
  QFont font(vazirmatnFamily(wghtAxisFor(weight)));
  font.setWeight(nominalWeight(weight));
  // Qt takes whole pixel sizes only; a point size carries the fraction (13.58 px for 14).
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  font.setPointSizeF(tsPixelSize(size) * 72.0 / dpi);
  return font;
}

QFont halfPoints(QFont font)
{
  if (font.pointSizeF() > 0)
    font.setPointSizeF(std::round(font.pointSizeF() * 2) / 2);
  return font;
}

TextStyle ts(qreal size, int weight, std::optional<QColor> color, std::optional<qreal> height)
{
  return TextStyle{tsFont(size, weight), color, height};
}

} // namespace quorel
