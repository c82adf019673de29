import QtQuick
import Quorel.Ui

// The signed-in user's picture on the Profile button, in a ring while the button is selected.
// The button loads it from this file only when there is a name, so the other buttons make no
// avatar.
Rectangle {
    id: ring

    property bool selected: false
    property string name
    property string image

    objectName: "tabAvatar"
    width: 26
    height: 26
    radius: 13
    color: "transparent"
    border.width: 1.6
    border.color: ring.selected ? Theme.tokens.accent : "transparent"

    Avatar {
        anchors.centerIn: parent
        size: 22
        name: ring.name
        imageUrl: ring.image
    }
}
