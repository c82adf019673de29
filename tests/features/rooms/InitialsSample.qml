import QtQuick
import Quorel.Ui
import Quorel.Features.Rooms

// The kit's avatar over the row's drawn initials, for each name and size: the top row is the
// kit's, the bottom row the chats list's.
Rectangle {
    id: sample

    property var names: ["Room number 5000", "Sara", "سارا", "x", "Ünïcode", "", "ژاله", "W"]
    property var sizes: [52, 42]

    width: 8 * 60
    height: 2 * 2 * 60
    color: Theme.tokens.background

    Repeater {
        model: sample.sizes.length * sample.names.length

        Item {
            id: cell

            required property int index
            readonly property int size: sample.sizes[Math.floor(index / sample.names.length)]
            readonly property string name: sample.names[index % sample.names.length]

            x: (index % sample.names.length) * 60
            y: Math.floor(index / sample.names.length) * 120
            width: 60
            height: 120

            Avatar {
                objectName: "kit"
                size: cell.size
                name: cell.name
            }
            RoomInitials {
                objectName: "drawn"
                y: 60
                width: cell.size
                height: cell.size
                name: cell.name
            }
        }
    }
}
