/*
 * Turns two stored spots into a range per block and into text to copy. The ends keep the order in
 * which they were set; ordered() looks up their places anew on each call, so rows may move in
 * between. rangeIn() builds on it for one block, and text() asks rangeIn() about the blocks of
 * each row between the ends, then has BlockText::part() write the characters.
 */
#include "text/text_selection.h"

#include <algorithm>
#include <tuple>

namespace quorel::text {

namespace {

constexpr qsizetype kMaxHiddenMarks = 8;

bool isIsolate(QChar c)
{
  // LEFT-TO-RIGHT ISOLATE … POP DIRECTIONAL ISOLATE: put around Latin names in Persian text to
  // keep their marks in place; never part of what is copied.
  return c.unicode() >= 0x2066 && c.unicode() <= 0x2069;
}

} // namespace

QString BlockText::part(int from, int to) const
{
  from = std::clamp<int>(from, 0, text.size());
  // Raising `to` to at least `from` makes a reversed range give an empty string.
  to = std::clamp<int>(to, from, text.size());
  QString out;
  out.reserve(to - from);
  int at = from;
  while (at < to) {
    // A hidden range covering `at` gives its marks and is stepped over whole.
    const auto hiddenAt = std::find_if(hidden.begin(), hidden.end(), [at](const auto& r) {
      return r.first <= at && at < r.second;
    });
    if (hiddenAt != hidden.end()) {
      // In a text of 40 characters with [5, 25) hidden, part(10, 30) covers 15 hidden characters:
      // it writes 8 marks and goes on at 25.
      const int stop = std::min(to, hiddenAt->second);
      out += QString(std::min<qsizetype>(stop - at, kMaxHiddenMarks), QChar(0x2592));
      at = stop;
      continue;
    }
    const QChar c = text.at(at++);
    if (!isIsolate(c))
      out += c;
  }
  return out;
}

void RowSelection::start(const TextSpot& spot)
{
  anchor_ = spot;
  end_ = spot;
}

void RowSelection::extendTo(const TextSpot& spot)
{
  if (isStarted())
    end_ = spot;
}

void RowSelection::select(const TextSpot& from, const TextSpot& to)
{
  anchor_ = from;
  end_ = to;
}

void RowSelection::clear()
{
  anchor_ = {};
  end_ = {};
}

std::optional<std::pair<TextSpot, TextSpot>> RowSelection::ordered(const RowOrder& order) const
{
  if (!hasText())
    return std::nullopt;
  const int a = order(anchor_.row);
  const int e = order(end_.row);
  if (a < 0 || e < 0)
    return std::nullopt;
  // Place decides first, then block, then offset. A drag upwards from place 5 to place 3 therefore
  // comes back swapped, while the members stay as they were.
  if (std::tie(a, anchor_.block, anchor_.offset) <= std::tie(e, end_.block, end_.offset))
    return std::pair(anchor_, end_);
  return std::pair(end_, anchor_);
}

std::optional<std::pair<int, int>> RowSelection::rangeIn(const QString& row, int block, int length,
                                                         const RowOrder& order) const
{
  const auto ends = ordered(order);
  if (!ends)
    return std::nullopt;
  const auto& [first, last] = *ends;
  const int place = order(row);
  if (place < 0)
    return std::nullopt;
  const auto here = std::tie(place, block);
  const int firstPlace = order(first.row);
  const int lastPlace = order(last.row);
  if (here < std::tie(firstPlace, first.block) || std::tie(lastPlace, last.block) < here)
    return std::nullopt;
  // Just the blocks that hold an end are cut at its offset. From offset 4 in block 0 to offset 2
  // in block 1, a block 0 of 10 characters gives [4, 10) and block 1 gives [0, 2).
  int from = here == std::tie(firstPlace, first.block) ? first.offset : 0;
  int to = here == std::tie(lastPlace, last.block) ? last.offset : length;
  // A stored offset may lie past the end of a text that has since become shorter.
  from = std::clamp(from, 0, length);
  to = std::clamp(to, 0, length);
  if (from >= to)
    return std::nullopt;
  return std::pair(from, to);
}

QString RowSelection::text(const RowOrder& order, const RowAt& rowAt, const TextOf& textOf) const
{
  const auto ends = ordered(order);
  if (!ends)
    return {};
  QStringList pieces;
  const int firstPlace = order(ends->first.row);
  const int lastPlace = order(ends->second.row);
  for (int place = firstPlace; place <= lastPlace; ++place) {
    const QString row = rowAt(place);
    const RowText blocks = textOf(row);
    for (auto it = blocks.begin(); it != blocks.end(); ++it) {
      const auto range = rangeIn(row, it.key(), it->text.size(), order);
      if (!range)
        continue;
      const QString piece = it->part(range->first, range->second);
      // A range holding nothing but isolates gives an empty piece, which would add a blank line.
      if (!piece.isEmpty())
        pieces << piece;
    }
  }
  return pieces.join(u'\n');
}

} // namespace quorel::text
