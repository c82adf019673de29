#pragma once

// What a post's own page offers around the post (pure): the page bar's one action, what stands
// under the post, and where the page scrolls to once the posts above a reply arrived.
//
//   postPageAction(post) == PostPageAction::openChat        // a channel post that is no reply
//   postPageComments(post) == PostPageComments::groupNote   // a group's post
//   ancestorsJump(0, 380, 900) == 380                       // the reply at the top
//   ancestorsJump(12, 380, 900) == std::nullopt             // the user scrolled: stays

#include <QtGlobal>

#include <optional>

namespace quorel {

class Post;

/// The page bar's action: "Open community" for any post of a community, replies included;
/// "Open in the chat" for another post that is no reply; a reply outside communities has none.
enum class PostPageAction
{
  none,
  openCommunity,
  openChat,
};
PostPageAction postPageAction(const Post& post);

/// Under the post: a group's note (its replies are in the group), the closed note (comments
/// off and none written), else the comments.
enum class PostPageComments
{
  comments,
  groupNote,
  offNote,
};
PostPageComments postPageComments(const Post& post);

/// Where the page scrolls once the block above the post measured `height`: to `height`, kept
/// within 0 and `maxExtent`, while the user has not scrolled down (`offset` ≤ 0); nowhere
/// otherwise.
std::optional<qreal> ancestorsJump(qreal offset, qreal height, qreal maxExtent);

} // namespace quorel
