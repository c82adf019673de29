#pragma once

// Colours the hashtags and mentions of a post's text field, over the field's own document:
//
//   TextEdit { id: field; textFormat: TextEdit.PlainText }
//   TagHighlighter { field: field; color: Theme.tokens.accent }
//
// The text stays plain (selection, copy and undo see it as typed); each tag (tag_suggest.h)
// gets the colour. While an input method composes text nothing is coloured, so the composing
// word is drawn as the input method expects.

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTextLayout>
#include <QtQml/qqmlregistration.h>

class QSyntaxHighlighter;

namespace quorel {

class TagHighlighter : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  /// The TextEdit whose document is coloured.
  Q_PROPERTY(QQuickItem* field READ field WRITE setField NOTIFY changed)
  /// The tags' colour; none (invalid) colours nothing.
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
  /// An input method is composing text in the field.
  Q_PROPERTY(bool composing READ composing NOTIFY changed)

public:
  explicit TagHighlighter(QObject* parent = nullptr);
  ~TagHighlighter() override;

  QQuickItem* field() const { return field_; }
  void setField(QQuickItem* field);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  bool composing() const { return composing_; }

  /// The formats one paragraph gets: `color` over each tag of `block`.
  static QList<QTextLayout::FormatRange> blockFormats(QStringView block, const QColor& color);

signals:
  void changed();

private slots:
  void preeditChanged();

private:
  void rehighlight();

  QPointer<QQuickItem> field_;
  QPointer<QSyntaxHighlighter> highlighter_; ///< a child of the document
  QColor color_;
  bool composing_ = false;
};

} // namespace quorel
