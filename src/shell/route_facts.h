#pragma once

// What the router asks of the rest of the application: the session, public ids, the account's
// cache and the explore views. The account's services fill it in (`routeFactsProvider` is
// overridden by them, and by tests); the default knows nothing: signed out, numeric ids only.

#include "base/scope.h"
#include "chat/api/post_ref.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace quorel {

/// A public page under one path segment: a user's or a room's.
struct PublicPage
{
  qint64 id = 0;
  bool user = false;
};

/// The person or room an explore address names (its place otherwise is the explore views').
struct ExploreTarget
{
  enum class Kind
  {
    None,
    User,
    Room
  };
  Kind kind = Kind::None;
  qint64 id = 0;
  QString tab;
  bool review = false;
  bool apply = false;
};

class RouteFacts : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;

  // The session.
  /// A session exists.
  virtual bool signedIn() const { return false; }
  /// A session exists whose profile is not a guest and whose display name is empty after
  /// trimming.
  virtual bool needsSetup() const { return false; }
  /// The account's repository exists.
  virtual bool hasAccount() const { return signedIn(); }

  // Public ids.
  /// The room a path segment names: a decimal number, else a learned public id, else 0.
  virtual qint64 roomOf(const QString& id) const;
  /// The user a path segment names: a decimal number, else a learned public id, else 0.
  virtual qint64 userOf(const QString& id) const;
  virtual std::optional<PostRef> postOf(const QString& code) const;
  /// The learned public code of a post, or none.
  virtual std::optional<QString> postCode(qint64 room, qint64 seq) const;
  virtual std::optional<PublicPage> pageOf(const QString& segment) const;
  virtual std::optional<QString> kindOf(qint64 room) const;
  virtual std::optional<QString> roomPid(qint64 room) const;
  /// The location under which the same thing must be shown, or none when `location` is
  /// already canonical.
  virtual QCoro::Task<std::optional<QString>> canonicalLocation(const QString& location);

  // The account's cache and the server.
  /// The room's type from the local database; none when it is not stored. The router gives
  /// it 3 s.
  virtual QCoro::Task<std::optional<QString>> localRoomType(qint64 room);
  /// The room's kind as the server tells it; none when unknown. The router gives it 8 s.
  virtual QCoro::Task<std::optional<QString>> remoteRoomKind(qint64 room);

  // Explore.
  /// The last section the home screen showed ("chats", "explore", ...).
  virtual QString lastSection() const { return {}; }
  /// A room's public page: its public name or id when known, else "/explore/room/<id>".
  virtual QString roomPath(qint64 room) const;
  /// A person's page: "/" and the public name or id when known, else "/profile/<id>".
  virtual QString userPath(qint64 user) const;
  /// A post's page: "/post/<room>/<seq>" here; with a learned code "/post/<code>", under the
  /// post's learned page "/<page>/post/<code>".
  virtual QString postPath(qint64 room, qint64 seq) const;
  /// The person or room an explore address names (ExploreLocation::parse over these facts).
  ExploreTarget exploreTarget(const QString& location) const;

  // Sign-in.
  /// A referral link set the window's referral code (sent with the sign-in code check).
  virtual void referralSet(const QString& code) { Q_UNUSED(code) }

signals:
  /// The session changed (signed in or out, or the profile's display name).
  void sessionChanged();
};

extern const Provider<RouteFacts> routeFactsProvider;

} // namespace quorel
