/*
 * Turns a load that found no repository into a retry once one can be read. Each request sets or
 * clears the wait, so a later load that finds a repository, or wants none, cancels it.
 */
#include "features/explore/repository_wait.h"

#include "account/account_slot.h"
#include "base/scope.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"

#include <QTimer>

namespace quorel {

void RepositoryWait::watch(Scope& scope, QObject* context, std::function<void()> retry)
{
  context_ = context;
  scope_ = &scope;
  retry_ = std::move(retry);
  QObject::connect(&scope.read(accountSlotProvider), &AccountSlot::changed, context,
                   [this] { changed(); });
  QObject::connect(&scope, &Scope::invalidated, context, [this](const ProviderBase* provider) {
    if (provider == &repositoryProvider)
      changed();
  });
}

ChatRepository* RepositoryWait::repository(Scope* scope, bool wanted)
{
  ChatRepository* repo = current(scope);
  awaiting_ = scope && wanted && !repo;
  return repo;
}

ChatRepository* RepositoryWait::current(Scope* scope)
{
  return scope ? scope->read(repositoryProvider).get() : nullptr;
}

void RepositoryWait::changed()
{
  if (!awaiting_ || scheduled_ || !context_)
    return;
  // Several signals in one turn share a single timer; the wait and the repository are tested again
  // when it fires, as either may have changed.
  scheduled_ = true;
  QTimer::singleShot(0, context_.data(), [this] {
    scheduled_ = false;
    if (awaiting_ && current(scope_.data()) && retry_)
      retry_();
  });
}

} // namespace quorel
