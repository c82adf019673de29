/*
 * Asks the account's chat repository for the direct chat with a user and passes the room id it
 * returns on through the signal; without a repository nothing happens.
 */
#include "features/newchat/qml/new_message_model.h"

#include "chat/chat_repository.h"
#include "chat/repository_provider.h"

namespace quorel {

void NewMessageModel::openDirect(qint64 userId)
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  if (!repo)
    return;
  run([repo, userId] { return repo->openDirect(userId); },
      [this](qint64 roomId) { emit opened(roomId); },
      {.busy = false, .failed = [](const std::exception&) {}, .lane = 1});
}

} // namespace quorel
