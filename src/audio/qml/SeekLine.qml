import QtQuick
import Quorel.Ui
import Quorel.Audio

// The bar's seek line: a 3 px bar with rounded ends in a 12 px touch zone. A tap or a
// horizontal drag seeks, once the length is known.
Item {
    id: line

    objectName: "player-seek"
    implicitHeight: 12

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 3
        radius: 1.5
        color: Qt.rgba(Theme.tokens.text.r, Theme.tokens.text.g, Theme.tokens.text.b, 0.12)

        Rectangle {
            width: parent.width * Player.progress
            height: parent.height
            radius: 1.5
            color: Theme.tokens.accent
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: Player.hasLength
        preventStealing: true
        onPressed: mouse => Player.seekTo(Player.fractionAt(mouse.x, width))
        onPositionChanged: mouse => Player.seekTo(Player.fractionAt(mouse.x, width))
    }
}
