#include "features/login/qml/credentials_model.h"

#include "account/session_notifier.h"
#include "base/log.h"
#include "net/api_error.h"

namespace quorel {

using login::Problem;

CredentialsModel::CredentialsModel(QObject* parent)
    : ScreenModel(parent)
{}

void CredentialsModel::setServerJson(const QVariantMap& json)
{
  serverJson_ = json;
  server_.reset();
  try {
    if (!json.isEmpty())
      server_ = ServerInfo::fromJson(QJsonObject::fromVariantMap(json));
  } catch (const ApiError&) {
    // Not a workspace: the form cannot be sent.
  }
  emit changed();
}

void CredentialsModel::setServer(const ServerInfo& info)
{
  setServerJson(info.toJson().toJsonValue().toObject().toVariantMap());
}

void CredentialsModel::setUser(const QString& user)
{
  if (user_ == user)
    return;
  user_ = user;
  emit changed();
}

void CredentialsModel::setPassword(const QString& password)
{
  if (password_ == password)
    return;
  password_ = password;
  emit changed();
}

QString CredentialsModel::otherErrorText(const S& s) const
{
  return login::problemText(s, problem_);
}

void CredentialsModel::submit()
{
  SessionNotifier* session = scope_.read(sessionProvider);
  if (!session || !canSubmit() || !server_)
    return;
  problem_ = Problem::None;
  run([session = QPointer(session), info = *server_, user = user_,
       password = password_] { return session->login(info, user, password); },
      [] {}, {.failed = [this](const std::exception& e) {
        if (const auto* failure = dynamic_cast<const LoginFailure*>(&e)) {
          problem_ = failure->rejected ? Problem::WrongCredentials : Problem::Unreachable;
          fail(e);
        } else if (const auto* api = dynamic_cast<const ApiError*>(&e)) {
          logFailure(u"sign-in failed: ", api->describe());
        } else {
          logFailure(u"sign-in failed: ", QString::fromUtf8(e.what()));
        }
      }});
}

} // namespace quorel
