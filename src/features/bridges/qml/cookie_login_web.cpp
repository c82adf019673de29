// CookieLoginModel's side in the web engine: its profile, its view and the page it reads.

#include "account/session_notifier.h"
#include "base/log.h"
#include "features/bridges/qml/cookie_login_model.h"
#include "features/bridges/qml/sign_in_profiles.h"
#include "platform/web/web_rules.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickWebEngineProfile>
#include <QWebEngineCookieStore>
#include <QWebEngineScript>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// The header recorder, read once per process; empty when it is missing.
const QString& headerRecorderScript()
{
  static const QString script = [] {
    QFile file(u":/assets/bridges/header_recorder.js"_s);
    if (!file.open(QIODevice::ReadOnly)) {
      logFailure(u"bridges: ", u"the header recorder is missing"_s);
      return QString();
    }
    return QString::fromUtf8(file.readAll());
  }();
  return script;
}

/// The sign-in page as a web view (CookieLoginPage.qml's SignInWebView) shows it.
class SignInWebPage final : public CookieLoginPageAccess
{
public:
  SignInWebPage(QObject* view, QQuickWebEngineProfile* profile)
      : view_(view)
      , profile_(profile)
  {}

  void run(int ticket, const QString& script) override
  {
    if (view_)
      QMetaObject::invokeMethod(view_, "evaluate", Q_ARG(QVariant, ticket),
                                Q_ARG(QVariant, script));
  }
  const CookieJarMirror* jar() const override
  {
    return profile_ ? SignInProfiles::instance().jar(profile_) : nullptr;
  }
  void setCookie(const QNetworkCookie& cookie, const QUrl& origin) override
  {
    if (profile_)
      profile_->cookieStore()->setCookie(cookie, origin);
  }

private:
  QPointer<QObject> view_;
  QPointer<QQuickWebEngineProfile> profile_;
};

} // namespace

QObject* CookieLoginModel::profile()
{
  const SessionNotifier* session = scope_.read(sessionProvider);
  if (!session || !session->session() || network_.isEmpty())
    return nullptr;
  // The window that opened a sign-in page hears its account's sign-out.
  scope_.read(signInAccountWatchProvider);
  SignInProfiles& profiles = SignInProfiles::instance();
  QQuickWebEngineProfile* made = profiles.profile(*session->session(), network_);
  profiles.setUserAgent(made, userAgent());
  profileName_ = made->storageName();
  return made;
}

void CookieLoginModel::attachView(QObject* view)
{
  releaseView();
  if (!view)
    return;
  auto* profile =
      qobject_cast<QQuickWebEngineProfile*>(view->property("profile").value<QObject*>());
  if (!profile || SignInProfiles::instance().jar(profile) == nullptr) {
    logFailure(u"bridges: ", u"the sign-in view has no sign-in profile"_s);
    return;
  }
  profileName_ = profile->storageName();
  web::Admissions::instance().openOutside(profileName_);
  outsideOpen_ = true;
  // The recorder, at the start of every main-frame document, before the page's own scripts, in
  // the page's world.
  QWebEngineScript recorder;
  recorder.setName(u"quorel-header-recorder"_s);
  recorder.setSourceCode(headerRecorderScript());
  recorder.setInjectionPoint(QWebEngineScript::DocumentCreation);
  recorder.setWorldId(QWebEngineScript::MainWorld);
  recorder.setRunsOnSubFrames(false);
  auto* scripts = view->property("userScripts").value<QObject*>();
  if (!scripts || !QMetaObject::invokeMethod(scripts, "insert", Q_ARG(QWebEngineScript, recorder)))
    logFailure(u"bridges: ", u"the sign-in view takes no recorder"_s);
  // The engine sends the profile's agent with the requests, but a page's scripts keep reading
  // the engine's own from the navigator: they read the step's too.
  if (scripts && !userAgent().isEmpty()) {
    QByteArray agent = QJsonDocument(QJsonArray{userAgent()}).toJson(QJsonDocument::Compact);
    agent = agent.mid(1, agent.size() - 2);
    QWebEngineScript navigatorAgent;
    navigatorAgent.setName(u"quorel-user-agent"_s);
    navigatorAgent.setSourceCode(
        u"try{Object.defineProperty(Navigator.prototype,'userAgent',{configurable:true,"
        u"get:function(){return "_s +
        QString::fromUtf8(agent) + u";}});}catch(e){}"_s);
    navigatorAgent.setInjectionPoint(QWebEngineScript::DocumentCreation);
    navigatorAgent.setWorldId(QWebEngineScript::MainWorld);
    navigatorAgent.setRunsOnSubFrames(true);
    QMetaObject::invokeMethod(scripts, "insert", Q_ARG(QWebEngineScript, navigatorAgent));
  }
  ownPage_ = std::make_unique<SignInWebPage>(view, profile);
  setPage(ownPage_.get());
}

void CookieLoginModel::detachView(QObject* view)
{
  Q_UNUSED(view);
  releaseView();
}

void CookieLoginModel::releaseView()
{
  page_ = nullptr;
  ownPage_.reset();
  if (outsideOpen_) {
    web::Admissions::instance().closeOutside(profileName_);
    outsideOpen_ = false;
  }
}

} // namespace quorel
