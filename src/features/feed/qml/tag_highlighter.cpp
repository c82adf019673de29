/*
 * Attaches a syntax highlighter to the text document of a QML field and colours the tags in each
 * paragraph. setField() builds the highlighter and listens for preedit changes. Colour and preedit
 * changes are stored first and then trigger a full rehighlight, during which the highlighter reads
 * both back from its owner. The formats come from blockFormats(), which needs no field or
 * document.
 */
#include "features/feed/qml/tag_highlighter.h"

#include "features/feed/tag_suggest.h"
#include "text/ecma_regex.h"

#include <QQuickTextDocument>
#include <QSyntaxHighlighter>
#include <QTextDocument>

namespace quorel {

namespace {

class TagRunsHighlighter final : public QSyntaxHighlighter
{
public:
  TagRunsHighlighter(QTextDocument* document, const TagHighlighter& owner)
      : QSyntaxHighlighter(document)
      , owner_(&owner)
  {}

protected:
  void highlightBlock(const QString& block) override
  {
    // Returning without setFormat() leaves the paragraph uncoloured, because QSyntaxHighlighter
    // drops its earlier formats on each pass.
    if (!owner_ || owner_->composing())
      return;
    for (const QTextLayout::FormatRange& r : TagHighlighter::blockFormats(block, owner_->color()))
      setFormat(r.start, r.length, r.format);
  }

private:
  QPointer<const TagHighlighter> owner_;
};

} // namespace

TagHighlighter::TagHighlighter(QObject* parent)
    : QObject(parent)
{}

TagHighlighter::~TagHighlighter()
{
  // The highlighter is a child of the document, so it could outlive this object; if the document
  // went first, the QPointer is null and the delete does nothing.
  delete highlighter_.data();
}

QList<QTextLayout::FormatRange> TagHighlighter::blockFormats(QStringView block, const QColor& color)
{
  QList<QTextLayout::FormatRange> out;
  if (!color.isValid())
    return out;
  QTextCharFormat format;
  format.setForeground(color);
  // A tag never spans a line, so each paragraph is matched alone; at its start the line feed
  // before it stands in front, which is no tag character.
  const QString clean = text::withoutLoneSurrogates(block.toString());
  for (const TagRun& run : tagRuns(clean))
    out.append({int(run.start), int(run.length), format});
  return out;
}

void TagHighlighter::setField(QQuickItem* field)
{
  if (field_ == field)
    return;
  if (field_)
    disconnect(field_.data(), nullptr, this, nullptr);
  delete highlighter_.data();
  field_ = field;
  composing_ = false;
  if (field_) {
    auto* quick = field_->property("textDocument").value<QQuickTextDocument*>();
    if (QTextDocument* document = quick ? quick->textDocument() : nullptr)
      highlighter_ = new TagRunsHighlighter(document, *this);
    // Looked up by name at run time, so a field without this signal is still coloured but never
    // counts as composing.
    const int signal = field_->metaObject()->indexOfSignal("preeditTextChanged()");
    if (signal >= 0)
      connect(field_.data(), field_->metaObject()->method(signal), this,
              metaObject()->method(metaObject()->indexOfMethod("preeditChanged()")));
  }
  emit changed();
}

void TagHighlighter::setColor(const QColor& color)
{
  if (color_ == color)
    return;
  color_ = color;
  rehighlight();
  emit changed();
}

void TagHighlighter::preeditChanged()
{
  const bool composing = field_ && !field_->property("preeditText").toString().isEmpty();
  if (composing == composing_)
    return;
  composing_ = composing;
  rehighlight();
  emit changed();
}

void TagHighlighter::rehighlight()
{
  if (highlighter_)
    highlighter_->rehighlight();
}

} // namespace quorel
