#include "ui/bundled_fonts.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

#include <algorithm>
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

bool loadBundledFonts()
{
  // Fonts are registered with the application's font database, which needs the application.
  if (!qGuiApp)
    return false;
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
      else if (name.startsWith(u"JetBrainsMono-") &&
               (fonts().mono.isEmpty() || name == u"JetBrainsMono-Regular.ttf"))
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

QFont vazirmatnFont(int axis)
{
  QFont font(vazirmatnFamily(axis));
  const bool instance = qGuiApp && fonts().vazirmatn.contains(axis);
  font.setWeight(instance ? QFont::Normal : QFont::Weight(std::clamp(axis, 100, 900)));
  return font;
}

QString monoFamily()
{
  loadBundledFonts();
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

} // namespace quorel
