#include "text/qml/run_text.h"

#include "text/message_markup.h"
#include "text/qml/assign.h"
#include "text/qml/selection_area.h"
#include "text/qml/text_actions.h"
#include "text/qml/text_fonts.h"
#include "ui/qml/colours.h"
#include "ui/qml/painted_straight.h"
#include "ui/qml/text_style.h"

#include <QAbstractTextDocumentLayout>
#include <QCursor>
#include <QFontMetricsF>
#include <QPainter>
#include <QQuickWindow>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QtQml/qqml.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

constexpr double kMentionHighlightAlpha = 0.35;
constexpr double kSpoilerAlpha = 0.55;
/// From this many characters on, a text is laid out at most once per frame.
constexpr int kLayoutOncePerFrame = 8000;
// A text up to this long keeps its glyphs after being laid out, so that drawing it does not
// shape it again; a longer one would keep tens of bytes for each of its characters.
constexpr int kKeepGlyphsUpTo = 20000;

int countLines(QTextDocument& doc)
{
  doc.size(); // lays the whole document out
  int lines = 0;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    lines += b.layout() ? b.layout()->lineCount() : 0;
  return lines;
}

/// The document position just after line `n` (1-based), or -1 when it has fewer lines.
int endOfLine(QTextDocument& doc, int n)
{
  doc.size();
  int lines = 0;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QTextLayout* layout = b.layout();
    for (int i = 0; layout && i < layout->lineCount(); ++i) {
      if (++lines == n) {
        const QTextLine line = layout->lineAt(i);
        return b.position() + line.textStart() + line.textLength();
      }
    }
  }
  return -1;
}

} // namespace

RunText::RunText(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptHoverEvents(true);
  setAntialiasing(true);
  document_.setDocumentMargin(0);
  document_.setUndoRedoEnabled(false);
}

RunText::~RunText()
{
  if (selectionArea_)
    selectionArea_->leave(this);
}

void RunText::setSource(FormattedTextModel* source)
{
  if (source_ == source)
    return;
  disconnect(contentConnection_);
  disconnect(revealConnection_);
  source_ = source;
  if (source_) {
    contentConnection_ =
        connect(source_, &FormattedTextModel::contentChanged, this, &RunText::rebuild);
    revealConnection_ =
        connect(source_, &FormattedTextModel::revealedChanged, this, &RunText::rebuild);
  }
  emit styleChanged();
  rebuild();
}

void RunText::setBlock(int block)
{
  restyle(assignChanged(block_, block));
}

void RunText::setSelectionBlock(int block)
{
  if (!assignChanged(selectionBlock_, block))
    return;
  emit styleChanged();
  tellSelection();
  repaint();
}

void RunText::restyle(bool changed)
{
  if (!changed)
    return;
  emit styleChanged();
  rebuild();
}

void RunText::setColor(const QColor& value)
{
  restyle(assignChanged(color_, value));
}

void RunText::setLinkColor(const QColor& value)
{
  restyle(assignChanged(linkColor_, value));
}

void RunText::setCodeTextColor(const QColor& value)
{
  restyle(assignChanged(codeText_, value));
}

void RunText::setCodeBackgroundColor(const QColor& value)
{
  restyle(assignChanged(codeBackground_, value));
}

void RunText::setDangerColor(const QColor& value)
{
  restyle(assignChanged(danger_, value));
}

void RunText::setMentionHighlightColor(const QColor& value)
{
  restyle(assignChanged(mentionHighlight_, value));
}

void RunText::setFontSize(qreal value)
{
  restyle(assignChanged(fontSize_, value));
}

void RunText::setLineHeight(qreal value)
{
  restyle(assignChanged(lineHeight_, value));
}

void RunText::setWidthLimit(qreal value)
{
  restyle(assignChanged(widthLimit_, value));
}

void RunText::setMaximumLineCount(int value)
{
  restyle(assignChanged(maximumLineCount_, value));
}

void RunText::setRightToLeft(bool value)
{
  restyle(assignChanged(rightToLeft_, value));
}

void RunText::componentComplete()
{
  QQuickPaintedItem::componentComplete();
  resolveSelection();
  rebuild();
}

void RunText::itemChange(ItemChange change, const ItemChangeData& value)
{
  QQuickPaintedItem::itemChange(change, value);
  if (isComponentComplete() && (change == ItemSceneChange || change == ItemParentHasChanged))
    resolveSelection();
  if (change == ItemSceneChange) {
    // Bands follow what the new window shows.
    bands_.leaveWindow();
    if (isComponentComplete())
      bands_.follow();
  }
  // A layout left for a window that went away is made now.
  if (change == ItemSceneChange && layoutDue_) {
    if (window())
      polish();
    else
      relayout();
  }
}

