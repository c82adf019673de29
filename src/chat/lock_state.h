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
//
// What shows a chat's content outside its page (the media viewer, the PDF viewer, the forward
// picker) leaves as soon as the chat counts as locked again, so nothing of it stays over the gate:
//
//   if (anyLocked(scope, {roomId})) return nullptr;   // not opened over a locked chat
//   whenLocked(scope, route, {roomId}, [route] { route->close(); });

#include "base/scope.h"
#include "features/away/away_watch.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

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

/// True when one of `rooms` counts as locked (ChatRepository::isLocked) in the scope's account;
/// room 0 (none) never does.
bool anyLocked(Scope& scope, const QList<qint64>& rooms);

/// Runs `onLocked` once, on the first change of the account's locks after which one of `rooms`
/// counts as locked (relocked in the background, or locked on another device), for as long as
/// `owner` lives and the account stays. A room already locked is for the caller to see first
/// (anyLocked).
void whenLocked(Scope& scope, QObject* owner, QList<qint64> rooms, std::function<void()> onLocked);

} // namespace quorel
