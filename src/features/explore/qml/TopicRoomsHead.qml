import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Features.Explore

// What stands before a topic's communities: the row "New community", a divider, and a spinner
// while the topic loads or the text of an empty topic.
Column {
    id: head

    /// The list's model (TopicRoomsModel).
    property TopicRoomsModel rooms: null

    signal newCommunity

    width: parent ? parent.width : 0

    Item {
        objectName: "topics-new-community"
        width: parent.width
        height: 68

        Rectangle {
            id: plus

            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 46
            height: 46
            radius: 23
            color: Qt.alpha(Theme.tokens.accent, 0.14)

            Icon {
                anchors.centerIn: parent
                name: "add"
                size: 24
                color: Theme.tokens.accent
            }
        }
        Column {
            anchors.left: plus.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                width: parent.width
                text: S.t("New community", "انجمن جدید")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font: Theme.ts(15, 600)
                color: Theme.tokens.accent
            }
            Text {
                width: parent.width
                text: S.t("A place where everyone posts about a topic, with your rules",
                          "جایی برای پست گذاشتن همه درباره‌ی یک موضوع، با قوانین شما")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                font: Theme.ts(13)
                color: Theme.tokens.textSecondary
            }
        }
        TapHandler {
            onTapped: head.newCommunity()
        }
    }
    Rectangle {
        width: parent.width
        height: 1
        color: Theme.tokens.separator
    }
    Item {
        visible: (head.rooms !== null && head.rooms.loading)
        width: parent.width
        height: visible ? 80 : 0

        BusyIndicator {
            objectName: "topic-rooms-spinner"
            anchors.centerIn: parent
            running: (head.rooms !== null && head.rooms.loading)
        }
    }
    Item {
        visible: (head.rooms !== null && head.rooms.empty)
        width: parent.width
        height: visible ? empty.implicitHeight + 48 : 0

        Text {
            id: empty

            objectName: "topic-rooms-empty"
            x: 24
            y: 24
            width: parent.width - 48
            text: S.t("No communities in this topic yet. Make the first one.",
                      "هنوز انجمنی در این موضوع نیست. اولین را بسازید.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            lineHeight: 1.6
            font: Theme.ts(14)
            color: Theme.tokens.textSecondary
        }
    }
}
