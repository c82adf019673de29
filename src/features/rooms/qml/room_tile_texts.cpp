#include "features/rooms/qml/room_tile_texts.h"

#include "base/qml_scope.h"
#include "kit/widget_rules.h"
#include "ui/badges.h"
#include "ui/qml/colours.h"
#include "ui/qml/item_look.h"
#include "ui/qml/painted_straight.h"
#include "ui/qml/s_object.h"
#include "ui/qml/text_style.h"
#include "ui/qml/theme_object.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QQmlEngine>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

constexpr qreal kLine = 22;      // each line's height
constexpr qreal kLineGap = 4;    // between the name line and the preview line
constexpr qreal kEndGap = 8;     // between the name and the end side, the preview and its marks
constexpr qreal kEndSpacing = 4; // between the pin, the ticks and the time; the marks
constexpr qreal kBadgeGap = 3;   // before and between the marks after the name
constexpr qreal kIconGap = 4;    // after the lock or the type icon
constexpr qreal kDisc = 22;      // the mention mark and the badge's height
constexpr qreal kBadgePad = 12;  // around the badge's count, both sides together
constexpr qreal kPinTurn = 0.7;  // radians
const QColor kSecretGreen(0x2F, 0xB3, 0x50);
const QColor kLockGreen(0x34, 0xC7, 0x59);
const QString kEllipsis(QChar(0x2026));

/// A text shaped once: its size as Qt Quick's texts measure it, and its glyphs as placed in a
/// layout at the origin, starting at the left whatever the text's direction.
///
/// A text reads in the direction of its first strong letter unless it is given one: a line
/// that starts with an isolated name or an English word in a Persian row is given its own.
struct Shaped
{
  QSizeF size;
  QList<QGlyphRun> runs;
  QString text;
};

/// A text laid out on one line at the origin; its glyphs are taken only for the text kept.
class Laid
{
public:
  Laid(const QString& text, const QFont& font,
       Qt::LayoutDirection direction = Qt::LayoutDirectionAuto)
      : layout_(text, font)
  {
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(direction);
    layout_.setTextOption(option);
    layout_.beginLayout();
    line_ = layout_.createLine();
    if (line_.isValid())
      line_.setLineWidth(1e6);
    layout_.endLayout();
    size_ = line_.isValid() ? QSizeF(std::ceil(line_.naturalTextWidth()), std::ceil(line_.height()))
                            : QSizeF(0, std::ceil(QFontMetricsF(font).height()));
  }
  qreal width() const { return size_.width(); }
  /// The width the line's glyphs take, not rounded up.
  qreal naturalWidth() const { return line_.isValid() ? line_.naturalTextWidth() : 0; }
  Shaped shaped() const
  {
    Shaped s;
    s.text = layout_.text();
    s.size = size_;
    if (line_.isValid())
      s.runs = layout_.glyphRuns();
    return s;
  }
  /// The text cut after its last whole character that leaves `width` room for `ellipsis`,
  /// from the glyphs shaped already, the ellipsis after them; none when the cut cannot be taken
  /// that way: a text that reads right to left in part (its order on the line is not its order
  /// in the string, and its letters join) or whose glyphs do not run left to right.
  ///
  /// The last kept character and the ellipsis are shaped on their own: in the whole text that
  /// character's advance is kerned to the one cut off after it ("T" before "o"), and the cut
  /// text kerns it to the ellipsis instead.
  std::optional<Shaped> cutFromStart(qreal width, const Shaped& ellipsis) const
  {
    const QString& text = layout_.text();
    if (!line_.isValid() || text.isEmpty() || !leftToRightOnly(text))
      return std::nullopt;
    if (line_.cursorToX(0) != 0 || line_.cursorToX(int(text.size())) != line_.naturalTextWidth())
      return std::nullopt;
    const qreal room = width - ellipsis.size.width();
    int at = room > 0 ? line_.xToCursor(room, QTextLine::CursorBetweenCharacters) : 0;
    if (at >= text.size())
      return std::nullopt;
    for (; at > 0; at = layout_.previousCursorPosition(at)) {
      const int last = layout_.previousCursorPosition(at);
      const qreal lastAt = line_.cursorToX(last);
      const Laid end(text.mid(last, at - last) + ellipsis.text, layout_.font());
      if (std::ceil(lastAt + end.naturalWidth()) > width)
        continue;
      Shaped s;
      s.text = text.left(at) + ellipsis.text;
      s.size = QSizeF(std::ceil(lastAt + end.naturalWidth()), size_.height());
      s.runs = last > 0 ? layout_.glyphRuns(0, last) : QList<QGlyphRun>();
      for (QGlyphRun run : end.shaped().runs) {
        QList<QPointF> places = run.positions();
        for (QPointF& place : places)
          place.rx() += lastAt;
        run.setPositions(places);
        s.runs.append(run);
      }
      return s;
    }
    return std::nullopt;
  }

private:
  /// No character of `text` reads right to left, nor asks for that order.
  static bool leftToRightOnly(const QString& text)
  {
    for (const QChar c : text) {
      if (c.isSurrogate())
        return false;
      switch (c.direction()) {
      case QChar::DirR:
      case QChar::DirAL:
      case QChar::DirRLE:
      case QChar::DirRLO:
      case QChar::DirRLI:
        return false;
      default:
        break;
      }
    }
    return true;
  }

