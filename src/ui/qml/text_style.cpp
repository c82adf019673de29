#include "ui/qml/text_style.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace quorel {

namespace {

struct Fonts
{
  QHash<int, QString> vazirmatn; // axis -> family
  QString mono;
  QHash<QString, QString> icons; // variant -> family
};

Fonts& fonts()
{
  static Fonts loaded;
  return loaded;
}

std::once_flag loadOnce;

QString familyOf(int id)
{
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  return families.isEmpty() ? QString() : families.constFirst();
}

} // namespace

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

bool loadBundledFonts()
{
  std::call_once(loadOnce, [] {
    QDirIterator it(QStringLiteral(":/quorel/fonts"), {QStringLiteral("*.ttf")});
    while (it.hasNext()) {
      const QString path = it.next();
      const QString name = it.fileName();
      const int id = QFontDatabase::addApplicationFont(path);
      if (id < 0)
        continue;
      if (name.startsWith(u"Vazirmatn-"))
        fonts().vazirmatn.insert(name.mid(10, 3).toInt(), familyOf(id));
      else if (name.startsWith(u"JetBrainsMono-"))
        fonts().mono = familyOf(id);
      else if (name.startsWith(u"MaterialIcons-"))
        fonts().icons.insert(name.mid(14).chopped(4).toLower(), familyOf(id));
    }
    // Emoji: Vazirmatn has none; they come from Noto Color Emoji (Emoji 15.0, as the picker's
    // table). Only for a family that exists: a missing one would be drawn in its substitute,
    // every digit and blank included.
    const QStringList emoji{QStringLiteral("Noto Color Emoji")};
    for (const QString& family : std::as_const(fonts().vazirmatn))
      QFont::insertSubstitutions(family, emoji);
    if (QFontDatabase::hasFamily(QStringLiteral("Vazirmatn")))
      QFont::insertSubstitutions(QStringLiteral("Vazirmatn"), emoji);
  });
  return !fonts().vazirmatn.isEmpty();
}

QString vazirmatnFamily(int axis)
{
  if (!qGuiApp)
    return QStringLiteral("Vazirmatn");
  loadBundledFonts();
  const QString family = fonts().vazirmatn.value(axis);
  if (!family.isEmpty())
    return family;
  // Without the bundled instances: an installed Vazirmatn, else the system's font.
  static const QString fallback =
      QFontDatabase::hasFamily(QStringLiteral("Vazirmatn"))
          ? QStringLiteral("Vazirmatn")
          : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  return fallback;
}

namespace {

/// The nominal weight of a text style's font: normal for a bundled instance (its axis value
/// is the weight), the requested weight for any other font.
QFont::Weight nominalWeight(int weight)
{
  return fonts().vazirmatn.isEmpty() ? QFont::Weight(std::clamp(weight, 100, 900)) : QFont::Normal;
}

} // namespace

QString monoFamily()
{
  if (!fonts().mono.isEmpty())
    return fonts().mono;
  return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

QString iconFamily(const QString& variant)
{
  loadBundledFonts();
  const QString family =
      fonts().icons.value(variant.isEmpty() ? QStringLiteral("filled") : variant);
  return family.isEmpty() ? fonts().icons.value(QStringLiteral("filled")) : family;
}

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
