pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Features.Feed
import Quorel.Ui

// One display row of the comments view at depth d (its ancestors): a comment's tile or one of
// the links under a comment, with the thread marks. Avatars start at 14 (d = 0) or 22·d + 26,
// are 34 or 24 wide, and the text starts 10 px after them. A comment whose replies show right
// under it draws a line down from under its avatar; every row under a thread draws, for each
// ancestor, an 18-px guide under that ancestor's avatar, and a tap on a guide folds that
// ancestor's thread.
//
//   ListView { delegate: CommentRow { comments: model } }
Item {
    id: row

    required property CommentsModel comments
    required property string key
    required property var commentId
    required property string what
    required property int depth
    required property var above
    required property bool opens
    required property var count
    required property bool loading
    required property bool held
    required property var comment

    readonly property real avatarStart: startAt(depth)
    readonly property real avatarSize: sizeAt(depth)
    readonly property real textStart: avatarStart + avatarSize + 10
    readonly property bool isComment: what === "comment"

    function startAt(d) {
        return d === 0 ? 14 : 22 * d + 26;
    }
    function sizeAt(d) {
        return d === 0 ? 34 : 24;
    }

    objectName: "comment-row-" + key
    width: ListView.view ? ListView.view.width : 0
    height: isComment ? tile.height : linkRow.height

    // The guides of the ancestors' threads, left of the content and over the tile's own tap.
    Repeater {
        model: row.depth

        delegate: Item {
            id: guide

            required property int index
            readonly property real centre: row.startAt(index) + row.sizeAt(index) / 2

            objectName: row.isComment && index === row.depth - 1 ? "fold-" + row.commentId
                : "guide-" + index + "-" + row.key
            x: row.LayoutMirroring.enabled ? row.width - centre - 9 : centre - 9
            z: 1
            width: 18
            height: row.height

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 1.5
                height: parent.height
                color: Theme.tokens.textHint
                opacity: 0.45
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: row.comments.setOpen(row.above[guide.index], false)
            }
        }
    }
    // The comment's own thread, from under its avatar down.
    Rectangle {
        visible: row.isComment && row.opens
        anchors.left: parent.left
        anchors.leftMargin: row.avatarStart + row.avatarSize / 2 - 0.75
        y: row.avatarSize + 12
        width: 1.5
        height: Math.max(0, row.height - y)
        color: Theme.tokens.textHint
        opacity: 0.45
    }

    CommentTile {
        id: tile

        visible: row.isComment
        width: row.width
        height: visible ? implicitHeight : 0
        comments: row.comments
        comment: row.comment
        inHeld: row.held
        start: row.avatarStart
        avatarSize: row.avatarSize
    }

    Item {
        id: linkRow

        visible: !row.isComment
        width: row.width
        height: row.isComment ? 0 : link.implicitHeight + 8

        Rectangle {
            id: dash

            visible: row.what !== "more"
            anchors.left: parent.left
            anchors.leftMargin: row.textStart
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 1
            color: Theme.tokens.textSecondary
        }
        CommentLinkText {
            id: link

            objectName: "comment-" + row.what + "-" + row.commentId
            anchors.left: parent.left
            anchors.leftMargin: row.what === "more" ? row.avatarStart : row.textStart + 34
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            active: !(row.what === "more" && row.loading)
            text: row.what === "open" ? S.t("View " + S.digits(row.count) + " replies",
                                            "مشاهده‌ی " + S.digits(row.count) + " پاسخ")
                : row.what === "close" ? S.t("Hide replies", "پنهان کردن پاسخ‌ها")
                : row.what === "more" ? S.t("Show " + S.digits(row.count) + " more replies",
                                            "نمایش " + S.digits(row.count) + " پاسخ دیگر")
                : S.t("Continue this thread", "ادامه‌ی این گفتگو")
            onTapped: {
                switch (row.what) {
                case "open":
                    row.comments.setOpen(row.commentId, true);
                    break;
                case "close":
                    row.comments.setOpen(row.commentId, false);
                    break;
                case "more":
                    row.comments.moreUnder(row.commentId);
                    break;
                default:
                    row.comments.openPage(row.commentId);
                }
            }
        }
    }
}