void RunText::resolveSelection()
{
  // The nearest key above gives the row; an excluded item anywhere up to the area, or no area,
  // leaves the text out.
  SelectionArea* area = nullptr;
  QString key;
  bool excluded = false;
  for (QQuickItem* item = parentItem(); item && !area; item = item->parentItem()) {
    area = qobject_cast<SelectionArea*>(item);
    if (auto* attached = qobject_cast<SelectionAreaAttached*>(
            qmlAttachedPropertiesObject<SelectionArea>(item, false))) {
      excluded = excluded || attached->excluded();
      if (key.isEmpty())
        key = attached->key();
    }
  }
  if (!area || excluded || key.isEmpty()) {
    area = nullptr;
    key.clear();
  }
  if (area != selectionArea_) {
    if (selectionArea_)
      selectionArea_->leave(this);
    selectionArea_ = area;
    if (area)
      area->enlist(this);
  }
  for (const auto& c : std::as_const(selectionConnections_))
    disconnect(c);
  selectionConnections_.clear();
  if (area)
    selectionConnections_ << connect(area, &SelectionArea::colorChanged, this,
                                     [this] { repaint(); });
  selectionKey_ = key;
  tellSelection();
  repaint();
}

QString RunText::selectionKey() const
{
  return selectionArea_ ? selectionKey_ : QString();
}

void RunText::tellSelection()
{
  if (selectionArea_ && !selectionKey_.isEmpty() && isComponentComplete())
    selectionArea_->noteText(selectionKey_, selectionBlock(), selectableText());
}

int RunText::textLength() const
{
  return std::max(0, shown().characterCount() - 1);
}

int RunText::positionAt(const QPointF& point) const
{
  const int at = shown().documentLayout()->hitTest(point, Qt::FuzzyHit);
  return std::clamp(at, 0, textLength());
}

std::pair<int, int> RunText::wordAt(const QPointF& point) const
{
  const int at = shown().documentLayout()->hitTest(point, Qt::ExactHit);
  if (at < 0)
    return {0, 0};
  QTextCursor cursor(const_cast<QTextDocument*>(&shown()));
  cursor.setPosition(at);
  cursor.select(QTextCursor::WordUnderCursor);
  if (!cursor.hasSelection())
    return {0, 0};
  return {cursor.selectionStart(), cursor.selectionEnd()};
}

text::BlockText RunText::selectableText() const
{
  text::BlockText out;
  const QTextDocument& doc = shown();
  out.text = doc.toPlainText();
  // Runs are anchors named by their index: hidden spoilers are found through them.
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      bool ok = false;
      const int run = fragment.charFormat().anchorHref().toInt(&ok);
      if (!ok || run < 0 || run >= runs_.size() || runs_[run].spoiler < 0 || !source_ ||
          !source_->isHidden(runs_[run].spoiler))
        continue;
      const int from = fragment.position();
      const int to = from + fragment.length();
      if (!out.hidden.isEmpty() && out.hidden.last().second == from)
        out.hidden.last().second = to;
      else
        out.hidden.append({from, to});
    }
  }
  return out;
}

QColor RunText::inkColor(text::Ink ink) const
{
  switch (ink) {
  case text::Ink::Link:
    return linkColor_;
  case text::Ink::CodeText:
    return codeText_;
  case text::Ink::Danger:
    return danger_;
  default:
    return color_;
  }
}

QFont RunText::fontFor(const text::RunStyle& style) const
{
  const qreal size = style.smaller ? fontSize_ - 1 : fontSize_;
  QFont font = style.mono ? inlineCodeFont(size, style.weight) : textFont(size, style.weight);
  font.setItalic(style.italic);
  return font;
}

