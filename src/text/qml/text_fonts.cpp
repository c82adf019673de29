#include "text/qml/text_fonts.h"

#include "ui/qml/text_style.h"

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
QFont monoFont(QStringList families, qreal pixels, int weight)
{
  loadBundledFonts();
  families << monoFamily() << vazirmatnFamily(wghtAxisFor(weight));
  QFont font;
  font.setFamilies(families);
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
  return monoFont({}, tsPixelSize(size), weight);
}

QFont codeFont(qreal pixelSize, int weight)
{
  // The build's copy of JetBrains Mono without "calt" and "liga": code shows the characters as
  // typed ("!=" stays two characters), while Persian inside code is still shaped.
  return monoFont({QStringLiteral("JetBrains Mono NL")}, pixelSize, weight);
}

} // namespace quorel
