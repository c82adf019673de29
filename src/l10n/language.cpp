/*
 * Holds the texts of the preferred language and swaps them when the preferences change.
 */
#include "l10n/language.h"

namespace quorel {

Language::Language(PreferencesNotifier& preferences, QObject* parent)
    : QObject(parent)
    , s_(sForLanguage(preferences.state().language))
{
  connect(&preferences, &PreferencesNotifier::changed, this,
          [this, &preferences] { follow(preferences.state().language); });
}

void Language::follow(const QString& code)
{
  std::unique_ptr<S> next = sForLanguage(code);
  // Comparing resolved locales keeps changes to other preferences silent.
  if (next->localeName() == s_->localeName())
    return;
  // This frees the old texts, so references taken from s() end here; listeners of changed()
  // already read the new ones.
  s_ = std::move(next);
  emit changed();
}

const Provider<Language> languageProvider{
    [](Scope& scope) { return std::make_unique<Language>(scope.read(preferencesProvider)); },
    "language"};

} // namespace quorel
