#include "chat/lock_state.h"

#include "chat/chat_repository.h"
#include "chat/repository_provider.h"

namespace quorel {

LockState::LockState(ChatRepository* repo)
    : repo_(repo)
{
  if (!repo)
    return;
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

} // namespace quorel
