#pragma once

// The base of the phone's view models: the window's desk phone (`phoneProvider`) and its media
// page, followed across changes of account (each makes a new phone: the model reads it again
// on the next turn). `phoneChanged()` runs whenever the state, the language or the calendar
// changes, and once the phone is read again.

#include "base/screen_model.h"
#include "features/phone/phone_controller.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class PhoneViewModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ANONYMOUS

public:
  explicit PhoneViewModel(QObject* parent = nullptr);
  ~PhoneViewModel() override;

  void attach(Scope& scope) override;

  /// The phone shown, none before the model has its window (tests drive it).
  PhoneController* phone() const { return phone_.data(); }

protected:
  /// The phone's state; an idle phone without a window.
  const PhoneState& state() const;
  virtual void phoneChanged() = 0;

private:
  void follow();
  void followLater();

  QPointer<PhoneController> phone_;
  QMetaObject::Connection phoneConnection_;
};

} // namespace quorel
