#include "text/text_limit.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>

namespace quorel::text {

qsizetype codePoints(QStringView text)
{
  qsizetype count = 0;
  for (qsizetype i = 0; i < text.size(); ++i, ++count)
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
      ++i;
  return count;
}

QString fitToLimit(const QString& text, qsizetype limit, int* cursor)
{
  // No more UTF-16 units than the limit: no more code points either.
  if (text.size() <= limit)
    return text;
  const qsizetype excess = codePoints(text) - limit;
  if (excess <= 0)
    return text;
  QList<qsizetype> bounds; // the clusters' edges, 0 and the end included
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary())
    bounds.append(at);
  if (bounds.last() != text.size())
    bounds.append(text.size());

  // Whole clusters just before `end` until the excess is gone; none when too few stand there.
  const auto cutBefore = [&](qsizetype end) -> std::optional<qsizetype> {
    qsizetype removed = 0;
    for (auto it = std::lower_bound(bounds.begin(), bounds.end(), end); it != bounds.begin();) {
      const qsizetype after = *it;
      --it;
      removed += codePoints(QStringView(text).sliced(*it, after - *it));
      if (removed >= excess)
        return *it;
    }
    return std::nullopt;
  };
  qsizetype end = text.size();
  std::optional<qsizetype> start;
  if (cursor && *cursor >= 0 && *cursor < text.size()) {
    // A cursor inside a cluster counts as after it.
    end = *std::lower_bound(bounds.begin(), bounds.end(), qsizetype(*cursor));
    start = cutBefore(end);
  }
  if (!start) {
    end = text.size();
    start = cutBefore(end);
  }
  const QString kept = text.left(*start) + text.sliced(end);
  if (cursor)
    *cursor = int(end == text.size()
                      ? std::min<qsizetype>(*cursor < 0 ? kept.size() : *cursor, kept.size())
                      : *start);
  return kept;
}

} // namespace quorel::text
