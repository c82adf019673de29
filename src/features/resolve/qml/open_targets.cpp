#include "features/resolve/qml/open_targets.h"

#include "base/log.h"
#include "chat/repository_provider.h"
#include "features/chat/federation.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "net/api_error.h"
#include "shell/route_facts.h"

using namespace Qt::StringLiterals;

namespace quorel {

QCoro::Task<> openPerson(Scope& scope, qint64 user, QPointer<QObject> context)
{
  QPointer<ChatRepository> repo = scope.read(repositoryProvider).get();
  if (!repo)
    co_return;
  try {
    auto opening = repo->openDirect(user);
    const qint64 room = co_await opening;
    if (context)
      appGo(scope, u"/rooms/"_s + QString::number(room));
  } catch (const ApiError& e) {
    if (e.isCancelled() || !context)
      co_return;
    if (e.status() == 403) {
      appGo(scope, scope.read(routeFactsProvider).userPath(user));
      co_return;
    }
    // A person on another organisation's server may be out of reach: the server says why.
    const S& s = scope.read(languageProvider).s();
    const QString problem = chat::fedProblem(s, e);
    scope.read(toastsProvider)
        .show(problem.isEmpty() ? s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s) : problem);
  } catch (const std::exception& e) {
    // The repository went away (sign-out) or its cache failed: nothing to open.
    logFailure(u"open person: "_s, QString::fromUtf8(e.what()));
  }
}

void openPublicRoom(Scope& scope, const QJsonObject& room)
{
  const qint64 id = room.value(u"id"_s).toInteger();
  const QString type = room.value(u"type"_s).toString();
  if (room.value(u"member"_s).toBool())
    appGo(scope, u"/rooms/"_s + QString::number(id));
  else if (type == u"group"_s || (type == u"channel"_s && !room.value(u"personal"_s).toBool()))
    // A group or a channel not of one person is shown by its preview, where it is joined; its
    // public page would send it there anyway.
    appGo(scope, u"/preview/"_s + QString::number(id));
  else
    appGo(scope, scope.read(routeFactsProvider).roomPath(id));
}

QCoro::Task<bool> confirmInWindow(Scope& scope, QString message, QString confirmText)
{
  NavRoute* route =
      scope.read(rootNavigatorProvider)
          .push(NavRoute::make(NavRoute::Kind::Dialog, QUrl(u"qrc:/Quorel/Kit/ConfirmDialog.qml"_s),
                               {{u"message"_s, message},
                                {u"title"_s, QString()},
                                {u"confirmText"_s, confirmText},
                                {u"danger"_s, false}}));
  if (!route)
    co_return false;
  auto closing = routeAnswer(route);
  const QVariant result = co_await closing;
  co_return result.typeId() == QMetaType::Bool&& result.toBool();
}

} // namespace quorel
