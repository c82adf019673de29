#include "features/onboarding/qml/onboarding_model.h"

#include "account/session_notifier.h"
#include "base/log.h"
#include "base/ordered_json.h"
#include "base/qml_scope.h"
#include "chat/api/account_api.h"
#include "features/onboarding/qml/profile_photo.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "net/api_client.h"
#include "net/api_error.h"

#include <QJsonObject>
#include <QPointer>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorel {

OnboardingModel::OnboardingModel(QObject* parent)
    : QObject(parent)
{
  connect(&usernameField_, &UsernameFieldModel::reported, this, [this](const QString&, bool ok) {
    usernameOk_ = ok;
    emit changed();
  });
}

OnboardingModel::~OnboardingModel() = default;

void OnboardingModel::componentComplete()
{
  if (scope_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope);
}

void OnboardingModel::attach(Scope& scope)
{
  scope_.attach(scope);
  usernameField_.attach(scope);
  usernameOk_ = !usernameField_.text().isEmpty();
  connect(&scope.read(sessionProvider), &SessionNotifier::changed, this, &OnboardingModel::changed);
  connect(&scope.read(languageProvider), &Language::changed, this, &OnboardingModel::changed);
  emit changed();
}

OnboardingModel::Page OnboardingModel::page() const
{
  return done_ ? WelcomePage : namePage_ ? NamePage : UsernamePage;
}

void OnboardingModel::setFirst(const QString& first)
{
  if (first_ == first)
    return;
  first_ = first;
  emit changed();
}

void OnboardingModel::setLast(const QString& last)
{
  if (last_ == last)
    return;
  last_ = last;
  emit changed();
}

const Session* OnboardingModel::session() const
{
  const SessionNotifier* session = scope_.read(sessionProvider);
  return session && session->session() ? &*session->session() : nullptr;
}

QString OnboardingModel::avatarUrl() const
{
  const Session* session = this->session();
  if (!session)
    return {};
  const Session& s = *session;
  return s.absolute(s.profile.avatarUrl);
}

QString OnboardingModel::displayName() const
{
  const Session* session = this->session();
  if (!session)
    return first_.trimmed();
  const Profile& p = session->profile;
  return p.displayName.isEmpty() ? (first_.trimmed() + u' ' + last_.trimmed()).trimmed()
                                 : p.displayName;
}

qint64 OnboardingModel::userId() const
{
  const Session* session = this->session();
  return session ? session->profile.id : 0;
}

QString OnboardingModel::welcomeTitle() const
{
  const Language* language = scope_.read(languageProvider);
  if (!language)
    return {};
  QString name;
  if (const Session* session = this->session())
    name = session->profile.firstName;
  if (name.isEmpty())
    name = first_.trimmed();
  // A Latin name isolated, so that the Persian sentence keeps its direction.
  const QString isolated = QChar(0x2068) + name + QChar(0x2069);
  return language->s().t(u"Welcome, "_s + name + u"!"_s, isolated + u"، خوش آمدید!"_s);
}

void OnboardingModel::toastFailure(const QString& en, const QString& fa)
{
  Scope* scope = scope_.get();
  if (scope)
    scope->read(toastsProvider).show(scope->read(languageProvider).s().t(en, fa));
}

// ---- the username ----

void OnboardingModel::saveUsername()
{
  if (!scope_ || busy_ || !usernameOk_)
    return;
  runSaveUsername(usernameField_.text().trimmed());
}

QCoro::Task<> OnboardingModel::runSaveUsername(QString name)
{
  QPointer<OnboardingModel> self(this);
  Scope* scope = scope_.get();
  if (!scope)
    co_return;
  SessionNotifier* session = &scope->read(sessionProvider);
  bool saved = false;
  if (session->session() && name == session->session()->profile.username) {
    // The suggested name kept as it is: nothing to store.
    saved = true;
  } else {
    busy_ = true;
    emit changed();
    try {
      QCoro::Task<Profile> storing = scope->read(accountApiProvider).setUsername(name);
      const Profile profile = co_await std::move(storing);
      if (!self)
        co_return;
      if (SessionNotifier* now = scope_.read(sessionProvider))
        now->updateProfile(profile);
      saved = true;
    } catch (const ApiError& e) {
      if (!self || e.kind() == ApiError::Kind::Cancelled)
        co_return;
      if (e.status() == 409 && e.code() == u"reserved")
        toastFailure(u"This ID is reserved"_s,
                     u"این نام رزرو شده است و نمی\u200Cشود آن را برداشت"_s);
      else if (e.status() == 409)
        toastFailure(u"This ID is taken"_s, u"قبلاً گرفته شده است"_s);
      else if (e.status() == 400)
        toastFailure(u"5–32 letters, digits or _, starting with a letter"_s,
                     u"۵ تا ۳۲ حرف انگلیسی، عدد یا _ و شروع با حرف"_s);
      else
        toastFailure(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
    }
  }
  if (!self)
    co_return;
  busy_ = false;
  namePage_ = saved;
  emit changed();
}

void OnboardingModel::backToUsername()
{
  namePage_ = false;
  emit changed();
}

// ---- the name ----

void OnboardingModel::save()
{
  if (!scope_ || busy_ || first_.trimmed().isEmpty())
    return;
  runSave(first_.trimmed(), last_.trimmed());
}

QCoro::Task<> OnboardingModel::runSave(QString first, QString last)
{
  QPointer<OnboardingModel> self(this);
  Scope* scope = scope_.get();
  if (!scope)
    co_return;
  busy_ = true;
  emit changed();
  try {
    QCoro::Task<Profile> storing =
        scope->read(accountApiProvider)
            .updateProfile(
                OrderedJson::object().insert(u"first_name"_s, first).insert(u"last_name"_s, last));
    const Profile profile = co_await std::move(storing);
    if (!self)
      co_return;
    done_ = true;
    emit changed();
    if (SessionNotifier* session = scope_.read(sessionProvider))
      session->updateProfile(profile);
  } catch (const ApiError& e) {
    if (self && e.kind() != ApiError::Kind::Cancelled)
      toastFailure(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
  }
  if (!self)
    co_return;
  busy_ = false;
  emit changed();
}

void OnboardingModel::start()
{
  if (Scope* scope = scope_.get())
    appGo(*scope, u"/"_s);
}

// ---- the photo ----

void OnboardingModel::setPhoto(const QUrl& file)
{
  if (!scope_ || !file.isLocalFile())
    return;
  runPhoto(file.toLocalFile());
}

QCoro::Task<> OnboardingModel::runPhoto(QString path)
{
  QPointer<OnboardingModel> self(this);
  Scope* scope = scope_.get();
  if (!scope)
    co_return;
  uploading_ = true;
  emit changed();
  bool ok = false;
  try {
    const std::optional<HttpRequest> upload = avatarUpload(path);
    if (upload) {
      QCoro::Task<Profile> sending = scope->read(accountApiProvider).uploadAvatar(*upload);
      const Profile profile = co_await std::move(sending);
      if (!self)
        co_return;
      if (SessionNotifier* session = scope_.read(sessionProvider))
        session->updateProfile(profile);
      ok = true;
    }
  } catch (const ApiError& e) {
    if (e.kind() == ApiError::Kind::Cancelled)
      co_return;
    logFailure(u"profile photo upload failed: ", e.describe());
  }
  if (!self)
    co_return;
  uploading_ = false;
  emit changed();
  if (!ok)
    toastFailure(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
}

} // namespace quorel
