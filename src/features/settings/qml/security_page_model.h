#pragma once

// The security page's own rows: "Change password" (accounts without a phone number), the
// screen lock's switch, its fingerprint switch and "Lock after", and the two consent switches.
//
//   SecurityPageModel { id: vm }
//   KitSwitch { checked: vm.lockEnabled; onToggled: checked ? openCreatePad() : vm.turnOff() }
//   PasscodeScreen { onCreated: passcode => vm.turnOn(passcode) }
//
// Turning the lock on takes the passcode of the create pad: its digest goes to the credential
// store first, then the switch turns on; a store that refuses leaves it off without a word.
// Off deletes the digest, then turns the lock and its fingerprint unlock off together.

#include "base/screen_model.h"

#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class SecurityPageModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// "Change password" shows: signed in, with no phone number on the profile.
  Q_PROPERTY(bool passwordShown READ passwordShown NOTIFY changed)
  Q_PROPERTY(bool lockEnabled READ lockEnabled NOTIFY changed)
  Q_PROPERTY(bool lockBiometrics READ lockBiometrics NOTIFY changed)
  /// A fingerprint reader with an enrolled finger is there (the switch is disabled without).
  Q_PROPERTY(bool biometricsAvailable READ biometricsAvailable NOTIFY changed)
  Q_PROPERTY(int lockAfter READ lockAfter NOTIFY changed)
  /// The "Lock after" choices in minutes.
  Q_PROPERTY(QVariantList lockAfterChoices READ lockAfterChoices CONSTANT)
  Q_PROPERTY(bool analytics READ analytics NOTIFY changed)
  Q_PROPERTY(bool crashReports READ crashReports NOTIFY changed)
  /// A switch of the lock is being turned (the digest is being made or stored).
  Q_PROPERTY(bool switching READ switching NOTIFY changed)

public:
  explicit SecurityPageModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  bool passwordShown() const;
  bool lockEnabled() const;
  bool lockBiometrics() const;
  bool biometricsAvailable() const;
  int lockAfter() const;
  QVariantList lockAfterChoices() const;
  bool analytics() const;
  bool crashReports() const;
  bool switching() const { return switching_; }

  /// The create pad handed over `passcode`.
  Q_INVOKABLE void turnOn(const QString& passcode);
  Q_INVOKABLE void turnOff();
  Q_INVOKABLE void chooseBiometrics(bool on);
  Q_INVOKABLE void chooseLockAfter(int minutes);
  Q_INVOKABLE void chooseAnalytics(bool on);
  Q_INVOKABLE void chooseCrashReports(bool on);

private:
  template <class Change> void patch(Change change);
  void runSwitch(QCoro::Task<bool> task);

  bool switching_ = false;
};

} // namespace quorel
