#include "kit/qml/widgets_object.h"

#include "kit/qml/own_file_dialogs.h"
#include "kit/widget_rules.h"
#include "l10n/format.h"
#include "ui/qml/text_style.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

namespace quorel {

QString WidgetsObject::badgeText(qint64 count, bool fa) const
{
  return quorel::badgeText(count, fa);
}

QString WidgetsObject::codeText(const QString& input, int length) const
{
  return codeFieldText(input, length);
}

QString WidgetsObject::handleText(const QVariant& handle) const
{
  if (handle.isNull() || !handle.isValid())
    return {};
  return handleLineText(handle.toString());
}

void WidgetsObject::listFoldersFirst(QQuickItem* item) const
{
  quorel::listFoldersFirst(item);
}

QString WidgetsObject::groupThousands(const QString& text) const
{
  return quorel::groupThousands(text);
}

int WidgetsObject::iconCodePoint(const QString& icon, const QString& variant)
{
  if (icon.isEmpty())
    return 0;
  QFont font(iconFamily(variant));
  font.setPixelSize(24);
  auto& map = codePoints_[variant];
  if (map.isEmpty()) {
    // The font draws a name through its ligatures; its glyphs also sit at private-use code
    // points, which is how the icon is known by number.
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
      return 0;
    QString all;
    for (char32_t c = 0xE000; c <= 0xF8FF; ++c)
      all += QChar(c);
    const QList<quint32> glyphs = raw.glyphIndexesForString(all);
    for (qsizetype i = 0; i < glyphs.size(); ++i)
      if (glyphs[i] != 0 && !map.contains(glyphs[i]))
        map.insert(glyphs[i], char32_t(0xE000 + i));
  }
  QTextLayout layout(icon, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.size() != 1 || runs.first().glyphIndexes().size() != 1)
    return 0;
  return int(map.value(runs.first().glyphIndexes().first(), 0));
}

QColor WidgetsObject::tileColor(const QString& icon, const QString& variant)
{
  char32_t code = char32_t(iconCodePoint(icon, variant));
  if (code == 0) {
    // Without the icon font the colour still depends on the icon alone.
    for (QChar c : icon)
      code += c.unicode();
  }
  return iconTileColor(code);
}

QColor WidgetsObject::tileTop(const QColor& color) const
{
  return iconTileTop(color);
}

} // namespace quorel
