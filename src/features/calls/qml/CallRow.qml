import QtQuick
import Quorel.Ui
import Quorel.Kit

// One call: the room's avatar, its name (in the danger colour for a missed call), the
// direction with "Missed", "Outgoing" or "Incoming", the time and the length, and a button that
// calls the room again, by voice or video as the call was. A call whose room is not among the
// chats answers no taps.
Item {
    id: row

    required property string key
    required property double roomId
    required property bool found
    required property string name
    required property string avatarUrl
    required property bool video
    required property bool missed
    required property bool outgoing
    required property string subtitle

    signal openAsked(double roomId)
    signal callAsked(double roomId, bool video)

    objectName: "callRow"
    implicitHeight: 68

    Rectangle {
        anchors.fill: parent
        color: Theme.tokens.text
        opacity: !row.found ? 0 : (tap.pressed ? 0.08 : (tap.containsMouse ? 0.04 : 0))
    }
    MouseArea {
        id: tap

        anchors.fill: parent
        enabled: row.found
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.openAsked(row.roomId)
    }
    Avatar {
        id: avatar

        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        size: 44
        name: row.name
        imageUrl: row.avatarUrl
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: button.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Text {
            objectName: "callName"
            width: parent.width
            text: row.name
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.ts(15.5, 600)
            color: row.missed ? Theme.tokens.danger : Theme.tokens.textHeading
        }
        Row {
            width: parent.width
            spacing: 4

            Icon {
                id: direction

                anchors.verticalCenter: parent.verticalCenter
                name: row.missed ? "call_missed" : (row.outgoing ? "call_made" : "call_received")
                size: 15
                color: row.missed ? Theme.tokens.danger
                     : row.outgoing ? "#FF2E9E5B" : Theme.tokens.accent
            }
            Text {
                objectName: "callSubtitle"
                width: parent.width - direction.width - 4
                anchors.verticalCenter: parent.verticalCenter
                text: row.subtitle
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.ts(13)
                color: row.missed ? Theme.tokens.danger : Theme.tokens.textSecondary
            }
        }
    }
    HeaderIcon {
        id: button

        objectName: "callAgain"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        enabled: row.found
        opacity: row.found ? 1 : 0.4
        icon: row.video ? "videocam" : "call"
        tooltip: row.video ? S.t("Video call", "تماس تصویری") : S.t("Voice call", "تماس صوتی")
        onPressed: row.callAsked(row.roomId, row.video)
    }
    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.leftMargin: 70
        anchors.right: parent.right
        height: 0.5
        color: Theme.tokens.separator
    }
}
