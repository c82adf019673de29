import QtQuick
import Quorel.Features.Feed
import Quorel.Ui

// The line under the comments that shows the replies held after reports, or folds them away
// again: a hairline above, a flag, "Show N reported replies" over why they are held, and a
// chevron (down while they are folded, up while they show).
//
//   HeldCommentsLine { width: list.width; comments: model }
Item {
    id: line

    required property CommentsModel comments

    objectName: "held-comments"
    implicitHeight: texts.implicitHeight + 24

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.tokens.divider
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: line.comments.heldShown ? line.comments.foldHeld() : line.comments.showHeld()
    }
    Icon {
        id: flag

        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        name: "outlined_flag"
        variant: "round"
        size: 20
        color: Theme.tokens.textSecondary
    }
    Column {
        id: texts

        anchors.left: flag.right
        anchors.leftMargin: 12
        anchors.right: chevron.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: S.t("Show " + S.digits(line.comments.held) + " reported replies",
                      "نمایش " + S.digits(line.comments.held) + " پاسخ گزارش‌شده")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.ts(13.5, Font.DemiBold)
            color: Theme.tokens.text
        }
        Text {
            width: parent.width
            text: S.t("Several people reported these replies and the admins have not looked at them yet.",
                      "چند نفر این پاسخ‌ها را گزارش کرده‌اند و مدیران هنوز آن‌ها را بررسی نکرده‌اند.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.ts(12.5)
            color: Theme.tokens.textSecondary
        }
    }
    Icon {
        id: chevron

        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        name: line.comments.heldShown ? "expand_less" : "expand_more"
        variant: "round"
        size: 22
        color: Theme.tokens.textSecondary
    }
}
