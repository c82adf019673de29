#include "features/bridges/qml/sign_in_profiles.h"

#include "account/account_prefs.h"
#include "account/session_notifier.h"
#include "platform/web/web_engine.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QQuickWebEngineProfile>
#include <QStandardPaths>
#include <QWebEngineCookieStore>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// The account of a session as the profiles' names know it.
QString signInAccountKey(const Session& session)
{
  return accountPrefKey(u"signin", session);
}

void removeSignInFolders(const QString& parent, const QString& prefix)
{
  QDir dir(parent);
  if (!dir.exists())
    return;
  const QStringList names = dir.entryList({prefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& name : names)
    QDir(dir.filePath(name)).removeRecursively();
}

} // namespace

SignInProfiles& SignInProfiles::instance()
{
  static SignInProfiles profiles;
  return profiles;
}

QString SignInProfiles::accountPrefix(const Session& session)
{
  QString key = signInAccountKey(session);
  key.replace(u'.', u'-');
  return key + u'-';
}

QString SignInProfiles::storageName(const Session& session, const QString& network)
{
  const QByteArray hash =
      QCryptographicHash::hash(network.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  return accountPrefix(session) + QString::fromLatin1(hash);
}

QQuickWebEngineProfile* SignInProfiles::profile(const Session& session, const QString& network)
{
  const QString name = storageName(session, network);
  Entry& entry = entries_[name];
  if (entry.profile)
    return entry.profile;
  // Kept until the account signs out, or the application object goes.
  QQuickWebEngineProfile* made = newWebProfile(name, QCoreApplication::instance());
  entry.profile = made;
  entry.jar = std::make_unique<CookieJarMirror>();
  entry.engineAgent = made->httpUserAgent();
  CookieJarMirror* jar = entry.jar.get();
  QWebEngineCookieStore* store = made->cookieStore();
  QObject::connect(store, &QWebEngineCookieStore::cookieAdded, made,
                   [jar](const QNetworkCookie& cookie) { jar->add(cookie); });
  QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, made,
                   [jar](const QNetworkCookie& cookie) { jar->remove(cookie); });
  // What an earlier run stored arrives as additions.
  store->loadAllCookies();
  return made;
}

const CookieJarMirror* SignInProfiles::jar(const QQuickWebEngineProfile* profile) const
{
  if (!profile)
    return nullptr;
  const auto it = entries_.find(profile->storageName());
  return it != entries_.end() && it->second.profile == profile ? it->second.jar.get() : nullptr;
}

void SignInProfiles::setUserAgent(QQuickWebEngineProfile* profile, const QString& agent)
{
  if (!profile)
    return;
  const auto it = entries_.find(profile->storageName());
  if (it == entries_.end() || it->second.profile != profile)
    return;
  profile->setHttpUserAgent(agent.isEmpty() ? it->second.engineAgent : agent);
}

void SignInProfiles::forget(const Session& session)
{
  const QString prefix = accountPrefix(session);
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->first.startsWith(prefix)) {
      ++it;
      continue;
    }
    if (QQuickWebEngineProfile* profile = it->second.profile) {
      profile->cookieStore()->deleteAllCookies();
      profile->clearHttpCache();
      delete profile;
    }
    it = entries_.erase(it);
  }
  // The folders of every run: the engine keeps a profile's storage and cache under its name.
  const QString engine = u"/QtWebEngine"_s;
  removeSignInFolders(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + engine,
                      prefix);
  removeSignInFolders(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + engine,
                      prefix);
}

SignInAccountWatch::SignInAccountWatch(Scope& scope, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , last_(scope.read(sessionProvider).session())
{
  connect(&scope.read(sessionProvider), &SessionNotifier::changed, this,
          &SignInAccountWatch::sessionChanged);
}

void SignInAccountWatch::sessionChanged()
{
  const std::optional<Session>& now = scope_.read(sessionProvider).session();
  if (last_ && (!now || signInAccountKey(*now) != signInAccountKey(*last_)))
    SignInProfiles::instance().forget(*last_);
  last_ = now;
}

const Provider<SignInAccountWatch> signInAccountWatchProvider{
    [](Scope& s) { return std::make_unique<SignInAccountWatch>(s); }, "signInAccountWatch"};

} // namespace quorel
