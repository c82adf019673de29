/*
 * Turns the repository's lockChanged into a counted changed() and answers from the repository
 * whether given rooms are locked. anyLocked answers for the present moment; whenLocked waits on
 * LockState::changed and asks the repository again at each one. Both use lockedAmong, so room 0
 * never counts.
 */
#include "chat/lock_state.h"

#include "chat/chat_repository.h"
#include "chat/repository_provider.h"

#include <algorithm>
#include <memory>

namespace quorel {

LockState::LockState(ChatRepository* repo)
    : repo_(repo)
{
  if (!repo)
    return;
  // The count rises before the signal goes out, so a slot that reads revision() sees the number it
  // was passed.
  connect(repo, &ChatRepository::lockChanged, this, [this] { emit changed(++revision_); });
}

const Provider<LockState> lockStateProvider{
    [](Scope& scope) { return std::make_unique<LockState>(scope.read(repositoryProvider).get()); },
    "lockState"};

void relockInBackground(ChatRepository* repo, AwayWatch& away)
{
  if (repo)
    QObject::connect(&away, &AwayWatch::wentAway, repo, &ChatRepository::relock);
}

namespace {

bool lockedAmong(const ChatRepository& repo, const QList<qint64>& rooms)
{
  return std::any_of(rooms.begin(), rooms.end(),
                     [&repo](qint64 room) { return room != 0 && repo.isLocked(room); });
}

} // namespace

bool anyLocked(Scope& scope, const QList<qint64>& rooms)
{
  // Only a chat's content asks for the account.
  if (std::all_of(rooms.begin(), rooms.end(), [](qint64 room) { return room == 0; }))
    return false;
  const ChatRepository* repo = scope.read(repositoryProvider).get();
  return repo && lockedAmong(*repo, rooms);
}

void whenLocked(Scope& scope, QObject* owner, QList<qint64> rooms, std::function<void()> onLocked)
{
  // Zeros go before the empty check: {0, 0} connects nothing, {0, 5} watches room 5.
  rooms.removeAll(0);
  if (!owner || rooms.isEmpty() || !onLocked)
    return;
  ChatRepository* repo = scope.read(repositoryProvider).get();
  if (!repo)
    return;
  // The state goes with its repository (another account): the watch ends with it.
  auto link = std::make_shared<QMetaObject::Connection>();
  *link = QObject::connect(&scope.read(lockStateProvider), &LockState::changed, owner,
                           [link, repo = QPointer<ChatRepository>(repo), rooms = std::move(rooms),
                            onLocked = std::move(onLocked)] {
                             if (!repo || !lockedAmong(*repo, rooms))
                               return;
                             // Once: the watch ends before the caller acts.
                             const std::function<void()> act = onLocked;
                             // If the watch were still on, a lock change set off by the callback
                             // could run it again. The call below uses the local copy, so it does
                             // not need this lambda's captures once the connection is gone.
                             QObject::disconnect(*link);
                             act();
                           });
}

} // namespace quorel
