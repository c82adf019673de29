import QtQuick
import Quorel.Ui

// A display name on one line, as wide as its content: a bot's robot icon (15 pixels, the
// text's colour) and 4 pixels before it, the verified mark (16 pixels) after it. When space
// runs out the name is shortened with an ellipsis; the badges keep their room.
//
//   NameLine { width: parent.width; displayName: user.name; bot: user.bot; verified: user.verified
//              font: Theme.ts(15, 600); color: Theme.tokens.textHeading }
Item {
    id: line

    property string displayName
    property bool bot: false
    property string verified
    property font font: Theme.ts(15, 600)
    property color color: Theme.tokens.text
    readonly property real badges: (bot ? robot.width + 4 : 0) + mark.implicitWidth

    implicitWidth: badges + label.implicitWidth
    implicitHeight: Math.max(label.implicitHeight, bot ? 15 : 0, mark.implicitHeight)

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        RoomTypeIcon {
            id: robot

            visible: line.bot
            anchors.verticalCenter: parent.verticalCenter
            bot: true
            size: 15
            color: line.color
        }

        Item {
            visible: line.bot
            width: 4
            height: 1
        }

        Text {
            id: label

            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, line.width - line.badges))
            text: line.displayName
            textFormat: Text.PlainText
            font: line.font
            color: line.color
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        VerifiedBadge {
            id: mark

            anchors.verticalCenter: parent.verticalCenter
            verified: line.verified
            size: 16
        }
    }
}
