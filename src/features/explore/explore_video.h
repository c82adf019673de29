#pragma once

// A post's video opened over the whole window, from a post card: the explore viewer with the
// post as its first page and the explore feed after it.
//
//   NavRoute* route = openPostVideo(scope, post, post->attachments().at(i));
//
// The post shows `media` as its cover while the viewer is open (Post::setCoverOverride) and
// its own cover again once it closes. The viewer is an overlay of the root navigator named
// "over" (the app's navigation closes it), fading in over 200 ms and out over 150 ms; it owns
// its own ExploreNotifier led by the post, which goes with it (its unsent seen batch too).

#include <QJsonObject>
#include <QSharedPointer>

namespace quorel {

class NavRoute;
class Post;
class Scope;

/// The route pushed, or null when there is nothing to show.
NavRoute* openPostVideo(Scope& scope, const QSharedPointer<Post>& post, const QJsonObject& media);

} // namespace quorel
