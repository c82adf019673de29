/*
 * Keeps a pointer to the current phone and reports its changes to the derived model through
 * phoneChanged(). When the phone's provider is invalidated, followLater() lets go of the old phone
 * at once and follow() picks up the new one from the event loop; in between, state() returns an
 * idle phone.
 */
#include "features/phone/qml/phone_view_model.h"

#include "l10n/app_calendar.h"
#include "l10n/language.h"

#include <QTimer>

namespace quorel {

PhoneViewModel::PhoneViewModel(QObject* parent)
    : ScreenModel(parent)
{}

PhoneViewModel::~PhoneViewModel() = default;

void PhoneViewModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(languageProvider), &Language::changed, this, [this] { phoneChanged(); });
  connect(&scope.read(calendarProvider), &CalendarState::changed, this, [this] { phoneChanged(); });
  connect(&scope, &Scope::invalidated, this, [this](const ProviderBase* provider) {
    // A new account makes a new phone once the change that disposed the old one is over.
    if (provider == &phoneProvider)
      followLater();
  });
  follow();
}

const PhoneState& PhoneViewModel::state() const
{
  static const PhoneState idle;
  return phone_ ? phone_->state() : idle;
}

void PhoneViewModel::followLater()
{
  disconnect(phoneConnection_);
  phone_.clear();
  phoneChanged();
  QTimer::singleShot(0, this, [this] { follow(); });
}

void PhoneViewModel::follow()
{
  // Two invalidations in one turn queue follow() twice; without this disconnect the second run
  // would leave the phone connected twice and each change reported twice.
  disconnect(phoneConnection_);
  phone_ = scope_.read(phoneProvider);
  if (phone_)
    phoneConnection_ =
        connect(phone_.data(), &PhoneController::changed, this, [this] { phoneChanged(); });
  phoneChanged();
}

} // namespace quorel
