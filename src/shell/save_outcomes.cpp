/*
 * Gives each save outcome its text and shows it as a toast. SaveToasts listens to the SaveOutcomes
 * stream and passes each outcome through saveOutcomeText.
 */
#include "shell/save_outcomes.h"

using namespace Qt::StringLiterals;

namespace quorel {

std::optional<QString> saveOutcomeText(SaveOutcome outcome, const S& s)
{
  switch (outcome) {
  case SaveOutcome::files:
    return s.t(u"File saved"_s, u"فایل ذخیره شد"_s);
  case SaveOutcome::downloads:
    return s.t(u"Saved to Downloads/Quorel"_s, u"در Downloads/Quorel ذخیره شد"_s);
  case SaveOutcome::failed:
    return s.t(u"Could not save"_s, u"ذخیره انجام نشد"_s);
  case SaveOutcome::cancelled:
    break;
  }
  return std::nullopt;
}

SaveToasts::SaveToasts(SaveOutcomes& outcomes, Toasts& toasts, std::function<const S&()> language,
                       QObject* parent)
    : QObject(parent)
{
  // The toasts are held weakly, as they may go before this object does. The language is asked for
  // at each outcome, so a toast follows a language change made after construction.
  connect(&outcomes, &SaveOutcomes::added, this,
          [toasts = QPointer<Toasts>(&toasts), language = std::move(language)](SaveOutcome o) {
            if (!toasts)
              return;
            if (const std::optional<QString> text = saveOutcomeText(o, language()))
              toasts->show(*text);
          });
}

const Provider<SaveOutcomes> saveOutcomesProvider{
    [](Scope&) { return std::make_unique<SaveOutcomes>(); }, "saveOutcomes"};

} // namespace quorel
