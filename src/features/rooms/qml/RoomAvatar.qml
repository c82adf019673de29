import QtQuick
import Quorel.Ui

// The round avatar of a room: for Saved Messages an accent disc with a bookmark; for every
// other room its picture or the name's initial on a gradient.
Item {
    id: roomAvatar

    property string kind
    property string name
    property string imageUrl
    property real size: 40

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        visible: roomAvatar.kind === "saved"
        radius: width / 2
        color: Theme.tokens.accent

        Icon {
            anchors.centerIn: parent
            name: "bookmark"
            size: roomAvatar.size / 2
            color: "white"
        }
    }
    Avatar {
        anchors.fill: parent
        visible: roomAvatar.kind !== "saved"
        size: roomAvatar.size
        name: roomAvatar.name
        imageUrl: roomAvatar.imageUrl
    }
}