void RunText::rebuild()
{
  if (!isComponentComplete())
    return;
  runs_ = source_ ? source_->runs(block_) : text::TextRuns();

  document_.clear();
  QTextOption option;
  option.setTextDirection(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document_.setDefaultTextOption(option);
  document_.setDefaultFont(fontFor({}));

  QTextCursor cursor(&document_);
  QTextBlockFormat blockFormat;
  // The line height is a multiple of the font's size (1.55 x 15 pixels), as the text styles
  // give it; the document's proportion is of the font's own line, which for Vazirmatn is
  // already 1.56 x its size: the proportion is taken of what the line should be.
  const qreal fontLine = QFontMetricsF(fontFor({})).height();
  const qreal proportion =
      fontLine > 0 ? lineHeight_ * tsPixelSize(fontSize_) / fontLine : lineHeight_;
  blockFormat.setLineHeight(proportion * 100, QTextBlockFormat::ProportionalHeight);
  blockFormat.setLayoutDirection(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);
  cursor.setBlockFormat(blockFormat);

  for (qsizetype i = 0; i < runs_.size(); ++i) {
    const text::TextRun& run = runs_[i];
    const text::RunStyle& s = run.style;
    QTextCharFormat f;
    f.setFont(fontFor(s));
    const QColor ink = inkColor(s.ink);
    if (run.spoiler >= 0 && source_ && source_->isHidden(run.spoiler)) {
      // Hidden: the words keep their place, drawn as a block of the run's colour.
      f.setForeground(Qt::transparent);
      f.setBackground(withAlpha(ink, kSpoilerAlpha));
    } else {
      f.setForeground(ink);
      f.setFontUnderline(s.underline);
      f.setFontStrikeOut(s.strike);
      if (s.underline && s.decoration != text::Ink::Current)
        f.setUnderlineColor(inkColor(s.decoration));
      if (s.fill == text::Fill::Code)
        f.setBackground(codeBackground_);
      else if (s.fill == text::Fill::MentionHighlight)
        f.setBackground(withAlpha(mentionHighlight_, kMentionHighlightAlpha));
    }
    // Every run is an anchor named by its index: that is how a point finds its run.
    f.setAnchor(true);
    f.setAnchorHref(QString::number(i));
    QString shown = run.text;
    shown.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    // A Latin name or tag keeps its "@" or "#" on its left inside right-to-left text.
    if ((run.tap == text::Tap::Mention || run.tap == text::Tap::Hashtag) &&
        text::directionOf(shown) == Qt::LeftToRight)
      shown = QChar(0x2066) + shown + QChar(0x2069);
    cursor.insertText(shown, f);
  }
  if (document_.characterCount() <= kKeepGlyphsUpTo)
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next())
      block.layout()->setCacheEnabled(true);

  // The width the text takes unwrapped; within a limit, laid out at the limit: a text that
  // breaks lines there takes all of it, one that does not its longest line.
  document_.setTextWidth(widthLimit_ > 0 ? widthLimit_ : -1);
  qreal natural = std::ceil(document_.size().width());
  if (widthLimit_ > 0)
    natural = countLines(document_) > document_.blockCount() ? widthLimit_
                                                             : std::ceil(document_.idealWidth());
  setImplicitWidth(natural);
  relayoutSoon();
}

void RunText::relayoutSoon()
{
  if (keepsLayout()) {
    relayout();
    return;
  }
  // A text within a given width, or a long one, is laid out again once, at the width its view
  // settles on before the frame is drawn (one made outside a window: once it is in one): a
  // bubble passes through several widths while it sizes itself (the first of them a few
  // pixels, where a long text takes hundreds of lines), and each layout costs about as much
  // as the drawing; at each a megabyte of text would cost the window seconds.
  if (widthLimit_ > 0 || (window() && document_.characterCount() > kLayoutOncePerFrame)) {
    layoutDue_ = true;
    if (window())
      polish();
    return;
  }
  relayout();
}

bool RunText::keepsLayout() const
{
  // Lines broken at one width break the same at any width from the widest of them up to that
  // one: a left-to-right text keeps the layout it has there, a right-to-left one (aligned to
  // the width) only at that very width.
  const qreal w = width() > 0 ? width() : implicitWidth();
  const qreal current = document_.textWidth();
  return rightToLeft_ ? w == current : w >= document_.idealWidth() && (current < 0 || w <= current);
}

void RunText::updatePolish()
{
  QQuickPaintedItem::updatePolish();
  if (layoutDue_)
    relayout();
}

void RunText::relayout()
{
  layoutDue_ = false;
  const qreal w = width() > 0 ? width() : implicitWidth();
  if (!keepsLayout())
    document_.setTextWidth(w);
  lineCount_ = countLines(document_);
  elided_.reset();
  truncated_ = maximumLineCount_ > 0 && lineCount_ > maximumLineCount_;
  if (truncated_) {
    // Cut after the last allowed line and put an ellipsis there, stepping back a character
    // at a time until the ellipsis fits on that line.
    elided_.reset(document_.clone());
    elided_->setTextWidth(w);
    int cut = endOfLine(*elided_, maximumLineCount_);
    QTextCursor c(elided_.get());
    c.setPosition(cut);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    QTextCharFormat ellipsis;
    ellipsis.setFont(fontFor({}));
    ellipsis.setForeground(color_);
    c.insertText(u"…"_s, ellipsis);
    for (int guard = 0; guard < 4096 && countLines(*elided_) > maximumLineCount_; ++guard) {
      QTextCursor back(elided_.get());
      back.setPosition(elided_->characterCount() - 2); // before the ellipsis
      if (!back.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor))
        break;
      back.removeSelectedText();
    }
    // No white space left dangling before the ellipsis.
    for (;;) {
      const int before = elided_->characterCount() - 3;
      if (before < 0 || !elided_->characterAt(before).isSpace())
        break;
      QTextCursor back(elided_.get());
      back.setPosition(before);
      back.setPosition(before + 1, QTextCursor::KeepAnchor);
      back.removeSelectedText();
    }
    lineCount_ = maximumLineCount_;
  }
  setImplicitHeight(std::ceil(shown().size().height()));
  tellSelection();
  emit laidOut();
  bands_.follow();
  repaint();
}

