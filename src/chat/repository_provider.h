#pragma once

// repositoryProvider: the signed-in account's ChatRepository of this window, or none while
// signed out. connectionProvider: what the connection banner shows of its realtime link.
//
//   ChatRepository* repo = scope.read(repositoryProvider).get();
//   if (!repo) return; // signed out
//
// The repository is keyed by the session's server and profile id: a sign-in to another
// account or server (or a sign-out) disposes it and the next read builds a new one with its
// own database connection and realtime link. New tokens or profile details do not. A new
// API client (another server) rebuilds it too. Disposal: push first, then the repository.
// While it lives, its database and realtime client are in the window's account slot
// (accountSlotProvider), which screens that only watch read.

#include "base/scope.h"
#include "chat/chat_repository.h"
#include "net/realtime/connection_state.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace quorel {

class AccountSlot;
class PushService;
class SessionNotifier;

/// The value of repositoryProvider.
class AccountRepository : public QObject
{
  Q_OBJECT
public:
  AccountRepository() = default;
  /// Puts the repository's database and realtime client into `slot` until it goes.
  AccountRepository(QString key, std::unique_ptr<ChatRepository> repository,
                    std::unique_ptr<PushService> push, AccountSlot& slot);
  ~AccountRepository() override;

  /// The repository, none while signed out.
  ChatRepository* get() const { return repository_.get(); }
  PushService* push() const { return push_.get(); }
  /// "<server>|<profile id>", empty while signed out.
  const QString& key() const { return key_; }

  /// The key of a session state: server, "|", profile id; empty without a session.
  static QString keyOf(const SessionNotifier& session);

private:
  QString key_;
  std::unique_ptr<ChatRepository> repository_;
  std::unique_ptr<PushService> push_;
  QPointer<AccountSlot> slot_;
};

extern const Provider<AccountRepository> repositoryProvider;
extern const Provider<ConnectionState> connectionProvider;

} // namespace quorel
