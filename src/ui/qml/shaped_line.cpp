#include "ui/qml/shaped_line.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <QThread>

namespace quorel {

namespace {

struct LineKey
{
  QFont font;
  QString text;
  bool rightToLeft = false;
  bool trailingSpaces = false;
  bool operator==(const LineKey&) const = default;
};

size_t qHash(const LineKey& key, size_t seed = 0)
{
  return qHashMulti(seed, key.font, key.text, key.rightToLeft, key.trailingSpaces);
}

ShapedLine shape(const QString& text, const QFont& font, bool rightToLeft, bool trailingSpaces)
{
  QTextLayout layout(text, font);
  QTextOption option;
  option.setUseDesignMetrics(true);
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  if (trailingSpaces)
    option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  ShapedLine shaped;
  if (line.isValid()) {
    line.setLineWidth(1e6);
    layout.endLayout();
    shaped.valid = true;
    shaped.width = line.naturalTextWidth();
    shaped.height = line.height();
    shaped.runs = layout.glyphRuns();
  } else {
    layout.endLayout();
  }
  return shaped;
}

} // namespace

void ShapedLine::draw(QPainter* painter, const QPointF& at) const
{
  for (const QGlyphRun& run : runs)
    painter->drawGlyphRun(at, run);
}

ShapedLine shapedLine(const QString& text, const QFont& font, bool rightToLeft, bool trailingSpaces)
{
  // Glyphs belong to the fonts of the thread that shaped them, and a render thread's fonts end
  // with it: the lines kept are the items' thread's alone, and any other thread's are its own.
  const QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread())
    return shape(text, font, rightToLeft, trailingSpaces);
  static QHash<LineKey, ShapedLine> known;
  const LineKey key{font, text, rightToLeft, trailingSpaces};
  if (const auto it = known.constFind(key); it != known.cend())
    return *it;
  const ShapedLine shaped = shape(text, font, rightToLeft, trailingSpaces);
  // Thousands of distinct lines (a long chat's times) do not pile up.
  if (known.size() >= 4096)
    known.clear();
  known.insert(key, shaped);
  return shaped;
}

} // namespace quorel
