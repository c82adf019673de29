#pragma once

// The revision of the account's chat locks and protected bots: screens that show whether a
// chat is locked or protected rebuild on changed() and then read the repository
// (isLocked, roomLocks, isProtectedChat).
//
//   LockState& locks = scope.read(lockStateProvider);
//   connect(&locks, &LockState::changed, this, &RoomMenu::rebuild);
//
// relockInBackground(repo) makes every chat opened with its code ask for it again once the
// application goes to the background (AwayWatch, features/away/away_watch.h); repositoryProvider
// sets it up for each repository.

#include "base/scope.h"
#include "features/away/away_watch.h"

#include <QObject>
#include <QPointer>

namespace quorel {

class ChatRepository;

class LockState : public QObject
{
  Q_OBJECT
  Q_PROPERTY(int revision READ revision NOTIFY changed)
public:
  /// Without a repository the revision stays 0.
  explicit LockState(ChatRepository* repo);
  /// 0 at first, one more for every change of the repository's lock state.
  int revision() const { return revision_; }

signals:
  void changed(int revision);

private:
  QPointer<ChatRepository> repo_;
  int revision_ = 0;
};

/// Rebuilt (revision back to 0) with the repository.
extern const Provider<LockState> lockStateProvider;

/// Calls repo->relock() whenever the application goes to the background (`away` says when:
/// every window minimised or hidden, the screen locked, the system about to sleep), for as
/// long as the repository lives.
void relockInBackground(ChatRepository* repo, AwayWatch& away = AwayWatch::instance());

} // namespace quorel
