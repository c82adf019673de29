/*
 * Shortens a bio to the longest start that still fits with the "more" word after it. bioShortForm
 * searches over lengths and asks its callback whether each start fits; BioLayout can answer by
 * laying the text out and counting lines. The binary search relies on a shorter start fitting
 * whenever a longer one does.
 */
#include "features/explore/bio_shortener.h"

#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel::profile {

namespace {

constexpr qsizetype bioShortLimit = 120;

QString withoutTrailingSpace(const QString& text)
{
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).isSpace())
    --end;
  return text.left(end);
}

} // namespace

std::optional<QString> bioShortForm(const QString& text,
                                    const std::function<bool(const QString&, bool)>& fits)
{
  const qsizetype n = text.size();
  qsizetype c = n;
  // c becomes the position of the second line break, or stays at the text's end: for "a\nb\nc" it
  // is 3, which leaves "a\nb".
  for (qsizetype i = 0, breaks = 0; i < n; ++i)
    if (text.at(i) == u'\n' && ++breaks == 2) {
      c = i;
      break;
    }
  if (c == n && n <= bioShortLimit && fits(text, false))
    return std::nullopt;
  qsizetype lo = 0;
  qsizetype hi = std::min(c, bioShortLimit);
  while (lo < hi) {
    // Rounding up keeps mid above lo. With lo 4 and hi 5, rounding down would give 4 again and the
    // loop would not end.
    const qsizetype mid = (lo + hi + 1) / 2;
    if (fits(withoutTrailingSpace(text.left(mid)), true))
      lo = mid;
    else
      hi = mid - 1;
  }
  QString candidate = text.left(lo);
  if (lo < c && !text.at(lo).isSpace()) {
    qsizetype space = -1;
    for (qsizetype i = candidate.size() - 1; i >= 0; --i)
      if (candidate.at(i).isSpace()) {
        space = i;
        break;
      }
    // A cut inside a word moves back to the last space only if little is lost: with 100
    // characters, a space at 70 is taken, one at 50 is not and the word stays split.
    if (space >= 0 && double(space) > 0.6 * double(lo))
      candidate = candidate.left(space);
  }
  return withoutTrailingSpace(candidate);
}

BioLayout::BioLayout(QFont font, QFont linkFont, double width, Qt::LayoutDirection direction,
                     QString moreWord)
    : font_(std::move(font))
    , linkFont_(std::move(linkFont))
    , width_(width)
    , direction_(direction)
    , more_(std::move(moreWord))
{}

bool BioLayout::fits(const QString& text, bool withMore) const
{
  ++layouts_;
  // A line break of the bio is a paragraph break of the text shown.
  QString shown = text;
  shown.replace(u'\n', QChar::LineSeparator);
  const qsizetype plain = shown.size();
  if (withMore)
    shown += u"\u2026 "_s + more_;
  QTextLayout layout(shown, font_);
  QTextOption option;
  option.setTextDirection(direction_);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  if (withMore) {
    QTextLayout::FormatRange link;
    // The link font starts after the ellipsis and the space, two characters past the bio's own
    // text, so the width is measured with each part in its own font.
    link.start = int(plain + 2);
    link.length = int(more_.size());
    link.format.setFont(linkFont_);
    layout.setFormats({link});
  }
  layout.beginLayout();
  int lines = 0;
  while (lines <= 2) {
    QTextLine line = layout.createLine();
    if (!line.isValid())
      break;
    line.setLineWidth(width_);
    ++lines;
  }
  layout.endLayout();
  return lines <= 2;
}

} // namespace quorel::profile
