import QtQuick
import Quorel.Ui

// Above a message row: the unread divider where the unread messages begin, and the day's label
// above the first message of a day.
Column {
    id: separator

    /// The day, or "" for none.
    property string label
    property bool unread: false

    Item {
        visible: separator.unread
        width: separator.width
        height: strip.height + 16

        Rectangle {
            id: strip

            objectName: "unreadDivider"
            y: 8
            width: parent.width
            height: unreadText.implicitHeight + 10
            color: Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.12)

            Text {
                id: unreadText

                anchors.centerIn: parent
                text: S.t("Unread messages", "پیام‌های خوانده‌نشده")
                textFormat: Text.PlainText
                font: Theme.ts(13, 600)
                color: Theme.tokens.accent
            }
        }
    }
    Item {
        visible: separator.label !== ""
        width: separator.width
        height: dayPill.implicitHeight + 16

        Pill {
            id: dayPill

            objectName: "dayLabel"
            anchors.centerIn: parent
            text: separator.label
        }
    }
}
