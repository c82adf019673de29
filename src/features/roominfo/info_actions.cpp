/*
 * Blocks or unblocks a bot through the server and opens profile pages through the router.
 * Restarting a bot takes several requests in a row: unblock, open the direct chat, send "/start".
 * Scope and repository may disappear during any wait, so both are held weakly and checked again
 * before further use.
 */
#include "features/roominfo/info_actions.h"

#include "account/session_notifier.h"
#include "chat/api/users_api.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "kit/router.h"
#include "shell/route_facts.h"

#include <QLoggingCategory>
#include <QPointer>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace quorel {

QCoro::Task<> setBotStopped(QPointer<Scope> scope, qint64 botId, bool stopped)
{
  if (!scope)
    co_return;
  const QPointer<ChatRepository> repo = scope->read(repositoryProvider).get();
  if (!repo)
    throw std::runtime_error("signed out");
  // Read before the first wait, while the scope is known to exist.
  QString author;
  if (SessionNotifier* session = &scope->read(sessionProvider); session && session->session())
    author = session->session()->profile.displayName;
  // Outside the try block below, so a failure goes to the caller before the profile is refreshed
  // or "/start" is sent.
  co_await UsersApi(repo->api()).setBlocked(botId, stopped, repo);
  // Screens that show the bot's record follow the new state.
  if (scope && scope->has(profileProvider, botId))
    scope->read(profileProvider, botId)->refresh();
  if (stopped || !repo)
    co_return;
  // The bot is already unblocked at this point, so a failure to greet it is only logged and the
  // restart still counts as done.
  try {
    const qint64 room = co_await repo->openDirect(botId);
    if (repo)
      co_await repo->send(room, u"/start"_s, author);
  } catch (const std::exception& e) {
    qInfo("bot restart: %s", e.what());
  }
}

void openPersonProfile(Scope& scope, qint64 userId)
{
  appGo(scope, scope.read(routeFactsProvider).userPath(userId));
}

void showUserInfo(Scope& scope, qint64 userId)
{
  openPersonProfile(scope, userId);
}

} // namespace quorel
