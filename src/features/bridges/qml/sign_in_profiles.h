#pragma once

// The web profiles of the bridges' sign-in pages: one per account and network, apart from the
// account's own web profile (platform/web/web_engine.h), so that one network's sign-in page can
// read no other network's site, nor any other account's. Their cookies and site data stay
// (persistent, like a browser's) until the account signs out; then every profile of it, and its
// storage on disk, is deleted.
//
//   SignInProfiles& profiles = SignInProfiles::instance();
//   QQuickWebEngineProfile* p = profiles.profile(session, u"instagram"_s);
//   profiles.jar(p)->value(address, u"sessionid"_s);   // what the profile's store reported
//   profiles.forget(session);                          // at sign-out
//
// The storage name comes from accountPrefKey, with the network hashed too: it shows neither
// the account nor the network. Each profile's cookie store is mirrored from the first moment
// (CookieJarMirror), since the store has no call that reads cookies back. The profile's user
// agent is the step's for one sign-in (`setUserAgent`), or the engine's own; one sign-in page
// per profile at a time.
//
// `signInAccountWatchProvider` (a window's scope) calls forget() when the window's account
// signs out or another account signs in; a sign-in page reads it, so the window that used one
// hears its sign-out.

#include "account/session.h"
#include "base/scope.h"
#include "features/bridges/cookie_login.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class QQuickWebEngineProfile;

namespace quorel {

class SignInProfiles
{
public:
  static SignInProfiles& instance();

  /// "signin-" + the account's hash + "-" + the network's hash.
  static QString storageName(const Session& session, const QString& network);
  /// The folder name every profile of the account starts with.
  static QString accountPrefix(const Session& session);

  /// The profile of `network` for the account of `session`, made on its first ask.
  QQuickWebEngineProfile* profile(const Session& session, const QString& network);
  /// The mirror of a profile's cookies; null for a profile this registry did not make.
  const CookieJarMirror* jar(const QQuickWebEngineProfile* profile) const;
  /// The profile presents `agent`, or its engine's own for an empty text.
  void setUserAgent(QQuickWebEngineProfile* profile, const QString& agent);
  /// Deletes every profile of the account, its cookies, cache and storage (also what an
  /// earlier run left on disk).
  void forget(const Session& session);

private:
  struct Entry
  {
    QPointer<QQuickWebEngineProfile> profile;
    std::unique_ptr<CookieJarMirror> jar;
    QString engineAgent;
  };
  std::map<QString, Entry> entries_;
};

/// Hears a window's sign-outs for SignInProfiles.
class SignInAccountWatch : public QObject
{
  Q_OBJECT
public:
  explicit SignInAccountWatch(Scope& scope, QObject* parent = nullptr);

private:
  void sessionChanged();

  Scope& scope_;
  std::optional<Session> last_;
};

extern const Provider<SignInAccountWatch> signInAccountWatchProvider;

} // namespace quorel
