import QtQuick
import Quorel.Ui

// The room type's icon in the leading area of a row when avatars are off (every room but a
// direct chat). RoomTileParts makes it only for those rows.
Item {
    id: mark

    objectName: "leadMark"
    property string kind

    RoomTypeIcon {
        anchors.centerIn: parent
        roomKind: mark.kind
        size: 24
    }
}
