/*
 * Makes the reactions list of one message once roomId and seq are positive and a scope is
 * attached. Both setters and attach() call begin(), which returns until the last of these inputs
 * is there, so they may come in any order. The list is a child of the model and works through two
 * callbacks built here.
 */
#include "features/chat/qml/reactions_list_model.h"

#include "chat/api/messages_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/chat/reactions_list.h"
#include "l10n/s.h"
#include "net/api_error.h"

#include <QPointer>

namespace quorel {

ReactionsListModel::ReactionsListModel(QObject* parent)
    : ScreenModel(parent)
{}

ReactionsListModel::~ReactionsListModel() = default;

void ReactionsListModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  begin();
}

void ReactionsListModel::setRoomIdValue(double v)
{
  if (roomId_ == qint64(v))
    return;
  roomId_ = qint64(v);
  emit changed();
  begin();
}

void ReactionsListModel::setSeqValue(double v)
{
  if (seq_ == qint64(v))
    return;
  seq_ = qint64(v);
  emit changed();
  begin();
}

void ReactionsListModel::begin()
{
  // One sheet shows one message: the list starts once, when both are known.
  Scope* scope = scope_.get();
  // A list already made stays with its first message: later values of roomId or seq emit changed()
  // but do not reach it.
  if (list_ || !scope || roomId_ <= 0 || seq_ <= 0)
    return;
  const QPointer<ChatRepository> repo = scope->read(repositoryProvider).get();
  // The account's API is read for each page: the window keeps it, not this sheet.
  list_ = new ReactionsList(
      [scope = QPointer<Scope>(scope), room = roomId_,
       seq = seq_](QString emoji, std::optional<QString> after,
                   QObject* owner) -> QCoro::Task<ReactionsPage> {
        if (!scope)
          throw ApiError::cancelled();
        co_return co_await scope->read(messagesApiProvider)
            .reactions(room, seq, emoji, std::move(after), ReactionsList::kPageSize, owner);
      },
      [repo](const QString& link) { return repo ? repo->absolute(link) : link; }, this);
  if (const S* s = language())
    list_->setPersian(s->isFa());
  // Views hear of the list first, so they can bind to it before start() emits its first change.
  emit listChanged();
  list_->start();
}

} // namespace quorel
