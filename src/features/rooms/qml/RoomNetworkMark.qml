import QtQuick
import Quorel.Ui

// A bridged room's network at its avatar's bottom end corner, 2 pixels outside it, ringed in
// the page's colour. RoomTileParts makes it only for the rows of bridged rooms.
Item {
    id: mark

    property string network

    objectName: "networkMark"

    NetworkBadge {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: -2
        anchors.bottomMargin: -2
        network: mark.network
        size: 20
        ring: Theme.tokens.background
    }
}
