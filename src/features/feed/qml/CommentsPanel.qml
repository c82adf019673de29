import QtQuick
import Quorel.Features.Feed

// The comments under a post on its page, in the page's one scrolling list: `header` (the post
// and its ancestors) first, then the title and the comments with every thread open, and the
// composer under the list when writing is allowed. `countReported` carries the count after
// every comment sent or removed; `list` is the list the page scrolls.
//
//   CommentsPanel { anchors.fill: parent; roomId: 12; seq: 345; count: post.comments
//                   header: postBlock; onCountReported: n => post.comments = n }
CommentsList {
    objectName: "comments-panel"
    panel: true
    write: false
}
