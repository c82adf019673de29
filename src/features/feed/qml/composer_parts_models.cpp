/*
 * Parses the rules text into a list only when the text changes, while the toggle's label is worded
 * on each read; a language switch emits changed, so QML rereads it.
 */
#include "features/feed/qml/composer_parts_models.h"

#include "features/feed/post_rules.h"
#include "l10n/language.h"

namespace quorel {

void RulesCardModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(languageProvider), &Language::changed, this, &ScreenModel::changed);
  emit changed();
}

void RulesCardModel::setText(const QString& text)
{
  if (text_ == text)
    return;
  text_ = text;
  rules_ = parseRules(text);
  emit changed();
}

void RulesCardModel::setOpen(bool open)
{
  if (open_ == open)
    return;
  open_ = open;
  emit changed();
}

QString RulesCardModel::label() const
{
  const S* s = language();
  // Empty until a language is there.
  return s ? rulesToggleLabel(open_, rules_.size(), *s) : QString();
}

} // namespace quorel
