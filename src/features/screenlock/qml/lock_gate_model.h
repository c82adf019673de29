#pragma once

// The gate of one window over the program's ScreenLock: whether the window is covered, the
// unlock pad, the fingerprint key and, when no passcode can be read, the way out by signing out.
//
//   LockGateModel { id: gate }
//   PasscodeScreen { visible: gate.covered; pad: gate.pad; biometrics: gate.biometrics }
//
// Every window has its own gate over the one lock, so covering and unlocking reach them all.
// The fingerprint is asked for once when the cover comes up with the fingerprint switch on (by
// the window that has the focus), and again on the key.

#include "base/screen_model.h"
#include "features/screenlock/passcode_pad.h"
#include "features/screenlock/screen_lock.h"

#include <QPointer>

#include <QtQml/qqmlregistration.h>

namespace quorel {

class LockGateModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool covered READ covered NOTIFY changed)
  Q_PROPERTY(quorel::PasscodePad* pad READ pad CONSTANT)
  /// The pad shows the fingerprint key.
  Q_PROPERTY(bool biometrics READ biometrics NOTIFY changed)
  /// No digest could be read: the pad offers "Sign out".
  Q_PROPERTY(bool escapable READ escapable NOTIFY changed)

public:
  explicit LockGateModel(QObject* parent = nullptr);
  ~LockGateModel() override;

  void attach(Scope& scope) override;

  bool covered() const;
  PasscodePad* pad() const { return pad_; }
  bool biometrics() const;
  bool escapable() const;

  /// The fingerprint key, or the cover coming up in the focused window.
  Q_INVOKABLE void askBiometrics();
  /// Signs out and turns the lock off (only while escapable).
  Q_INVOKABLE void signOut();

private:
  void lockChanged();

  PasscodePad* pad_;
  QPointer<ScreenLock> lock_;
  bool wasCovered_ = false;
};

} // namespace quorel
