/*
 * Builds the overlay route, parents a new feed to it, and pushes it on the root navigator. The
 * cover override is set before the feed is made and cleared when the route closes; the early
 * return comes first, so a refused call leaves the post unchanged.
 */
#include "features/explore/explore_video.h"

#include "chat/api/post_records.h"
#include "features/explore/explore_feed.h"
#include "kit/navigator.h"

#include <QColor>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

NavRoute* openPostVideo(Scope& scope, const QSharedPointer<Post>& post, const QJsonObject& media)
{
  if (!post || !scope.isLive())
    return nullptr;
  post->setCoverOverride(media);
  auto route = NavRoute::make(
      NavRoute::Kind::Overlay, QUrl(u"qrc:/Quorel/Features/Explore/ExploreViewer.qml"_s), {},
      {{u"barrier"_s, QColor(Qt::black)}, {u"enterMs"_s, 200}, {u"leaveMs"_s, 150}});
  // The viewer's own feed, led by the post; it lives as long as the route.
  auto* feed = new ExploreNotifier(scope, post, route.get());
  route->setProperties({{u"index"_s, 0}, {u"feed"_s, QVariant::fromValue<QObject*>(feed)}});
  route->setName(u"over"_s);
  route->setDismissible(false);
  // The lambda holds a shared pointer, which keeps the post alive until its cover is restored.
  QObject::connect(route.get(), &NavRoute::closed, route.get(),
                   [post] { post->setCoverOverride(std::nullopt); });
  return scope.read(rootNavigatorProvider).push(std::move(route));
}

} // namespace quorel
