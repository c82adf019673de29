#pragma once

// TextLimit: a field's length limit in characters as the user sees them (code points, never
// UTF-16 units; text/text_limit.h), attached to a TextInput or TextEdit (and the controls built
// on them):
//
//   KitTextField { TextLimit.maximum: 40 }
//
// What goes past the limit is left out whole (an emoji, a flag, a letter with its marks), from
// where the user typed or pasted, and the cursor stays after what was kept. A TextInput is
// fitted as its text changes, before `textEdited` and `textChanged` are told, so its handlers
// only ever see the text kept; a TextEdit, which has no such step, is fitted on `textChanged`
// and tells the text kept with a second `textChanged`. Replaces `maximumLength`, which counts
// UTF-16 units and can keep half of an emoji.

#include <QObject>
#include <QPointer>
#include <QValidator>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class TextLimit : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("TextLimit is an attached type")
  QML_ATTACHED(quorel::TextLimit)
  /// The most characters the field holds; 0 (or less): no limit.
  Q_PROPERTY(int maximum READ maximum WRITE setMaximum NOTIFY maximumChanged)

public:
  explicit TextLimit(QObject* field);
  static TextLimit* qmlAttachedProperties(QObject* object) { return new TextLimit(object); }

  int maximum() const { return maximum_; }
  void setMaximum(int maximum);

signals:
  void maximumChanged();

private:
  /// The TextInput's step: its text as it changes, fitted in place.
  class Fitter : public QValidator
  {
  public:
    explicit Fitter(TextLimit* limit);
    State validate(QString& input, int& pos) const override;

  private:
    TextLimit* limit_;
  };

private slots:
  /// Fits the field's text as it stands (a TextEdit, or a new limit).
  void fit();

private:
  QPointer<QObject> field_;
  int maximum_ = 0;
  QMetaObject::Connection changes_;
  QPointer<Fitter> fitter_;
  bool fitting_ = false;
};

} // namespace quorel
