#pragma once

// Highlights the code of a code block in a TextEdit's document:
//
//   TextEdit { id: body; text: highlighter.displayCode; readOnly: true; ... }
//   CodeHighlighter {
//       id: highlighter
//       document: body.textDocument
//       code: root.code; language: root.language; dark: Theme.dark; fontSize: root.size - 1
//   }
//
// The document keeps the code as plain text (selection and copy give the code); colours are
// laid over it per line from the highlighter's runs. `label` is the header text and `palette`
// the block's colours.

#include "text/qml/code_palette.h"
#include "text/text_run.h"

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class RunHighlighter;

class CodeHighlighter : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY changed)
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
  Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
  Q_PROPERTY(qreal fontSize READ fontSize WRITE setFontSize NOTIFY changed)
  Q_PROPERTY(qreal lineHeight READ lineHeight WRITE setLineHeight NOTIFY changed)
  /// The code as the document shows it (line breaks as line feeds).
  Q_PROPERTY(QString displayCode READ displayCode NOTIFY changed)
  /// The header: the language's name, the language as written, or "code".
  Q_PROPERTY(QString label READ label NOTIFY changed)
  Q_PROPERTY(quorel::CodePalette palette READ palette NOTIFY changed)
  /// The block's font (no ligatures).
  Q_PROPERTY(QFont font READ font NOTIFY changed)

public:
  explicit CodeHighlighter(QObject* parent = nullptr);
  ~CodeHighlighter() override;

  QQuickTextDocument* document() const { return document_; }
  void setDocument(QQuickTextDocument* document);
  QString code() const { return code_; }
  void setCode(const QString& code);
  QString language() const { return language_; }
  void setLanguage(const QString& language);
  bool dark() const { return dark_; }
  void setDark(bool dark);
  qreal fontSize() const { return fontSize_; }
  void setFontSize(qreal size);
  qreal lineHeight() const { return lineHeight_; }
  void setLineHeight(qreal height);

  QString displayCode() const { return displayCode_; }
  QString label() const;
  const CodePalette& palette() const { return CodePalette::forDark(dark_); }
  QFont font() const;
  const text::TextRuns& runs() const { return runs_; }

signals:
  void changed();

private:
  void rehighlight();
  void applyLineHeight();

  QPointer<QQuickTextDocument> document_;
  QPointer<RunHighlighter> highlighter_; ///< a child of the document

  QString code_;
  QString displayCode_;
  QString language_;
  bool dark_ = false;
  qreal fontSize_ = 14;
  qreal lineHeight_ = 1.5;
  text::TextRuns runs_;
  QMetaObject::Connection contentsConnection_;
  bool applying_ = false;
};

} // namespace quorel
