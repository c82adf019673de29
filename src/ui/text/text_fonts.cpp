#include "ui/text/text_fonts.h"

#include <QFontDatabase>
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

QStringList monoFamilies()
{
  return {QStringLiteral("JetBrains Mono"),
          QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
          QStringLiteral("Vazirmatn")};
}

} // namespace

QFont textFont(qreal size, int weight)
{
  QFont font(QStringLiteral("Vazirmatn"));
  font.setWeight(QFont::Weight(weight));
  setPixelSize(font, size * 0.97);
  return font;
}

QFont inlineCodeFont(qreal size, int weight)
{
  QFont font;
  font.setFamilies(monoFamilies());
  font.setWeight(QFont::Weight(weight));
  setPixelSize(font, size * 0.97);
  return font;
}

QFont codeFont(qreal pixelSize, int weight)
{
  QFont font;
  font.setFamilies(monoFamilies());
  font.setWeight(QFont::Weight(weight));
  font.setStyleStrategy(QFont::PreferNoShaping);
  setPixelSize(font, pixelSize);
  return font;
}

} // namespace quorel
