#pragma once

// Draws one block of formatted runs: wrapped, in the block's direction, with taps on links,
// mentions and hashtags, hidden spoilers, and an optional line limit with an ellipsis.
//
//   RunText {
//       source: blocks; block: index          // a FormattedTextModel and a row of it
//       width: parent.width
//       color: Theme.tokens.text; linkColor: Theme.tokens.peerBubbleLink; fontSize: 15
//   }
//
// Run text is laid out as plain text with character formats; nothing is read as markup. A tap
// on a hidden spoiler reveals it; a tap on a link, mention or hashtag goes to the window's
// TextActions (a mention goes to mentionTapped instead when customMention is set). Tappable
// runs show the pointing hand; elsewhere the cursor and presses are left to what lies below.
//
// Inside a SelectionArea, below an item with `SelectionArea.key`, the text takes part in the
// area's selection as block `selectionBlock` of that row: it draws its selected part on the
// area's colour and hands the area its text (see selection_area.h).
//
// A text taller than a few screens is drawn in bands, only those near the window's visible
// part: one picture of a whole long text would take as much memory as its pixels.

#include "text/qml/formatted_text_model.h"
#include "text/text_run.h"
#include "text/text_selection.h"
#include "ui/qml/painted_bands.h"

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QTextDocument>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class SelectionArea;

class RunText : public QQuickPaintedItem
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(quorel::FormattedTextModel* source READ source WRITE setSource NOTIFY styleChanged)
  Q_PROPERTY(int block READ block WRITE setBlock NOTIFY styleChanged)
  Q_PROPERTY(QColor color MEMBER color_ WRITE setColor NOTIFY styleChanged)
  Q_PROPERTY(QColor linkColor MEMBER linkColor_ WRITE setLinkColor NOTIFY styleChanged)
  Q_PROPERTY(QColor codeTextColor MEMBER codeText_ WRITE setCodeTextColor NOTIFY styleChanged)
  Q_PROPERTY(QColor codeBackgroundColor MEMBER codeBackground_ WRITE setCodeBackgroundColor NOTIFY
                 styleChanged)
  /// The danger ink: the letters of mentions of the reader (Tokens.mentionInk in messages).
  Q_PROPERTY(QColor dangerColor MEMBER danger_ WRITE setDangerColor NOTIFY styleChanged)
  /// The chip behind those mentions, drawn at 35 % (Tokens.mentionChip).
  Q_PROPERTY(QColor mentionHighlightColor MEMBER mentionHighlight_ WRITE setMentionHighlightColor
                 NOTIFY styleChanged)
  /// The text style's size; fonts are drawn at the kit's text-style scale.
  Q_PROPERTY(qreal fontSize MEMBER fontSize_ WRITE setFontSize NOTIFY styleChanged)
  Q_PROPERTY(qreal lineHeight MEMBER lineHeight_ WRITE setLineHeight NOTIFY styleChanged)
  /// The widest the text will be given, or 0 when unknown. The text is measured by a layout at
  /// that width (one that breaks lines there is that wide), which stays the one drawn at any
  /// width from its widest line up to it; other widths wait for the window's next polish.
  Q_PROPERTY(qreal widthLimit MEMBER widthLimit_ WRITE setWidthLimit NOTIFY styleChanged)
  /// 0: every line; otherwise at most that many, the last cut with an ellipsis.
  Q_PROPERTY(
      int maximumLineCount MEMBER maximumLineCount_ WRITE setMaximumLineCount NOTIFY styleChanged)
  Q_PROPERTY(bool rightToLeft MEMBER rightToLeft_ WRITE setRightToLeft NOTIFY styleChanged)
  /// Mentions emit mentionTapped instead of opening the name.
  Q_PROPERTY(bool customMention MEMBER customMention_ NOTIFY styleChanged)
  /// The block this text is within its row of a SelectionArea; -1: `block`.
  Q_PROPERTY(int selectionBlock READ selectionBlock WRITE setSelectionBlock NOTIFY styleChanged)
  Q_PROPERTY(bool truncated READ truncated NOTIFY laidOut)
  Q_PROPERTY(int lineCount READ lineCount NOTIFY laidOut)