  QTextLayout layout_;
  QTextLine line_;
  QSizeF size_;
};

Shaped shapeNow(const QString& text, const QFont& font,
                Qt::LayoutDirection direction = Qt::LayoutDirectionAuto)
{
  return Laid(text, font, direction).shaped();
}

/// Short texts that come back in every row (icons, times, counts) are shaped once.
Shaped shapeKnown(const QString& text, const QFont& font)
{
  static QHash<QString, Shaped> known;
  const QString key = font.key() + QChar(0x1f) + text;
  if (const auto it = known.constFind(key); it != known.cend())
    return *it;
  Shaped shaped = shapeNow(text, font);
  if (known.size() >= 2048)
    known.clear();
  known.insert(key, shaped);
  return shaped;
}

/// `text` on one line no wider than `width`, cut at its end with an ellipsis when it is wider.
Shaped shapeElided(const QString& text, const QFont& font, qreal width,
                   Qt::LayoutDirection direction = Qt::LayoutDirectionAuto)
{
  {
    const Laid whole(text, font, direction);
    if (whole.width() <= width || text.isEmpty())
      return whole.shaped();
    // Most cuts come from the glyphs shaped already: the text is not shaped again.
    if (std::optional<Shaped> cut = whole.cutFromStart(width, shapeKnown(kEllipsis, font)))
      return *cut;
  }
  const QFontMetricsF metrics(font);
  // The metrics measure without design metrics: narrow the width until the shaped text fits.
  for (qreal room = width; room > 0; room -= 1) {
    const QString cut = metrics.elidedText(text, Qt::ElideRight, room);
    const Laid laid(cut, font, direction);
    if (laid.width() <= width || cut.isEmpty())
      return laid.shaped();
  }
  return shapeNow(QString(), font);
}

QFont iconFont(const QString& variant, qreal size)
{
  QFont font(iconFamily(variant.isEmpty() ? u"filled"_s : variant));
  font.setPixelSize(std::max(1, int(std::lround(size))));
  return font;
}

} // namespace

RoomTileTexts::RoomTileTexts(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setAntialiasing(true);
}

void RoomTileTexts::componentComplete()
{
  QQuickPaintedItem::componentComplete();
  attach();
  polish();
}

void RoomTileTexts::itemChange(ItemChange change, const ItemChangeData& value)
{
  QQuickPaintedItem::itemChange(change, value);
  if (change == ItemSceneChange && value.window && !theme_) {
    attach();
    dirty_ = true;
    polish();
  }
}

void RoomTileTexts::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) {
    dirty_ = true;
    polish();
  }
}

void RoomTileTexts::attach()
{
  followLook(this, theme_, language_, [this] {
    dirty_ = true;
    polish();
  });
}

void RoomTileTexts::updatePolish()
{
  if (dirty_)
    layOut();
}

