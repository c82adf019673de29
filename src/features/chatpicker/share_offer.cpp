#include "features/chatpicker/share_offer.h"

#include "core/share/share_in.h"
#include "data/repository/repository_provider.h"
#include "data/session/session_notifier.h"
#include "features/chatpicker/pick_chats.h"
#include "features/resolve/chat_actions.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QCoro::Task<> sendShared(Scope& scope, qint64 room, SharedContent content)
{
  ChatRepository* repo = scope.read(repositoryProvider).get();
  if (!repo)
    throw std::runtime_error("signed out");
  // PLACEHOLDER: files go with the repository's uploads once sending has them; until then a
  // share with files is not sent (and "Sent" is not shown).
  if (!content.files.isEmpty())
    throw std::runtime_error("files cannot be sent yet");
  const std::optional<Session>& session = scope.read(sessionProvider).session();
  auto sending =
      sendText(*repo, room, content.text, session ? session->profile.displayName : QString());
  co_await sending;
}

} // namespace

void offerSharesThroughPicker(Scope& scope)
{
  ShareIn& share = scope.read(shareInProvider);
  share.setPicker([&scope] { return pickChatsToSend(scope); });
  share.setSender([&scope](qint64 room, SharedContent content) {
    return sendShared(scope, room, std::move(content));
  });
}

} // namespace quorel