void RunText::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  if (isComponentComplete() && newGeometry.width() != oldGeometry.width())
    relayoutSoon();
  if (newGeometry.size() != oldGeometry.size())
    bands_.follow();
}

void RunText::repaint()
{
  bands_.repaint();
}

QList<QRectF> RunText::bands() const
{
  return bands_.rects();
}

QSGNode* RunText::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data)
{
  if (paintedStraight(this, old))
    return old;
  return QQuickPaintedItem::updatePaintNode(old, data);
}

void RunText::paint(QPainter* painter)
{
  paintArea(painter, boundingRect());
}

void RunText::paintArea(QPainter* painter, const QRectF& area)
{
  QTextDocument& doc = elided_ ? *elided_ : document_;
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, color_);
  if (selectionArea_ && !selectionKey_.isEmpty()) {
    if (const auto range = selectionArea_->rangeIn(selectionKey_, selectionBlock(), textLength())) {
      QAbstractTextDocumentLayout::Selection selected;
      selected.cursor = QTextCursor(&doc);
      selected.cursor.setPosition(range->first);
      selected.cursor.setPosition(range->second, QTextCursor::KeepAnchor);
      selected.format.setBackground(selectionArea_->color());
      context.selections << selected;
    }
  }
  painter->translate(-area.topLeft());
  context.clip = area;
  doc.documentLayout()->draw(painter, context);
}

int RunText::runAt(const QPointF& point) const
{
  bool ok = false;
  const int run = shown().documentLayout()->anchorAt(point).toInt(&ok);
  return ok && run >= 0 && run < runs_.size() ? run : -1;
}

QString RunText::shownText() const
{
  return shown().toPlainText();
}

bool RunText::tappable(int run) const
{
  if (run < 0)
    return false;
  const bool hidden = source_ && source_->isHidden(runs_[run].spoiler);
  return text::tapActionOf(runs_[run], hidden) != text::TapAction::None;
}

void RunText::activate(int run)
{
  const text::TextRun& r = runs_[run];
  const bool hidden = source_ && source_->isHidden(r.spoiler);
  switch (text::tapActionOf(r, hidden)) {
  case text::TapAction::None:
    return;
  case text::TapAction::Reveal:
    source_->reveal(r.spoiler);
    return;
  case text::TapAction::Open:
    break;
  }
  if (r.tap == text::Tap::Mention && customMention_) {
    emit mentionTapped(r.target);
    return;
  }
  TextActions* actions = TextActions::of(this);
  if (!actions)
    return;
  switch (r.tap) {
  case text::Tap::Link:
    actions->openLink(r.target);
    break;
  case text::Tap::Mention:
    actions->openMention(this, r.target);
    break;
  case text::Tap::Hashtag:
    actions->openHashtag(this, r.target);
    break;
  case text::Tap::None:
    break;
  }
}

void RunText::mousePressEvent(QMouseEvent* event)
{
  const int run = runAt(event->position());
  if (!tappable(run)) {
    event->ignore();
    return;
  }
  pressedRun_ = run;
  event->accept();
}

void RunText::mouseReleaseEvent(QMouseEvent* event)
{
  const int pressed = std::exchange(pressedRun_, -1);
  // Runs may be rebuilt between press and release (a reveal elsewhere): compare by index.
  if (pressed >= 0 && pressed < runs_.size() && runAt(event->position()) == pressed)
    activate(pressed);
  event->accept();
}

void RunText::mouseUngrabEvent()
{
  pressedRun_ = -1;
}

void RunText::hoverMoveEvent(QHoverEvent* event)
{
  if (tappable(runAt(event->position())))
    setCursor(Qt::PointingHandCursor);
  else if (!selectionKey().isEmpty() && selectionArea_->active())
    setCursor(Qt::IBeamCursor);
  else
    unsetCursor();
  event->ignore();
}

void RunText::hoverLeaveEvent(QHoverEvent* event)
{
  unsetCursor();
  event->ignore();
}

} // namespace quorel
