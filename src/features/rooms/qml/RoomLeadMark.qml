import QtQuick
import Quorel.Ui

// What a row of the chats list shows in its leading area besides the avatar: the Saved
// Messages disc, the lock badge of a secret chat or, without avatars, the room's type icon.
// RoomTile loads it only for the rows that show one of them.
Item {
    id: mark

    objectName: "leadMark"
    property string kind
    property bool showAvatars: true
    property real avatarSize: 52

    // Saved Messages: an accent disc with a bookmark (one avatar per row, not two).
    Rectangle {
        anchors.fill: parent
        visible: mark.showAvatars && mark.kind === "saved"
        radius: width / 2
        color: Theme.tokens.accent

        Icon {
            anchors.centerIn: parent
            name: parent.visible ? "bookmark" : ""
            size: mark.avatarSize / 2
            color: "white"
        }
    }
    // The lock badge of a secret chat.
    Rectangle {
        visible: mark.showAvatars && mark.kind === "secret"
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
            name: parent.visible ? "lock" : ""
            size: 11
            color: "white"
        }
    }
    RoomTypeIcon {
        anchors.centerIn: parent
        visible: !mark.showAvatars && mark.kind !== "dm"
        roomKind: mark.kind
        size: 24
    }
}
