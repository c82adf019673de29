#pragma once

// The username-and-password step of sign-in, for one probed workspace.
//
//   CredentialsModel { id: form; server: flow.passwordServer }
//   TextField { onTextEdited: form.user = text }
//   KitButton { enabled: form.canSubmit; onClicked: form.submit() }
//
// A successful sign-in changes the window's session; the router then leaves /login.

#include "account/session.h"
#include "base/screen_model.h"
#include "features/login/qml/login_texts.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

class CredentialsModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The probed workspace: a ServerInfo in its JSON form.
  Q_PROPERTY(QVariantMap server READ serverJson WRITE setServerJson NOTIFY changed)
  Q_PROPERTY(QString user READ user WRITE setUser NOTIFY changed)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
  /// A username (not only blanks) and a password (any text) are typed.
  Q_PROPERTY(bool valid READ valid NOTIFY changed)
  Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)

public:
  explicit CredentialsModel(QObject* parent = nullptr);

  QString user() const { return user_; }
  void setUser(const QString& user);
  QString password() const { return password_; }
  void setPassword(const QString& password);
  bool valid() const { return !user_.trimmed().isEmpty() && !password_.isEmpty(); }
  bool canSubmit() const { return !busy() && valid(); }
  login::Problem problem() const { return problem_; }
  QVariantMap serverJson() const { return serverJson_; }
  void setServerJson(const QVariantMap& json);
  const std::optional<ServerInfo>& server() const { return server_; }
  void setServer(const ServerInfo& info);

  Q_INVOKABLE void submit();

protected:
  QString otherErrorText(const S& s) const override;

private:
  QVariantMap serverJson_;
  std::optional<ServerInfo> server_;
  QString user_;
  QString password_;
  login::Problem problem_ = login::Problem::None;
};

} // namespace quorel
