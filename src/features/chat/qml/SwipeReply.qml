pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Features.Chat

// A message row that answers its message when dragged to the left (narrow windows): the row
// follows the pointer up to 72 pixels, a reply badge grows behind it, and a release at 48 or
// more emits reply(). Rightward drags (going back) and taps stay with the page and the row.
//
//   SwipeReply { width: parent.width; onReply: page.replyTo(seq); MessageRow { ... } }
SwipeReplyArea {
    id: swipe

    default property alias child: row.data

    implicitWidth: row.childrenRect.width
    implicitHeight: row.childrenRect.height

    // The badge exists only while it shows.
    BubbleSection {
        when: swipe.badgeShown

        ReplyBadge {
            scale: swipe.badgeScale
            opacity: swipe.badgeOpacity
        }
    }
    Item {
        id: row

        objectName: "swipeRow"
        width: parent.width
        height: parent.height
        x: swipe.rowX
    }
}
