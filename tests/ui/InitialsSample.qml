import QtQuick
import Quorel.Ui

// The same avatars twice: above as AvatarInitials (a gradient Rectangle and an outlined Text),
// below as InitialsDisc (drawn as one item).
Rectangle {
    width: 420
    height: 140
    color: Theme.tokens.background

    readonly property var names: ["Ali", "John Smith", "علی رضایی", "Room number 4990", "😀 Party", ""]
    readonly property var sizes: [52, 42, 52, 42, 52, 36]

    Row {
        objectName: "asText"
        x: 10; y: 10
        spacing: 14
        Repeater {
            model: 6
            AvatarInitials {
                required property int index
                width: parent.parent.sizes[index]; height: width
                name: parent.parent.names[index]
                size: width
            }
        }
    }
    Row {
        objectName: "asDisc"
        x: 10; y: 76
        spacing: 14
        Repeater {
            model: 6
            InitialsDisc {
                required property int index
                width: parent.parent.sizes[index]; height: width
                name: parent.parent.names[index]
                size: width
            }
        }
    }
}
