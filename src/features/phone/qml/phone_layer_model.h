#pragma once

// The floating phone card's view model (module Quorel.Features.Phone): which card shows, the
// party, the status line, the call's flags and the in-call keypad, over the window's desk phone.
//
//   PhoneLayerModel { id: vm }
//   IncomingCard { visible: vm.card === "incoming" }   // Decline: vm.hangUp(), Accept: vm.answer()
//   InCallCard { visible: vm.card === "inCall" }       // vm.status, vm.toggleKeypad(),
//   vm.tone("5")
//
// While a call exists a one-second tick (the window's clock) refreshes the status line; without
// one there is no tick and the keypad is closed again, so every call starts with it closed.
// The other party's audio plays in the media page (Quorel.Web's MediaHostView): `rendererReady`
// is that page being ready, `remoteAttached` that it plays the current call's stream. The layer
// follows the page while there is one; it never makes one (the web engine comes with the
// phone's agent or a call).

#include "features/phone/qml/phone_view_model.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class ClockTimer;
class MediaHost;

class PhoneLayerModel : public quorel::PhoneViewModel
{
  Q_OBJECT
  QML_ELEMENT
  /// "" without a call, "incoming" while a received call rings, else "inCall".
  Q_PROPERTY(QString card READ card NOTIFY stateChanged)
  /// The party: its name when known, else its number.
  Q_PROPERTY(QString who READ who NOTIFY stateChanged)
  /// "Calling…", "On hold" or the time since the answer; refreshed every second.
  Q_PROPERTY(QString status READ status NOTIFY statusChanged)
  Q_PROPERTY(bool muted READ muted NOTIFY stateChanged)
  Q_PROPERTY(bool held READ held NOTIFY stateChanged)
  Q_PROPERTY(bool keypadOpen READ keypadOpen NOTIFY stateChanged)
  Q_PROPERTY(bool rendererReady READ rendererReady NOTIFY stateChanged)
  Q_PROPERTY(bool remoteAttached READ remoteAttached NOTIFY stateChanged)
  /// The keypad's tones, left to right and top to bottom.
  Q_PROPERTY(QStringList toneKeys READ toneKeys CONSTANT)

public:
  explicit PhoneLayerModel(QObject* parent = nullptr);
  ~PhoneLayerModel() override;

  void attach(Scope& scope) override;

  QString card() const;
  QString who() const;
  QString status() const;
  bool muted() const { return state().muted; }
  bool held() const { return state().held; }
  bool keypadOpen() const { return keypadOpen_; }
  bool rendererReady() const;
  bool remoteAttached() const { return rendererReady() && state().remote.has_value(); }
  QStringList toneKeys() const;
  /// The tick while a call exists, none otherwise (tests look at it).
  ClockTimer* tick() const { return tick_.get(); }

  Q_INVOKABLE void answer();
  Q_INVOKABLE void hangUp();
  Q_INVOKABLE void toggleMute();
  Q_INVOKABLE void toggleHold();
  Q_INVOKABLE void toggleKeypad();
  /// Sends one key of the keypad as a tone on the call; nothing without a call.
  Q_INVOKABLE void tone(const QString& key);

signals:
  void stateChanged();
  void statusChanged();

protected:
  void phoneChanged() override;

private:
  void followHost();

  bool keypadOpen_ = false;
  std::unique_ptr<ClockTimer> tick_;
  QPointer<MediaHost> host_;
  QMetaObject::Connection hostConnection_;
};

} // namespace quorel
