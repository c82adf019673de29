#include "ui/qml/shaped_line.h"

#include <QHash>
#include <QPainter>
#include <QTextLayout>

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

} // namespace

void ShapedLine::draw(QPainter* painter, const QPointF& at) const
{
  for (const QGlyphRun& run : runs)
    painter->drawGlyphRun(at, run);
}

ShapedLine shapedLine(const QString& text, const QFont& font, bool rightToLeft, bool trailingSpaces)
{
  static QHash<LineKey, ShapedLine> known;
  const LineKey key{font, text, rightToLeft, trailingSpaces};
  if (const auto it = known.constFind(key); it != known.cend())
    return *it;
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
  // Thousands of distinct lines (a long chat's times) do not pile up.
  if (known.size() >= 4096)
    known.clear();
  known.insert(key, shaped);
  return shaped;
}

} // namespace quorel
