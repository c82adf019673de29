/*
 * Pushes a dialog built from the given names onto the root navigator and suspends until its route
 * has answered; an empty list ends it before anything is pushed.
 */
#include "features/newchat/qml/not_added.h"

#include "features/newchat/new_chat_rules.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "l10n/language.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

QCoro::Task<> showNotAdded(Scope& scope, QStringList names)
{
  if (names.isEmpty())
    co_return;
  const QString text = notAddedText(scope.read(languageProvider).s(), names);
  NavRoute* route =
      scope.read(rootNavigatorProvider)
          .push(NavRoute::make(NavRoute::Kind::Dialog,
                               QUrl(u"qrc:/Quorel/Features/Newchat/NoticeDialog.qml"_s),
                               {{u"message"_s, text}}));
  // Without a route there is no answer to wait for.
  if (!route)
    co_return;
  auto closing = routeAnswer(route);
  co_await std::move(closing);
}

} // namespace quorel
