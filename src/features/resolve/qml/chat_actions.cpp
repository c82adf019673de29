#include "features/resolve/qml/chat_actions.h"

#include "chat/chat_repository.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace quorel {

QCoro::Task<> sendText(ChatRepository& repo, qint64 room, QString text, QString authorName,
                       QList<Upload> files)
{
  // The message shows in the chat at once and goes through the outbox; only a refusal (or,
  // with files, a failed upload) is reported here. A text that could not reach the server
  // waits for the next flush.
  SendOptions options;
  options.files = std::move(files);
  auto sending = repo.send(room, std::move(text), std::move(authorName), std::move(options));
  const QString clientMsgId = co_await sending;
  auto reading = repo.localMessage(clientMsgId);
  const std::optional<db::Message> left = co_await reading;
  if (left && left->state == 2)
    throw std::runtime_error("the message was not accepted");
}

} // namespace quorel
