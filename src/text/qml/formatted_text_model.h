#pragma once

// The blocks of a formatted text for a view: message markup, or a bridged text with its entity
// list, read once per change of the inputs.
//
//   FormattedTextModel { id: blocks; body: message.body; highlightNames: [myName] }
//   Repeater { model: blocks; delegate: ... }   // one row per block
//
// Roles:
//   kind         int: 0 text, 1 code, 2 quote, 3 expandable quote (TextBlock::Kind)
//   code         string: the code of a code block
//   language     string: the language of a code block as written ("" when none)
//   rightToLeft  bool: the direction the block is laid out in
//
// Blocks are known by their place: a new text changes the blocks that differ at each place and
// adds or removes blocks at the end. The runs of a block reach a RunText through runs(row)
// (read again at contentChanged). Spoilers start hidden; reveal()
// shows one (message markup) or all (bridged text) for as long as this object lives, or until
// the text changes.

#include "base/keyed_list_model.h"
#include "text/text_run.h"

#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqml.h>

namespace quorel {

/// Makes the model's base known to QML tooling (Qt 6.4 ships no type description of it).
struct AbstractItemModelForeign
{
  Q_GADGET
  QML_FOREIGN(QAbstractItemModel)
  QML_ANONYMOUS
};

class FormattedTextModel : public quorel::KeyedListModel, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  /// The text in markup.
  Q_PROPERTY(QString body READ body WRITE setBody NOTIFY inputChanged)
  /// The bridged message's own text ("tg_text"), or null.
  Q_PROPERTY(QVariant sourceText READ sourceText WRITE setSourceText NOTIFY inputChanged)
  /// The bridged message's entity list ("tg_entities"), or null.
  Q_PROPERTY(
      QVariant sourceEntities READ sourceEntities WRITE setSourceEntities NOTIFY inputChanged)
  /// Lower-case names whose mentions are the reader's own.
  Q_PROPERTY(
      QStringList highlightNames READ highlightNames WRITE setHighlightNames NOTIFY inputChanged)
  /// A preview: one block of text, fences as one line of code, no hand-over to bridged text.
  Q_PROPERTY(bool preview READ preview WRITE setPreview NOTIFY inputChanged)
  Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY contentChanged)
  /// Whether the bridged text and its entities are shown instead of the markup.
  Q_PROPERTY(bool bridged READ bridged NOTIFY contentChanged)
  Q_PROPERTY(int spoilerCount READ spoilerCount NOTIFY contentChanged)

public:
  enum Role
  {
    KindRole = Qt::UserRole + 1,
    CodeRole,
    LanguageRole,
    RightToLeftRole,
  };
  Q_ENUM(Role)

  explicit FormattedTextModel(QObject* parent = nullptr);

  void classBegin() override;
  void componentComplete() override;

  QString body() const { return body_; }
  void setBody(const QString& body);
  QVariant sourceText() const { return sourceText_; }
  void setSourceText(const QVariant& text);
  QVariant sourceEntities() const { return sourceEntities_; }
  void setSourceEntities(const QVariant& entities);
  QStringList highlightNames() const { return highlightNames_; }
  void setHighlightNames(const QStringList& names);
  bool preview() const { return preview_; }
  void setPreview(bool preview);

  bool rightToLeft() const { return text_.rightToLeft; }
  bool bridged() const { return bridged_; }
  int spoilerCount() const { return text_.spoilers; }

  const text::FormattedText& formatted() const { return text_; }
  /// The runs of block `row` (empty for code blocks and rows out of range).
  const text::TextRuns& runs(int row) const;

  Q_INVOKABLE bool isHidden(int spoiler) const;
  /// Reveals a spoiler (every spoiler of a bridged text); it never hides again.
  Q_INVOKABLE void reveal(int spoiler);

signals:
  void inputChanged();
  void contentChanged();
  void revealedChanged();

private:
  /// What the roles show of a block.
  struct Row
  {
    qsizetype at = 0;
    int kind = 0;
    QString code;
    QString language;
    bool rightToLeft = false;
    bool operator==(const Row&) const = default;
  };

  void inputChange();
  void reformat();

  QString body_;
  QVariant sourceText_;
  QVariant sourceEntities_;
  QStringList highlightNames_;
  bool preview_ = false;
  bool completed_ = true;
  bool bridged_ = false;
  text::FormattedText text_;
  QSet<int> revealed_;
  KeyedRows<Row, qsizetype> rows_;
};

} // namespace quorel
