#pragma once

// Short lines drawn over and over (a bubble's sender name and initials, its via-bot and
// forwarded lines, the deleted line, big emoji, the footer's time and "edited"; the initials of
// the chats list's avatars), shaped once per application and drawn from their glyphs. Shaping is
// most of what such a line costs (a colour emoji's picture is read from its font at every shaping),
// and the same few come back in every bubble of a chat.
//
// Lines are shaped on the items' thread (a painted item shapes in its layout, never in paint(),
// which runs on the render thread): glyphs hold the fonts of the thread that shaped them, and a
// render thread's fonts end with it. Only the items' thread's lines are kept.
//
//   const ShapedLine line = shapedLine(name, font, rightToLeft);
//   line.width; line.height;            // as Qt Quick's texts measure them
//   line.draw(painter, QPointF(x, 0));  // the line's top left at the point

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>

class QPainter;

namespace quorel {

struct ShapedLine
{
  /// A line was made (none for a text that makes no line).
  bool valid = false;
  /// Its natural width and its line's height.
  qreal width = 0;
  qreal height = 0;
  /// Its glyphs, placed on the line from its left end.
  QList<QGlyphRun> runs;

  /// Draws it with the painter's pen, its top left at `at`.
  void draw(QPainter* painter, const QPointF& at) const;
};

/// `text` on one line in `font`, laid out as Qt Quick's texts are (design metrics) in the
/// direction `rightToLeft` says, trailing spaces counted when `trailingSpaces`.
ShapedLine shapedLine(const QString& text, const QFont& font, bool rightToLeft,
                      bool trailingSpaces = false);

} // namespace quorel
