#pragma once

// The two-step verification page: whether the authenticator-app code is asked at sign-in, and
// turning it on (a setup shows the key and its QR code until a right code comes) or off (the
// app's current code).
//
//   TwoStepModel { id: vm; onCodeCleared: field.clear() }
//   QrCode { visible: vm.settingUp; text: vm.uri }
//   CodeField { onComplete: code => vm.submit(code) }
//
// Loading, then off or on; off -> setting up (after a setup) -> on (after a right code);
// on -> off (after a right code). A code the server refuses keeps the state, clears the field
// and says "The code is not right"; a code that got no answer says "Something went wrong".
// A failed first read keeps the spinner and offers "Try again". The key and its address are
// shown and copied on purpose, never logged or stored; leaving the page abandons a setup.

#include "base/screen_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

class TwoStepModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The account has been read: `enabled` is known.
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  /// The first read failed (the spinner stays; `load()` tries again).
  Q_PROPERTY(bool readFailed READ readFailed NOTIFY changed)
  Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
  /// A setup is in progress: the key and the QR code show.
  Q_PROPERTY(bool settingUp READ settingUp NOTIFY changed)
  Q_PROPERTY(QString secret READ secret NOTIFY changed)
  Q_PROPERTY(QString uri READ uri NOTIFY changed)

public:
  explicit TwoStepModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  bool loaded() const { return enabled_.has_value(); }
  bool readFailed() const { return readFailed_; }
  bool enabled() const { return enabled_.value_or(false); }
  bool settingUp() const { return !secret_.isEmpty(); }
  QString secret() const { return secret_; }
  QString uri() const { return uri_; }

  /// GET /me/account.
  Q_INVOKABLE void load();
  /// Starts a setup (POST /me/totp/setup); nothing while busy or on.
  Q_INVOKABLE void turnOn();
  /// The six digits of the field: turns the factor on when off, off when on.
  Q_INVOKABLE void submit(const QString& code);
  /// Puts the key on the clipboard.
  Q_INVOKABLE void copySecret();

  static constexpr int kCodeLength = 6;

signals:
  /// The code field is to be emptied (after every answer to a code).
  void codeCleared();

private:
  void toast(const QString& en, const QString& fa);

  std::optional<bool> enabled_;
  bool readFailed_ = false;
  QString secret_;
  QString uri_;
};

} // namespace quorel
