/*
 * Opens the poll form as a dialog on a wide window or a page on a narrow one, then waits for the
 * pushed route's answer. The QML singleton forwards to the same coroutine without waiting for it.
 */
#include "features/polls/qml/create_poll_panel.h"

#include "base/qml_scope.h"
#include "kit/layout_rules.h"
#include "kit/navigator.h"
#include "kit/qml/nav_scope.h"
#include "kit/route_answer.h"

#include <QQuickWindow>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

QCoro::Task<> showCreatePoll(Scope& scope, QPointer<QQuickItem> context, qint64 roomId)
{
  if (!context || roomId <= 0)
    co_return;
  const QUrl page(u"qrc:/Quorel/Features/Polls/CreatePollPage.qml"_s);
  // The id travels as a double because that is the type of the form's roomId property.
  const QVariantMap properties{{u"roomId"_s, double(roomId)}};
  // An item that is in no window counts as narrow.
  const bool wide = context->window() && isWide(context->window()->width());
  QPointer<NavRoute> route;
  if (wide) {
    route = scope.read(rootNavigatorProvider)
                .push(NavRoute::make(NavRoute::Kind::Panel, page, properties,
                                     {{u"height"_s, kCreatePollHeight}}));
  } else {
    Navigator* nav = NavScope::findNavigator(context);
    route = (nav ? *nav : scope.read(rootNavigatorProvider))
                .push(NavRoute::make(NavRoute::Kind::Page, page, properties));
  }
  if (!route)
    co_return;
  route->setName(u"createPoll"_s);
  co_await routeAnswer(route);
}

PollsObject::PollsObject(Scope& scope, QObject* parent)
    : QObject(parent)
    , scope_(scope)
{}

PollsObject* PollsObject::create(QQmlEngine* engine, QJSEngine*)
{
  // The engine is the parent, so the singleton is destroyed with it; the scope is only referenced
  // and must live as long.
  return new PollsObject(scopeOf(engine), engine);
}

void PollsObject::showCreatePoll(QQuickItem* context, double roomId) const
{
  // The returned task is dropped: a QCoro task starts at once and runs on without its handle.
  quorel::showCreatePoll(scope_, context, qint64(roomId));
}

} // namespace quorel
