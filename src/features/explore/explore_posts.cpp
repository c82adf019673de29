/*
 * Files shared posts in a hash by their own key and skips null pointers before key() is called.
 */
#include "features/explore/explore_posts.h"

#include "chat/api/post_records.h"

namespace quorel {

void ExplorePosts::put(const QSharedPointer<Post>& post)
{
  if (post)
    posts_.insert(post->key(), post);
}

const Provider<ExplorePosts> explorePostsProvider{
    [](Scope&) { return std::make_unique<ExplorePosts>(); }, "explorePosts"};

} // namespace quorel
