/*
 * Connects the share queue to the chat picker and to the repository by installing two callbacks on
 * ShareIn. ShareIn calls the first for the room ids and the second once for each chosen room. Both
 * hold the scope by reference, so it must outlive their use.
 */
#include "features/chatpicker/qml/share_offer.h"

#include "account/session_notifier.h"
#include "chat/repository_provider.h"
#include "features/chatpicker/qml/pick_chats.h"
#include "features/chatpicker/share_in.h"
#include "features/resolve/qml/chat_actions.h"

#include <QFileInfo>
#include <QMimeDatabase>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QCoro::Task<> sendShared(Scope& scope, qint64 room, SharedContent content)
{
  ChatRepository* repo = scope.read(repositoryProvider).get();
  // The repository is read anew for each room. The exception reaches ShareIn::offer(), which
  // counts this room as failed and goes on with the next.
  if (!repo)
    throw std::runtime_error("signed out");
  // The text and the files go as one message.
  QList<Upload> files;
  const QMimeDatabase types;
  for (const QString& path : std::as_const(content.files)) {
    // A file of unknown type gets the database's default type and is uploaded without a mime.
    const QMimeType type = types.mimeTypeForFile(path);
    files.append(Upload{.name = QFileInfo(path).fileName(),
                        .path = path,
                        .mime = type.isDefault() ? std::nullopt : std::optional(type.name())});
  }
  const std::optional<Session>& session = scope.read(sessionProvider).session();
  auto sending = sendText(*repo, room, content.text,
                          session ? session->profile.displayName : QString(), files);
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
