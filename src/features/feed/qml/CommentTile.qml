pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Features.Feed
import Quorel.Kit
import Quorel.Text
import Quorel.Ui

// One comment in the comments view, its avatar at `start` and `avatarSize` wide: a deleted
// comment's note; a folded one's note with "Show" (the user reported it, or it is held after
// reports outside the held section); else the author's avatar, the name line with the age and
// "Pinned", the body, Reply and More, and the like at the end. A tap on the tile opens the
// comment's own page; a long press or a right click its menu.
//
//   CommentTile { width: row.width; comments: model; comment: row.comment; inHeld: row.held
//                 start: 14; avatarSize: 34 }
Item {
    id: tile

    required property CommentsModel comments
    required property var comment
    property bool inHeld: false
    property real start: 14
    property real avatarSize: 34

    readonly property var commentId: comment.id
    readonly property bool deleted: comment.deleted === true
    readonly property bool reported: comment._reported === true
    readonly property bool folded: !deleted && comment._shown !== true
        && (reported || (comment.held === true && !inHeld))
    readonly property bool liked: comment.liked === true
    readonly property real likes: typeof comment.likes === "number" ? comment.likes : 0

    implicitHeight: deleted || folded ? note.height : full.height

    // The note of a deleted or folded comment: the icon in the avatar's column, the text, "Show".
    Item {
        id: note

        visible: tile.deleted || tile.folded
        width: parent.width
        height: Math.max(noteText.implicitHeight, showButton.visible ? showButton.implicitHeight : 0) + 16

        Icon {
            id: noteIcon

            anchors.left: parent.left
            anchors.leftMargin: tile.start
            anchors.verticalCenter: parent.verticalCenter
            width: tile.avatarSize
            name: tile.deleted ? "remove_circle_outline" : "outlined_flag"
            variant: "round"
            size: 18
            color: Theme.tokens.textSecondary
        }
        Text {
            id: noteText

            objectName: "comment-note-" + tile.commentId
            anchors.left: noteIcon.right
            anchors.leftMargin: 10
            anchors.right: showButton.visible ? showButton.left : parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: tile.deleted ? S.t("This reply was deleted", "این پاسخ حذف شده است")
                : tile.reported ? S.t("You reported this.", "این نوشته را گزارش کردید.")
                : S.t("Several people reported this reply.", "چند نفر این پاسخ را گزارش کرده‌اند.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.ts(13.5)
            color: Theme.tokens.textSecondary
        }
        KitTextButton {
            id: showButton

            objectName: "comment-show-" + tile.commentId
            visible: tile.folded
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: S.t("Show", "نمایش")
            onClicked: tile.comments.show(tile.commentId)
        }
    }

    Item {
        id: full

        visible: !tile.deleted && !tile.folded
        width: parent.width
        height: Math.max(tile.avatarSize, column.implicitHeight, likeColumn.implicitHeight) + 16

        // The tile's own tap and its menu, beneath the controls that take their own taps.
        MouseArea {
            objectName: "comment-tile-" + tile.commentId
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            cursorShape: Qt.PointingHandCursor
            pressAndHoldInterval: 500
            onClicked: mouse => {
                if (mouse.button === Qt.RightButton)
                    tile.comments.menu(tile.commentId);
                else
                    tile.comments.openPage(tile.commentId);
            }
            onPressAndHold: tile.comments.menu(tile.commentId)
        }
        Avatar {
            id: avatar

            objectName: "comment-avatar-" + tile.commentId
            anchors.left: parent.left
            anchors.leftMargin: tile.start
            y: 8
            size: tile.avatarSize
            name: typeof tile.comment.display_name === "string" ? tile.comment.display_name : ""
            imageUrl: tile.comments.avatarUrl(tile.comment)
            tappable: true
            onTapped: tile.comments.profile(tile.commentId)
        }
        Column {
            id: column

            anchors.left: avatar.right
            anchors.leftMargin: 10
            anchors.right: likeColumn.left
            anchors.rightMargin: 4
            y: 8
            spacing: 2

            Row {
                id: nameLine

                width: column.width
                spacing: 6

                Text {
                    id: nameText

                    objectName: "comment-name-" + tile.commentId
                    width: Math.min(implicitWidth, nameLine.width - (ageText.visible ? ageText.implicitWidth + 6 : 0)
                                    - (pinnedMark.visible ? pinnedMark.implicitWidth + 6 : 0))
                    text: typeof tile.comment.display_name === "string" ? tile.comment.display_name : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.ts(13.5, Font.Bold)
                    color: Theme.tokens.text

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: tile.comments.profile(tile.commentId)
                    }
                }
                Text {
                    id: ageText

                    objectName: "comment-age-" + tile.commentId
                    visible: text !== ""
                    text: tile.comments.age(tile.comment)
                    textFormat: Text.PlainText
                    font: Theme.ts(12.5)
                    color: Theme.tokens.textSecondary
                }
                Row {
                    id: pinnedMark

                    objectName: "comment-pinned-" + tile.commentId
                    visible: tile.comment.pinned === true
                    spacing: 2

                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "push_pin"
                        variant: "round"
                        size: 13
                        color: Theme.tokens.textSecondary
                    }
                    Text {
                        text: S.t("Pinned", "سنجاق‌شده")
                        textFormat: Text.PlainText
                        font: Theme.ts(12.5)
                        color: Theme.tokens.textSecondary
                    }
                }
            }
            MessageText {
                id: body

                objectName: "comment-body-" + tile.commentId
                width: column.width
                body: typeof tile.comment.body === "string" ? tile.comment.body : ""
                color: Theme.tokens.text
                linkColor: Theme.tokens.accent
                handlesMentions: true
                onMention: name => tile.comments.mention(name)
            }
            Row {
                spacing: 4

                CommentLinkText {
                    objectName: "comment-reply-" + tile.commentId
                    visible: tile.comments.enabled
                    anchors.verticalCenter: parent.verticalCenter
                    text: S.t("Reply", "پاسخ")
                    onTapped: tile.comments.answer(tile.commentId)
                }
                CommentIconButton {
                    objectName: "comment-menu-" + tile.commentId
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "more_horiz"
                    tip: S.t("More", "بیشتر")
                    onTapped: tile.comments.menu(tile.commentId)
                }
            }
        }
        Column {
            id: likeColumn

            anchors.right: parent.right
            anchors.rightMargin: 8
            y: 4
            width: 36

            CommentIconButton {
                objectName: "comment-like-" + tile.commentId
                anchors.horizontalCenter: parent.horizontalCenter
                icon: tile.liked ? "favorite" : "favorite_border"
                tip: S.t("Like", "پسندیدن")
                color: tile.liked ? "#FF3040" : Theme.tokens.textSecondary
                onTapped: tile.comments.like(tile.commentId)
            }
            Text {
                objectName: "comment-likes-" + tile.commentId
                visible: tile.likes > 0
                anchors.horizontalCenter: parent.horizontalCenter
                text: S.digits(tile.likes)
                textFormat: Text.PlainText
                font: Theme.ts(12)
                color: Theme.tokens.textSecondary
            }
        }
    }
}
