#include "ui/text/text_fonts.h"

#include "ui/text_style.h"

#include <QGuiApplication>
#include <QScreen>

namespace quorel {

namespace {

void setPixelSize(QFont& font, qreal pixels)
{
  // Qt takes whole pixel sizes only; a point size carries the fraction.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  font.setPointSizeF(pixels * 72.0 / dpi);
}

/// The monospaced family with Vazirmatn for what it lacks (Persian inside code).
QFont monoFont(qreal pixels, int weight)
{
  loadBundledFonts();
  QFont font;
  font.setFamilies({monoFamily(), vazirmatnFamily(wghtAxisFor(weight))});
  font.setWeight(weight >= 600 ? QFont::Bold : QFont::Normal);
  setPixelSize(font, pixels);
  return font;
}

} // namespace

QFont textFont(qreal size, int weight)
{
  loadBundledFonts();
  return tsFont(size, weight);
}

QFont inlineCodeFont(qreal size, int weight)
{
  return monoFont(tsPixelSize(size), weight);
}

QFont codeFont(qreal pixelSize, int weight)
{
  QFont font = monoFont(pixelSize, weight);
  // No ligatures or contextual alternates: code shows the characters as typed. Scripts that
  // need shaping (Persian) are still shaped.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

} // namespace quorel
