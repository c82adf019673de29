#pragma once

// A text selection over a list of rows, each row a few blocks of text, kept by the rows' keys
// rather than by the views that draw them: a row can scroll out of view, be rebuilt, and still
// be part of the selection with its text.
//
//   RowSelection sel;
//   sel.start({u"m7"_s, 0, 4});            // where the pointer went down
//   sel.extendTo({u"m9"_s, 1, 2});         // where it is now
//   sel.rangeIn(u"m8"_s, 0, 12, order);    // the part of block 0 of row m8 to draw selected
//   sel.text(order, rows, texts);          // the selection as plain text, rows in order
//
// `RowOrder` gives a row key's place in reading order (-1 when the row is gone). A place in a
// block is an offset into its text as laid out; `BlockText::part` turns a range of it into the
// text a person would copy.

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace quorel::text {

/// A place in the rows: a row's key, a block of that row, an offset in the block's text.
struct TextSpot
{
  QString row;
  int block = 0;
  int offset = 0;

  bool isNull() const { return row.isEmpty(); }
  friend bool operator==(const TextSpot&, const TextSpot&) = default;
};

/// The text of one block as laid out, one character per offset.
struct BlockText
{
  QString text;
  /// Ranges [from, to) that are drawn hidden (spoilers not yet shown).
  QList<std::pair<int, int>> hidden;

  /// The characters [from, to) as plain text: the invisible direction isolates left out, and
  /// each hidden range written as a short run of "▒" (one per character, at most 8) instead of
  /// the words it hides.
  QString part(int from, int to) const;
  friend bool operator==(const BlockText&, const BlockText&) = default;
};

/// The blocks of a row by block number.
using RowText = QMap<int, BlockText>;

class RowSelection
{
public:
  /// A row key's place in reading order, or -1 when the list no longer holds it.
  using RowOrder = std::function<int(const QString& row)>;
  /// The row key at a place in reading order.
  using RowAt = std::function<QString(int place)>;
  /// The known text of a row (empty when it was never laid out).
  using TextOf = std::function<RowText(const QString& row)>;

  /// Starts a selection at `spot` (nothing selected yet).
  void start(const TextSpot& spot);
  /// Moves the free end to `spot`; the anchor stays.
  void extendTo(const TextSpot& spot);
  /// Selects [from, to) of one block: a word picked by a double click.
  void select(const TextSpot& from, const TextSpot& to);
  void clear();

  TextSpot anchor() const { return anchor_; }
  TextSpot end() const { return end_; }
  /// Whether an anchor is set (a drag may still cover nothing).
  bool isStarted() const { return !anchor_.isNull(); }
  /// Whether anything is selected: both ends are set and differ.
  bool hasText() const { return isStarted() && !end_.isNull() && !(anchor_ == end_); }

  /// The two ends in reading order, or nullopt when nothing is selected or a row is gone.
  std::optional<std::pair<TextSpot, TextSpot>> ordered(const RowOrder& order) const;
  /// The selected part [from, to) of block `block` of `row`, whose text has `length`
  /// characters; nullopt when none of it is selected.
  std::optional<std::pair<int, int>> rangeIn(const QString& row, int block, int length,
                                             const RowOrder& order) const;
  /// The selection as plain text: rows in reading order, each row's blocks in order, every
  /// selected piece on a line of its own.
  QString text(const RowOrder& order, const RowAt& rowAt, const TextOf& textOf) const;

private:
  TextSpot anchor_;
  TextSpot end_;
};

} // namespace quorel::text
