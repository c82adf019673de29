#pragma once

// The reactions under a message as one drawn item: a chip per reaction (its emoji and how many
// chose it, in the own-reaction colour when the user is among them), in lines that wrap at
// wrapWidth, 4 pixels apart, from the reading side; within a chip the emoji leads on that side
// too. It is as wide as its widest line. A tap on a chip emits react() with its emoji; a press
// elsewhere is left to what lies below.
//
//   ReactionChips { reactions: bubble.reactions; wrapWidth: 400; rightToLeft: S.rtl
//                   onReact: emoji => chat.react(seq, emoji) }
//
// The chips look like ReactionChip's. The font, colours and digits are the window's (its
// theme and S). Rows of chips taller than a few screens are drawn in bands, only those near
// the window's visible part.

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QMetaObject>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "ui/qml/painted_bands.h"

namespace quorel {

class ThemeObject;
class SObject;

class ReactionChips : public QQuickPaintedItem
{
  Q_OBJECT
  QML_ELEMENT
  /// The chips: maps of {emoji, count, mine} (or {emoji, userIds}).
  Q_PROPERTY(QVariantList reactions READ reactions WRITE setReactions NOTIFY reactionsChanged)
  /// The widest a line of chips may be; 0 puts them all on one line.
  Q_PROPERTY(qreal wrapWidth READ wrapWidth WRITE setWrapWidth NOTIFY reactionsChanged)
  /// The lines start at the right.
  Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY reactionsChanged)
  Q_PROPERTY(int count READ count NOTIFY laidOut)

public:
  explicit ReactionChips(QQuickItem* parent = nullptr);

  QVariantList reactions() const { return reactions_; }
  void setReactions(const QVariantList& reactions);
  qreal wrapWidth() const { return wrapWidth_; }
  void setWrapWidth(qreal width);
  bool rightToLeft() const { return rightToLeft_; }
  void setRightToLeft(bool rtl);

  int count() const { return int(chips_.size()); }
  /// Where chip `index` is drawn (item coordinates); an empty rectangle for no such chip.
  Q_INVOKABLE QRectF chipRect(int index) const;
  /// Chip `index`'s count as shown ("" for no such chip).
  Q_INVOKABLE QString countText(int index) const;
  /// Chip `index`'s emoji ("" for no such chip).
  Q_INVOKABLE QString emoji(int index) const;
  /// The chip under `point` (item coordinates), or -1.
  Q_INVOKABLE int chipAt(const QPointF& point) const;

  void paint(QPainter* painter) override;
  /// Draws the region `area` (item coordinates) at the painter's origin.
  void paintArea(QPainter* painter, const QRectF& area);
  /// The bands drawn now, top to bottom, in item coordinates (none while drawn whole).
  Q_INVOKABLE QList<QRectF> bands() const;

signals:
  void reactionsChanged();
  void laidOut();
  void react(const QString& emoji);

protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void hoverMoveEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;

private:
  struct Chip
  {
    QString emoji;
    QString count;
    bool mine = false;
    QRectF rect;
    /// The emoji's and the count's boxes, relative to the chip.
    QRectF emojiRect;
    QRectF countRect;
    /// Their glyphs, placed as in a layout at the boxes' corners.
    QList<QGlyphRun> emojiGlyphs;
    QList<QGlyphRun> countGlyphs;
  };

  void attach();
  void relayout();
  void repaint();
  void setPressed(int index);

  QVariantList reactions_;
  qreal wrapWidth_ = 0;
  bool rightToLeft_ = false;

  ThemeObject* theme_ = nullptr;
  SObject* language_ = nullptr;
  QList<Chip> chips_;
  int pressed_ = -1;

  /// Rows of chips taller than a few screens are drawn in bands.
  PaintedBands bands_{this, [this](QPainter* p, const QRectF& area) { paintArea(p, area); }};
};

} // namespace quorel
