/*
 * Decides what surrounds a post on its own page: each function runs its tests in order and the
 * first that matches wins.
 */
#include "features/feed/post_page.h"

#include "chat/api/post_records.h"

#include <algorithm>

namespace quorel {

PostPageAction postPageAction(const Post& post)
{
  if (post.isCommunity())
    return PostPageAction::openCommunity;
  if (!post.replyTo())
    return PostPageAction::openChat;
  return PostPageAction::none;
}

PostPageComments postPageComments(const Post& post)
{
  if (post.isGroup())
    return PostPageComments::groupNote;
  if (!post.commentsEnabled() && post.comments() <= 0)
    return PostPageComments::offNote;
  return PostPageComments::comments;
}

std::optional<qreal> ancestorsJump(qreal offset, qreal height, qreal maxExtent)
{
  if (offset > 0)
    return std::nullopt;
  // The inner max matters because std::clamp is undefined when the upper bound lies below the
  // lower: a maxExtent of -20 gives 0.
  return std::clamp(height, qreal(0), std::max(qreal(0), maxExtent));
}

} // namespace quorel
