import QtQuick
import Quorel.Ui

// The lock badge of a secret chat at the corner of its avatar. RoomTileParts makes it only for
// the rows of secret chats.
Item {
    objectName: "leadMark"

    Rectangle {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 20
        height: 20
        radius: 10
        color: "#34C759"
        border.width: 2
        border.color: Theme.tokens.background

        Icon {
            anchors.centerIn: parent
            name: "lock"
            size: 11
            color: "white"
        }
    }
}
