/*
 * Lays syntax colours and a line height over the code held by a text document. The setters store a
 * value and emit changed; those that affect the colours then call rehighlight, which computes the
 * runs from the display code and hands them to RunHighlighter. That class keeps the runs as
 * offsets and is called back for each line to colour it. Run offsets and document positions must
 * agree, so the document has to hold exactly the display code.
 */
#include "text/qml/code_highlighter.h"

#include "text/code_highlight.h"
#include "text/code_language.h"
#include "text/qml/assign.h"
#include "text/qml/text_fonts.h"

#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

/// Lays the runs' colours over each line of the document. Runs are positioned over the
/// display code, which the document holds unchanged.
class RunHighlighter : public QSyntaxHighlighter
{
public:
  explicit RunHighlighter(QTextDocument* document)
      : QSyntaxHighlighter(document)
  {}

  // Turns run lengths into offsets: lengths 3, 4 and 2 give starts 0, 3, 7, 9. The extra last
  // entry lets highlightBlock read starts_[i + 1] for the final run too.
  void setRuns(const text::TextRuns& runs, const CodePalette& palette)
  {
    starts_.clear();
    formats_.clear();
    qsizetype pos = 0;
    for (const text::TextRun& r : runs) {
      starts_.append(pos);
      QTextCharFormat f;
      f.setForeground(palette.ink(r.style.ink));
      if (r.style.italic)
        f.setFontItalic(true);
      // Any weight other than 400 is shown as demi-bold.
      if (r.style.weight != 400)
        f.setFontWeight(QFont::DemiBold);
      formats_.append(f);
      pos += r.text.size();
    }
    starts_.append(pos);
    // Has to come last, as it calls highlightBlock for the lines, which reads both lists.
    rehighlight();
  }

protected:
  void highlightBlock(const QString& line) override
  {
    if (formats_.isEmpty())
      return;
    const qsizetype from = currentBlock().position();
    const qsizetype to = from + line.size();
    // The first run that ends after the line's start.
    qsizetype i = std::upper_bound(starts_.cbegin(), starts_.cend(), from) - starts_.cbegin() - 1;
    // Visits the runs that overlap the line. With starts 0, 3, 7, 9 and a line over [5, 8), it
    // begins at run 1 and formats 2 characters at 0, then 1 character at 2 with run 2. Empty runs
    // are skipped.
    for (i = std::max<qsizetype>(i, 0); i < formats_.size() && starts_[i] < to; ++i) {
      const qsizetype a = std::max(starts_[i], from);
      const qsizetype b = std::min(starts_[i + 1], to);
      if (b > a)
        setFormat(int(a - from), int(b - a), formats_[i]);
    }
  }

private:
  QList<qsizetype> starts_; ///< start of each run, and the end of the last
  QList<QTextCharFormat> formats_;
};

CodeHighlighter::CodeHighlighter(QObject* parent)
    : QObject(parent)
{}

CodeHighlighter::~CodeHighlighter()
{
  // The highlighter belongs to the document, which may outlive this object. If the document went
  // first, the QPointer is already null.
  delete highlighter_;
}

void CodeHighlighter::setDocument(QQuickTextDocument* document)
{
  if (document_ == document)
    return;
  // Without this, edits of the previous document would still trigger applyLineHeight.
  disconnect(contentsConnection_);
  delete highlighter_;
  document_ = document;
  if (document_ && document_->textDocument()) {
    QTextDocument* doc = document_->textDocument();
    // Code reads left to right whatever the interface's direction.
    QTextOption option = doc->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    doc->setDefaultTextOption(option);
    highlighter_ = new RunHighlighter(doc);
    // New text comes with plain block formats: give every line its height again.
    contentsConnection_ =
        connect(doc, &QTextDocument::contentsChanged, this, [this] { applyLineHeight(); });
  }
  emit changed();
  rehighlight();
}

void CodeHighlighter::setCode(const QString& code)
{
  if (!assignChanged(code_, code))
    return;
  displayCode_ = code;
  // A break between lines takes one position in the document, so "\r\n" has to shrink to one
  // character; replacing "\r" first would make it two.
  displayCode_.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
  // Emitted before rehighlight, so that a document bound to displayCode has the new text when the
  // new runs are laid over it.
  emit changed();
  rehighlight();
}

void CodeHighlighter::setLanguage(const QString& language)
{
  if (!assignChanged(language_, language))
    return;
  emit changed();
  rehighlight();
}

void CodeHighlighter::setDark(bool dark)
{
  if (!assignChanged(dark_, dark))
    return;
  emit changed();
  rehighlight();
}

void CodeHighlighter::setFontSize(qreal size)
{
  if (!assignChanged(fontSize_, size))
    return;
  // The runs do not depend on the size; only font() does.
  emit changed();
}

void CodeHighlighter::setLineHeight(qreal height)
{
  if (!assignChanged(lineHeight_, height))
    return;
  emit changed();
  applyLineHeight();
}

QString CodeHighlighter::label() const
{
  return text::codeLabel(language_);
}

QFont CodeHighlighter::font() const
{
  return codeFont(fontSize_);
}

void CodeHighlighter::rehighlight()
{
  applyLineHeight();
  runs_ = text::highlightCode(displayCode_, text::CodeLanguage::of(language_));
  if (highlighter_)
    highlighter_->setRuns(runs_, palette());
}

void CodeHighlighter::applyLineHeight()
{
  // Merging the block format makes the document report a change, which calls this method again.
  // The flag ends that recursion.
  if (applying_ || !document_ || !document_->textDocument())
    return;
  applying_ = true;
  QTextDocument* doc = document_->textDocument();
  QTextCursor cursor(doc);
  cursor.select(QTextCursor::Document);
  QTextBlockFormat f;
  // The height is given in percent: 1.5 becomes 150.
  f.setLineHeight(lineHeight_ * 100, QTextBlockFormat::ProportionalHeight);
  f.setLayoutDirection(Qt::LeftToRight);
  cursor.mergeBlockFormat(f);
  applying_ = false;
}

} // namespace quorel
