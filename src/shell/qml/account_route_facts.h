#pragma once

// What the router knows of the signed-in account: the window's session, its public ids, its
// API client (canonical addresses, a room's kind from the server), the account's cache
// through its repository (a stored room's type) and the section the window last showed.

#include "base/scope.h"
#include "shell/route_facts.h"

namespace quorel {

class Pids;
class SessionNotifier;

class AccountRouteFacts : public RouteFacts
{
  Q_OBJECT
public:
  explicit AccountRouteFacts(Scope& scope, QObject* parent = nullptr);

  bool signedIn() const override;
  bool needsSetup() const override;
  QCoro::Task<std::optional<QString>> localRoomType(qint64 room) override;
  QCoro::Task<std::optional<QString>> remoteRoomKind(qint64 room) override;
  qint64 roomOf(const QString& id) const override;
  qint64 userOf(const QString& id) const override;
  std::optional<PostRef> postOf(const QString& code) const override;
  std::optional<QString> postCode(qint64 room, qint64 seq) const override;
  std::optional<PublicPage> pageOf(const QString& segment) const override;
  std::optional<QString> kindOf(qint64 room) const override;
  std::optional<QString> roomPid(qint64 room) const override;
  QCoro::Task<std::optional<QString>> canonicalLocation(const QString& location) override;
  QString lastSection() const override;
  QString roomPath(qint64 room) const override;
  QString userPath(qint64 user) const override;
  QString postPath(qint64 room, qint64 seq) const override;
  void referralSet(const QString& code) override;

private:
  /// The window's member of `provider`, read as no dependency of whatever is being built.
  template <class T> T& readUntracked(const Provider<T>& provider)
  {
    const Scope::Untracked untracked(scope_);
    return scope_.read(provider);
  }

  Scope& scope_;
  SessionNotifier& session_;
  Pids& pids_;
};

/// The router's facts of the window's account (the entry point installs them).
std::unique_ptr<RouteFacts> makeAccountRouteFacts(Scope& scope);

} // namespace quorel
