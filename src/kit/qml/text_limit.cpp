#include "kit/qml/text_limit.h"

#include "text/text_limit.h"

#include <QMetaProperty>
#include <QVariant>

namespace quorel {

TextLimit::TextLimit(QObject* field)
    : QObject(field)
    , field_(field)
{}

TextLimit::Fitter::Fitter(TextLimit* limit)
    : QValidator(limit)
    , limit_(limit)
{}

QValidator::State TextLimit::Fitter::validate(QString& input, int& pos) const
{
  if (limit_->maximum_ > 0)
    input = text::fitToLimit(input, limit_->maximum_, &pos);
  return Acceptable;
}

void TextLimit::setMaximum(int maximum)
{
  if (maximum == maximum_)
    return;
  maximum_ = maximum;
  emit maximumChanged();
  QObject* field = field_.data();
  if (!field)
    return;
  if (!fitter_ && !changes_) {
    // A TextInput with no validator of its own fits its text in its validation step; anything
    // else once its text has changed.
    const QVariant own = field->property("validator");
    if (field->inherits("QQuickTextInput") && own.isValid() && !own.value<QValidator*>()) {
      fitter_ = new Fitter(this);
      field->setProperty("validator", QVariant::fromValue<QValidator*>(fitter_));
    } else {
      const QMetaObject* type = field->metaObject();
      const QMetaProperty text = type->property(type->indexOfProperty("text"));
      const int slot = staticMetaObject.indexOfSlot("fit()");
      if (text.hasNotifySignal())
        changes_ = connect(field, text.notifySignal(), this, staticMetaObject.method(slot));
    }
  }
  fit();
}

void TextLimit::fit()
{
  QObject* field = field_.data();
  if (!field || maximum_ <= 0 || fitting_)
    return;
  const QString text = field->property("text").toString();
  if (text::codePoints(text) <= maximum_)
    return;
  int cursor = field->property("cursorPosition").toInt();
  const QString kept = text::fitToLimit(text, maximum_, &cursor);
  fitting_ = true;
  field->setProperty("text", kept);
  field->setProperty("cursorPosition", cursor);
  fitting_ = false;
}

} // namespace quorel
