/*
 * Turns the repository's lockChanged signal into a changed signal with a rising revision number,
 * and relocks when the platform reports the application hidden or suspended.
 */
#include "data/repository/lock_state.h"

#include "data/repository/chat_repository.h"
#include "data/repository/repository_provider.h"

#include <QGuiApplication>

namespace quorel {

LockState::LockState(ChatRepository* repo)
    : repo_(repo)
{
  // Without a repository nothing is connected, so the revision never moves.
  if (!repo)
    return;
  connect(repo, &ChatRepository::lockChanged, this, [this] { emit changed(++revision_); });
}

const Provider<LockState> lockStateProvider{
    [](Scope& scope) { return std::make_unique<LockState>(scope.read(repositoryProvider).get()); },
    "lockState"};

void relockInBackground(ChatRepository* repo)
{
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app || !repo)
    return;
  // The repository is the context object, so the connection ends before its captured pointer could
  // dangle.
  QObject::connect(app, &QGuiApplication::applicationStateChanged, repo,
                   [repo](Qt::ApplicationState state) {
                     if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
                       repo->relock();
                   });
}

} // namespace quorel
