import QtQuick
import Quorel.Ui

// One reaction under a message: the emoji and how many chose it, in the own-reaction colour
// when the user is among them. Tapping it emits tapped().
//
//   ReactionChip { reaction: { "emoji": "👍", "userIds": [3, 5] }; mine: true }
Rectangle {
    id: chip

    /// { emoji, count } (or { emoji, userIds }).
    property var reaction: ({})
    /// The user is among its users.
    property bool mine: false

    signal tapped

    implicitWidth: content.implicitWidth + 14
    implicitHeight: content.implicitHeight + 4
    radius: 16
    color: mine ? Theme.tokens.reactionChosen : Theme.tokens.card
    border.width: 1
    border.color: mine ? Theme.tokens.reactionChosen : "#9EA2A8"

    Row {
        id: content

        anchors.centerIn: parent
        spacing: 4
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.reaction.emoji ?? ""
            textFormat: Text.PlainText
            font: Theme.ts(13)
        }
        Text {
            objectName: "reactionCount"
            anchors.verticalCenter: parent.verticalCenter
            text: S.digits(chip.reaction.count ?? (chip.reaction.userIds ?? []).length)
            textFormat: Text.PlainText
            font: Theme.ts(13, 600)
            color: chip.mine ? "white" : Theme.tokens.text
        }
    }
    // The press shows as a wash in the chip's own shape.
    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: Theme.tokens.text
        opacity: press.pressed ? 0.12 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: 120
            }
        }
    }
    MouseArea {
        id: press

        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.tapped()
    }
}
