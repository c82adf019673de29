/*
 * Builds the composer's starting properties and shows it on the root navigator. Both openers fill
 * a "target" map in the shape the server writes and hand over to showComposer, which picks a panel
 * or a page by the window's width and then waits on that route's answer. Their tasks therefore
 * stay suspended for as long as the composer is open.
 */
#include "features/feed/qml/post_composer_open.h"

#include "account/session_notifier.h"
#include "features/channel/my_channel.h"
#include "kit/layout_rules.h"
#include "kit/navigator.h"
#include "kit/qml/nav_object.h"
#include "kit/route_answer.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

QCoro::Task<> showComposer(Scope& scope, QVariantMap properties)
{
  const QUrl page(u"qrc:/Quorel/Features/Feed/PostComposer.qml"_s);
  // Measured once per opening, so the route's kind and the page's "dialog" property cannot
  // disagree.
  const bool wide = isWide(scope.read(navObjectProvider).windowWidth());
  properties.insert(u"dialog"_s, wide);
  QPointer<NavRoute> route;
  if (wide)
    route =
        scope.read(rootNavigatorProvider)
            .push(NavRoute::make(
                NavRoute::Kind::Panel, page, properties,
                {{u"height"_s, kComposerHeight}, {u"width"_s, kComposerWidth}, {u"radius"_s, 18}}));
  else
    route = scope.read(rootNavigatorProvider)
                .push(NavRoute::make(NavRoute::Kind::Page, page, properties));
  if (!route)
    co_return;
  route->setName(u"postComposer"_s);
  co_await routeAnswer(route);
}

QCoro::Task<> openComposer(Scope& scope, QPointer<QObject> context, QSharedPointer<Post> quote)
{
  QVariantMap properties;
  if (quote) {
    // The scope is a plain reference and may die while the channel is being ensured, so this weak
    // pointer must be checked before the scope is read again.
    QPointer<Scope> live(&scope);
    const std::optional<qint64> room = co_await ensureMyChannel(scope, context);
    if (!room || !context || !live)
      co_return;
    // Without a session the profile is empty: the composer still opens, with a blank name and
    // avatar.
    const SessionNotifier& session = scope.read(sessionProvider);
    const Profile profile = session.session() ? session.session()->profile : Profile{};
    QVariantMap target;
    target.insert(u"kind"_s, u"profile"_s);
    // Ids travel as doubles, which hold whole numbers exactly up to 2^53.
    target.insert(u"room_id"_s, double(*room));
    target.insert(u"name"_s, profile.displayName);
    target.insert(u"avatar_url"_s, profile.avatarUrl);
    target.insert(u"member"_s, true);
    properties.insert(u"target"_s, target);
    properties.insert(u"quote"_s, QVariant::fromValue(quote));
  }
  co_await showComposer(scope, std::move(properties));
}

QCoro::Task<> openCommunityComposer(Scope& scope, QString name, qint64 roomId, QString rules)
{
  QVariantMap target;
  target.insert(u"kind"_s, u"community"_s);
  target.insert(u"room_id"_s, double(roomId));
  target.insert(u"name"_s, name);
  target.insert(u"rules"_s, rules);
  target.insert(u"member"_s, true);
  QVariantMap properties;
  properties.insert(u"target"_s, target);
  co_await showComposer(scope, std::move(properties));
}

} // namespace quorel
