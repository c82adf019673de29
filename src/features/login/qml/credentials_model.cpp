#include "features/login/qml/credentials_model.h"

#include "account/session_notifier.h"
#include "base/log.h"
#include "base/qml_scope.h"
#include "l10n/language.h"
#include "net/api_error.h"

#include <QPointer>
#include <QQmlEngine>

namespace quorel {

using login::Problem;

CredentialsModel::CredentialsModel(QObject* parent)
    : QObject(parent)
{}

void CredentialsModel::componentComplete()
{
  if (session_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope);
}

void CredentialsModel::attach(Scope& scope)
{
  session_ = &scope.read(sessionProvider);
  language_ = &scope.read(languageProvider);
  connect(language_, &Language::changed, this, &CredentialsModel::changed);
  emit changed();
}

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

QString CredentialsModel::error() const
{
  return language_ ? login::problemText(language_->s(), problem_) : QString();
}

void CredentialsModel::submit()
{
  if (!session_ || !canSubmit() || !server_)
    return;
  run(user_, password_);
}

QCoro::Task<> CredentialsModel::run(QString user, QString password)
{
  QPointer<CredentialsModel> self(this);
  SessionNotifier* session = session_;
  busy_ = true;
  problem_ = Problem::None;
  emit changed();
  const ServerInfo info = *server_;
  Problem problem = Problem::None;
  try {
    QCoro::Task<> signingIn = session->login(info, user, password);
    co_await std::move(signingIn);
  } catch (const LoginFailure& failure) {
    problem = failure.rejected ? Problem::WrongCredentials : Problem::Unreachable;
  } catch (const ApiError& e) {
    if (e.kind() != ApiError::Kind::Cancelled)
      logFailure(u"sign-in failed: ", e.describe());
  }
  if (!self)
    co_return;
  busy_ = false;
  problem_ = problem;
  emit changed();
}

} // namespace quorel
