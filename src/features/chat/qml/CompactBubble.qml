pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Features.Chat
import Quorel.Ui

// A message of the compact style: the flat row with the message's column, a bot's buttons and
// the comments pill under it. MessageBubble makes it for its rows in that style.
//
//   CompactBubble { row: messageBubble }
FlatRow {
    id: part

    /// The row it stands in: every value comes from there, every action goes there.
    required property MessageBubble row

    objectName: "bubbleFlat"
    width: part.row.width
    message: part.row.message
    mine: part.row.mine
    read: part.row.read
    local: part.row.local
    firstInGroup: part.row.firstInGroup
    name: part.row.b.name ?? ""
    avatarUrl: part.row.b.avatarUrl ?? ""
    selecting: part.row.selecting
    selected: part.row.selected
    highlighted: part.row.highlighted
    onAuthorTap: part.row.authorTap()
    onToggleSelect: part.row.toggleSelect()

    BubbleColumn {
        width: fit
        maxWidth: part.row.width - 12 - 12 - 38 - 10 - 60
        bubble: part.row.bubble
        message: part.row.message
        roomId: part.row.roomId
        mine: part.row.mine
        read: part.row.read
        compact: true
        parentMessage: part.row.parentMessage
        opensParent: part.row.opensParent
        tapsAuthor: part.row.tapsAuthor
        myUsername: part.row.myUsername
        actions: part.row.actions
        onAuthorTap: part.row.authorTap()
        onOpenParent: part.row.openParent()
        onReact: emoji => part.row.react(emoji)
        onRetry: part.row.retry()
    }
    below: [
        Repeater {
            model: part.row.hasKeyboard ? 1 : 0

            InlineKeyboard {
                objectName: "bubbleKeyboard"
                width: parent ? parent.width : 0
                message: part.row.message
                roomId: part.row.roomId
                compact: true
            }
        },
        OutlinedPill {
            objectName: "bubbleComments"
            visible: part.row.hasComments
            onTapped: part.row.openComments()

            Row {
                spacing: 6

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "mode_comment"
                    variant: "outlined"
                    size: 15
                    color: Theme.tokens.peerBubbleLink
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: part.commentsText()
                    textFormat: Text.PlainText
                    font: Theme.ts(13.5, 600)
                    color: Theme.tokens.peerBubbleLink
                }
            }
        }
    ]

    function commentsText() {
        const n = part.row.message.comments ?? 0
        return n < 1 ? S.t("Write a comment…", "نظرتان را بنویسید…")
                     : S.digits(n) + S.t(" comments", " نظر")
    }
}