public:
  explicit RunText(QQuickItem* parent = nullptr);
  ~RunText() override;

  FormattedTextModel* source() const { return source_; }
  void setSource(FormattedTextModel* source);
  int block() const { return block_; }
  void setBlock(int block);
  void setColor(const QColor& c);
  void setLinkColor(const QColor& c);
  void setCodeTextColor(const QColor& c);
  void setCodeBackgroundColor(const QColor& c);
  void setDangerColor(const QColor& c);
  void setMentionHighlightColor(const QColor& c);
  void setFontSize(qreal size);
  void setLineHeight(qreal height);
  void setWidthLimit(qreal limit);
  void setMaximumLineCount(int count);
  void setRightToLeft(bool rtl);
  int selectionBlock() const { return selectionBlock_ >= 0 ? selectionBlock_ : block_; }
  void setSelectionBlock(int block);

  bool truncated() const { return truncated_; }
  int lineCount() const { return lineCount_; }

  /// The run under `point` (item coordinates), or -1.
  Q_INVOKABLE int runAt(const QPointF& point) const;
  /// The text as drawn (after a cut for the line limit, with its ellipsis).
  Q_INVOKABLE QString shownText() const;

  void paint(QPainter* painter) override;
  /// Draws again whatever shows the text (the item itself, or its bands).
  void repaint();
  /// Draws the region `area` (item coordinates) of the text at the painter's origin.
  void paintArea(QPainter* painter, const QRectF& area);
  /// The bands drawn now, top to bottom, in item coordinates (none while drawn whole).
  QList<QRectF> bands() const;

  // The selection's side (SelectionArea).
  /// Finds the area and the row this text belongs to again.
  void resolveSelection();
  /// The row key when the text takes part in a selection, else "".
  QString selectionKey() const;
  /// The offset in the drawn text nearest to `point` (item coordinates).
  int positionAt(const QPointF& point) const;
  /// The word at `point` as [from, to) offsets (from == to when there is none).
  std::pair<int, int> wordAt(const QPointF& point) const;
  /// The number of offsets of the drawn text.
  int textLength() const;
  /// The drawn text, with the spans of hidden spoilers.
  text::BlockText selectableText() const;

signals:
  void styleChanged();
  void laidOut();
  void mentionTapped(const QString& name);

protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
  void updatePolish() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void hoverMoveEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;

private:
  void restyle(bool changed);
  void rebuild();
  void relayout();
  void relayoutSoon();
  /// Whether the layout made so far is the one to draw at the item's width.
  bool keepsLayout() const;
  void activate(int run);
  bool tappable(int run) const;
  QFont fontFor(const text::RunStyle& style) const;
  QColor inkColor(text::Ink ink) const;
  const QTextDocument& shown() const { return elided_ ? *elided_ : document_; }
  void tellSelection();

  QPointer<FormattedTextModel> source_;
  QMetaObject::Connection contentConnection_;
  QMetaObject::Connection revealConnection_;
  int block_ = 0;
  /// The text waits for the window's next polish to be laid out (see relayoutSoon).
  bool layoutDue_ = false;
  QColor color_ = Qt::black;
  QColor linkColor_ = QColor(0xFF156FF5);
  QColor codeText_ = QColor(0xFF1C222C);
  QColor codeBackground_ = QColor(0xFFEDF1F5);
  QColor danger_ = QColor(0xFFD70924);
  QColor mentionHighlight_ = QColor(0xFFFCEAB0);
  qreal fontSize_ = 15;
  qreal lineHeight_ = 1.55;
  qreal widthLimit_ = 0;
  int maximumLineCount_ = 0;
  bool rightToLeft_ = false;
  bool customMention_ = false;

  text::TextRuns runs_;
  QTextDocument document_;                ///< every line
  std::unique_ptr<QTextDocument> elided_; ///< the line-limited copy, when cut
  bool truncated_ = false;
  int lineCount_ = 0;
  int pressedRun_ = -1;

  /// A text taller than a few screens is drawn in bands.
  PaintedBands bands_{this, [this](QPainter* p, const QRectF& area) { paintArea(p, area); }};

  int selectionBlock_ = -1;
  QPointer<SelectionArea> selectionArea_;
  QString selectionKey_;
  QList<QMetaObject::Connection> selectionConnections_;
};

} // namespace quorel
