import QtQuick

// A 16-pixel copy icon: two overlapping sheets.
Item {
    id: icon

    property color color: "black"

    implicitWidth: 16
    implicitHeight: 16

    Rectangle {
        x: 5
        y: 1
        width: 10
        height: 10
        radius: 2
        color: "transparent"
        border.width: 1.5
        border.color: icon.color
    }
    Rectangle {
        x: 1
        y: 5
        width: 10
        height: 10
        radius: 2
        color: "transparent"
        border.width: 1.5
        border.color: icon.color
    }
}