void RoomTileTexts::layOut()
{
  dirty_ = false;
  const auto font = [this](qreal size, int weight) { return lookFont(theme_, size, weight); };
  const Tokens tokens = theme_ ? theme_->tokens() : Tokens();
  const QColor white(Qt::white);
  const QColor textColor = accentFill_ ? white : tokens.text();
  const QColor secondary = accentFill_ ? withAlpha(white, 0.8) : tokens.textSecondary();
  const QColor tertiary = accentFill_ ? withAlpha(white, 0.7) : tokens.textTertiary();
  // Dark themes draw accent-coloured text in their link shade: the accent is too dark to read.
  const QColor accent = accentFill_ ? white : tokens.isDark() ? tokens.link() : tokens.accent();
  const bool rtl = language_ && language_->rtl();
  const qreal w = width();

  QList<Piece> pieces;
  const auto icon = [&](const QString& id, const QString& glyph, const QString& variant, qreal size,
                        qreal x, qreal lineTop, const QColor& color) {
    const Shaped shaped = shapeKnown(glyph, iconFont(variant, size));
    Piece p;
    p.kind = Piece::Kind::icon;
    p.id = id;
    p.rect = QRectF(x, lineTop + std::round((kLine - size) / 2), size, size);
    p.origin = QPointF((size - shaped.size.width()) / 2, (size - shaped.size.height()) / 2);
    p.glyphs = shaped.runs;
    p.text = glyph;
    p.color = color;
    pieces.append(p);
    return &pieces.last();
  };
  const auto text = [&](const QString& id, const Shaped& shaped, qreal x, qreal lineTop,
                        const QColor& color) {
    Piece p;
    p.id = id;
    p.rect = QRectF(x, lineTop + std::round((kLine - shaped.size.height()) / 2),
                    shaped.size.width(), shaped.size.height());
    p.glyphs = shaped.runs;
    p.text = shaped.text;
    p.color = color;
    pieces.append(p);
  };
  const auto disc = [&](const QString& id, qreal x, qreal lineTop, qreal discWidth,
                        const QColor& color, const QString& inner, const Shaped& shaped,
                        const QColor& innerColor) {
    Piece d;
    d.kind = Piece::Kind::disc;
    d.id = id;
    d.rect = QRectF(x, lineTop, discWidth, kDisc);
    d.color = color;
    pieces.append(d);
    Piece t;
    t.id = inner;
    t.rect = QRectF(x + std::round((discWidth - shaped.size.width()) / 2),
                    lineTop + std::round((kDisc - shaped.size.height()) / 2), shaped.size.width(),
                    shaped.size.height());
    t.glyphs = shaped.runs;
    t.text = shaped.text;
    t.color = innerColor;
    pieces.append(t);
  };

  // The name line's end side: the pin, the ticks and the time, 4 apart, ending at the edge.
  const bool strongStamp = unread_ && !muted_;
  const Shaped stamp =
      stamp_.isEmpty() ? Shaped{} : shapeKnown(stamp_, font(12.5, strongStamp ? 600 : 400));
  qreal endWidth = 0;
  int endCount = 0;
  const auto addEnd = [&](bool shown, qreal size) {
    if (!shown)
      return;
    endWidth += size + (endCount++ > 0 ? kEndSpacing : 0);
  };
  addEnd(pinned_, 15);
  addEnd(ticks_ > 0, 16);
  addEnd(!stamp_.isEmpty(), stamp.size.width());
  qreal x = w - endWidth;
  const qreal startRight = x - kEndGap;
  if (pinned_) {
    icon(u"pin"_s, u"push_pin"_s, {}, 15, x, 0, accent)->rotation = kPinTurn * 180 / M_PI;
    x += 15 + kEndSpacing;
  }
  if (ticks_ > 0) {
    icon(u"ticks"_s, ticks_ == 2 ? u"done_all"_s : u"done"_s, {}, 16, x, 0,
         accentFill_   ? white
         : ticks_ == 2 ? tokens.ticks()
                       : tokens.textSecondary());
    x += 16 + kEndSpacing;
  }
  if (!stamp_.isEmpty())
    text(u"stamp"_s, stamp, x, 0, strongStamp ? accent : secondary);

  // The start side: the lock or the type icon, the name, then its marks.
  x = 0;
  const bool secret = kind_ == u"secret";
  const std::optional<IconRef> typeIcon =
      secret || iconKind_.isEmpty()
          ? std::nullopt
          : roomTypeIcon(iconKind_ == u"bot" ? QString() : iconKind_, iconKind_ == u"bot");
  if (secret) {
    icon(u"secretLock"_s, u"lock"_s, {}, 15, x, 0, kLockGreen);
    x += 15 + kIconGap;
  } else if (typeIcon) {
    icon(u"typeIcon"_s, typeIcon->name, typeIcon->variant, 16, x, 0, textColor);
    x += 16 + kIconGap;
  }
  const std::optional<QColor> verifiedTone = verifiedColor(verified_);
  qreal marksWidth = kBadgeGap;
  int marks = 0;
  const auto addMark = [&](bool shown, qreal size) {
    if (!shown)
      return;
    marksWidth += size + (marks++ > 0 ? kBadgeGap : 0);
  };
  addMark(verifiedTone.has_value(), 16 + 4);
  addMark(!business_.isEmpty(), 16 + 4);
  addMark(locked_, 14);
  addMark(muted_, 15);
  const Shaped name =
      shapeElided(name_, font(16, 700), std::max<qreal>(0, startRight - x - marksWidth));
  if (!name.text.isEmpty()) {
    text(u"name"_s, name, x, 0, secret && !accentFill_ ? kSecretGreen : textColor);
    x += name.size.width();
  }
  x += kBadgeGap;
  businessSlot_ = QRectF();
  const auto nextMark = [&](qreal size) { x += size + kBadgeGap; };
  if (verifiedTone) {
    // The mark stands 4 after what precedes it.
    icon(u"verified"_s, u"verified"_s, {}, 16, x + 4, 0, *verifiedTone);
    nextMark(20);
  }
  if (!business_.isEmpty()) {
    businessSlot_ = QRectF(x, std::round((kLine - 16) / 2), 20, 16);
    nextMark(20);
  }
  if (locked_) {
    icon(u"lock"_s, u"lock"_s, {}, 14, x, 0, tertiary);
    nextMark(14);
  }
  if (muted_)
    icon(u"muted"_s, u"volume_off"_s, {}, 15, x, 0, tertiary);

  if (!condensed_) {
    // The preview line: the draft's label and the preview from the start side; the mention
    // mark and the unread badge at the end, 4 apart.
    const qreal top = kLine + kLineGap;
    const QString count = badgeText(badge_, language_ && language_->isFa());
    const Shaped counted = count.isEmpty() ? Shaped{} : shapeKnown(count, font(12.5, 700));
    const qreal badgeWidth = std::max(kDisc, counted.size.width() + kBadgePad);
    qreal endMarks = 0;
    if (mentions_)
      endMarks += kDisc;
    if (!count.isEmpty())
      endMarks += (mentions_ ? kEndSpacing : 0) + badgeWidth;
    x = w - endMarks;
    if (mentions_) {
      disc(u"mention"_s, x, top, kDisc, accentFill_ ? white : tokens.accent(), u"mentionText"_s,
           shapeKnown(u"@"_s, font(13, 700)), accentFill_ ? tokens.accent() : white);
      x += kDisc + kEndSpacing;
    }
    if (!count.isEmpty()) {
      const QColor hint = tokens.textHint();
      disc(u"badge"_s, x, top, badgeWidth, muted_ ? withAlpha(hint, 0.55) : tokens.accent(),
           u"badgeText"_s, counted, white);
    }
    const qreal rowRight = w - endMarks - (endMarks > 0 ? kEndGap : 0);
    const QFont previewFont = font(14, 400);
    const Qt::LayoutDirection previewDirection = previewRtl_ ? Qt::RightToLeft : Qt::LeftToRight;
    x = 0;
    if (previewKind_ == u"draft" && !previewLabel_.isEmpty()) {
      const Shaped label = shapeNow(previewLabel_, previewFont, previewDirection);
      text(u"draftLabel"_s, label, x, top, accentFill_ ? white : tokens.danger());
      x += label.size.width();
    }
    if (rowRight - x > 0 && !previewText_.isEmpty()) {
      const Shaped preview = shapeElided(previewText_, previewFont, rowRight - x, previewDirection);
      if (!preview.text.isEmpty())
        text(u"preview"_s, preview, x, top, secondary);
    }
  }

  // Right to left, every piece stands mirrored; the glyphs keep their own order.
  if (rtl) {
    for (Piece& p : pieces)
      p.rect.moveLeft(w - p.rect.right());
    if (!businessSlot_.isEmpty())
      businessSlot_.moveLeft(w - businessSlot_.right());
  }
  pieces_ = std::move(pieces);
  update();
  emit laidOut();
}

