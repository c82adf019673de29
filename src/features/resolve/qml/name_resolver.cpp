#include "features/resolve/qml/name_resolver.h"

#include "chat/api/links_api.h"
#include "text/qml/text_actions.h"

#include <QPointer>

namespace quorel {

namespace {

/// The lookup holds nothing of the resolver: it may be replaced, or the window closed, while
/// the request runs (the client's requests then end, and the name is not found).
QCoro::Task<std::optional<QJsonObject>> resolveIn(QPointer<Scope> scope, QString name)
{
  if (!scope || !scope->isLive())
    co_return std::nullopt;
  QCoro::Task<std::optional<QJsonObject>> lookup =
      scope->read(linksApiProvider).resolveName(std::move(name));
  co_return co_await std::move(lookup);
}

} // namespace

void installNameResolver(Scope& scope)
{
  scope.read(textActionsProvider).setNameResolver([scope = QPointer<Scope>(&scope)](QString name) {
    return resolveIn(scope, std::move(name));
  });
}

} // namespace quorel
