/*
 * Turns either markup or a text with an entity list into blocks and publishes them as rows.
 * Setters store a changed input and go through inputChange() to reformat(), which replaces the
 * parsed text, forgets revealed spoilers, updates the rows and then signals. Between classBegin()
 * and componentComplete() inputs are only stored, so a QML object is parsed once, with its initial
 * inputs set.
 */
#include "text/qml/formatted_text_model.h"

#include "text/entity_text.h"
#include "text/message_markup.h"
#include "text/qml/assign.h"

#include <QJSValue>
#include <QJsonValue>

namespace quorel {

FormattedTextModel::FormattedTextModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &Row::at,
            {{KindRole, "kind", &Row::kind},
             {CodeRole, "code", &Row::code},
             {LanguageRole, "language", &Row::language},
             {RightToLeftRole, "rightToLeft", &Row::rightToLeft}})
{}

void FormattedTextModel::classBegin()
{
  // The flag starts out true, so a model made directly in C++ reformats at each change without
  // these calls.
  completed_ = false;
}

void FormattedTextModel::componentComplete()
{
  completed_ = true;
  reformat();
}

void FormattedTextModel::setBody(const QString& body)
{
  if (assignChanged(body_, body))
    inputChange();
}

void FormattedTextModel::setSourceText(const QVariant& text)
{
  if (assignChanged(sourceText_, text))
    inputChange();
}

void FormattedTextModel::setSourceEntities(const QVariant& entities)
{
  if (assignChanged(sourceEntities_, entities))
    inputChange();
}

void FormattedTextModel::setHighlightNames(const QStringList& names)
{
  if (assignChanged(highlightNames_, names))
    inputChange();
}

void FormattedTextModel::setPreview(bool preview)
{
  if (assignChanged(preview_, preview))
    inputChange();
}

const text::TextRuns& FormattedTextModel::runs(int row) const
{
  static const text::TextRuns none;
  if (row < 0 || row >= text_.blocks.size())
    return none;
  return text_.blocks[row].runs;
}

bool FormattedTextModel::isHidden(int spoiler) const
{
  // Spoilers revealed together share id 0: reveal(2) stores 0, and isHidden(1) then looks up 0 and
  // gives false.
  return spoiler >= 0 && !revealed_.contains(text_.revealTogether ? 0 : spoiler);
}

void FormattedTextModel::reveal(int spoiler)
{
  if (spoiler < 0 || spoiler >= text_.spoilers)
    return;
  const int id = text_.revealTogether ? 0 : spoiler;
  if (revealed_.contains(id))
    return;
  revealed_.insert(id);
  emit revealedChanged();
}

void FormattedTextModel::inputChange()
{
  emit inputChanged();
  reformat();
}

void FormattedTextModel::reformat()
{
  if (!completed_)
    return;
  // The bridged text replaces the markup in full rendering when both its text and a valid
  // entity list are given.
  std::optional<QJsonArray> entities;
  const bool hasText = sourceText_.typeId() == QMetaType::QString;
  if (hasText && !preview_) {
    QVariant list = sourceEntities_;
    // A list assigned from QML script can arrive wrapped in a QJSValue, which is unwrapped before
    // the JSON conversion.
    if (list.typeId() == qMetaTypeId<QJSValue>())
      list = list.value<QJSValue>().toVariant();
    entities = text::entitiesFromMeta(QJsonValue::fromVariant(list));
  }
  const QSet<QString> names(highlightNames_.cbegin(), highlightNames_.cend());

  bridged_ = entities.has_value();
  text_ = bridged_ ? text::formatEntities(sourceText_.toString(), *entities, names)
                   : text::formatMessage(body_, names, preview_);
  // Ids count the spoilers of one text, so they must not carry over to the next.
  revealed_.clear();
  QList<Row> rows;
  rows.reserve(text_.blocks.size());
  for (qsizetype i = 0; i < text_.blocks.size(); ++i) {
    const text::TextBlock& b = text_.blocks[i];
    const bool code = b.kind == text::TextBlock::Kind::Code;
    rows.append({i, int(b.kind), b.code, b.language, !code && b.rightToLeft});
  }
  // text_ is already the new one here, so runs() called while the rows change matches them.
  rows_.setRows(std::move(rows));
  emit contentChanged();
}

} // namespace quorel