QSGNode* RoomTileTexts::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data)
{
  // Under the software renderer the texts are drawn straight into the window, not into a
  // picture of their own first.
  if (paintedStraight(this, old))
    return old;
  return QQuickPaintedItem::updatePaintNode(old, data);
}

void RoomTileTexts::paint(QPainter* painter)
{
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  for (const Piece& p : std::as_const(pieces_)) {
    if (p.kind == Piece::Kind::disc) {
      const qreal radius = p.rect.height() / 2;
      painter->setPen(Qt::NoPen);
      painter->setBrush(p.color);
      painter->drawRoundedRect(p.rect, radius, radius);
      continue;
    }
    painter->setPen(p.color);
    if (p.rotation != 0) {
      painter->save();
      painter->translate(p.rect.center());
      painter->rotate(p.rotation);
      painter->translate(-p.rect.center());
    }
    for (const QGlyphRun& run : p.glyphs)
      painter->drawGlyphRun(p.rect.topLeft() + p.origin, run);
    if (p.rotation != 0)
      painter->restore();
  }
  painter->restore();
}

const RoomTileTexts::Piece* RoomTileTexts::piece(const QString& id) const
{
  for (const Piece& p : pieces_)
    if (p.id == id)
      return &p;
  return nullptr;
}

QRectF RoomTileTexts::pieceRect(const QString& id) const
{
  const Piece* p = piece(id);
  return p ? p->rect : QRectF();
}

QString RoomTileTexts::pieceText(const QString& id) const
{
  const Piece* p = piece(id);
  return p ? p->text : QString();
}

QColor RoomTileTexts::pieceColor(const QString& id) const
{
  const Piece* p = piece(id);
  return p ? p->color : QColor();
}

QStringList RoomTileTexts::pieceIds() const
{
  QStringList ids;
  for (const Piece& p : pieces_)
    ids << p.id;
  return ids;
}

} // namespace quorel
