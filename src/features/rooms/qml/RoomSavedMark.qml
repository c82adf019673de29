import QtQuick
import Quorel.Ui

// The leading area of the Saved Messages row: an accent disc with a bookmark in place of the
// avatar. RoomTileParts makes it only for that row.
Item {
    id: mark

    objectName: "leadMark"
    property real avatarSize: 52

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.tokens.accent

        Icon {
            anchors.centerIn: parent
            name: "bookmark"
            size: mark.avatarSize / 2
            color: "white"
        }
    }
}
