import QtQuick
import Quorel.Ui

// The soft shadow under a floating card, drawn as widening translucent outlines (a wide shade
// 8 pixels down) and a tight shade 1 pixel down. Place it behind the card with its geometry.
Item {
    id: shadow

    property real radius: 10
    readonly property real strength: Theme.dark ? 0.45 : 0.14

    Rectangle {
        x: -0
        y: 10
        width: shadow.width + 0
        height: shadow.height + 0
        radius: shadow.radius + 0
        color: "transparent"
        border.width: 2
        border.color: Qt.rgba(0, 0, 0, shadow.strength * 0.333)
    }
    Rectangle {
        x: -2
        y: 8
        width: shadow.width + 4
        height: shadow.height + 4
        radius: shadow.radius + 2
        color: "transparent"
        border.width: 2
        border.color: Qt.rgba(0, 0, 0, shadow.strength * 0.267)
    }
    Rectangle {
        x: -4
        y: 6
        width: shadow.width + 8
        height: shadow.height + 8
        radius: shadow.radius + 4
        color: "transparent"
        border.width: 2
        border.color: Qt.rgba(0, 0, 0, shadow.strength * 0.200)
    }
    Rectangle {
        x: -6
        y: 4
        width: shadow.width + 12
        height: shadow.height + 12
        radius: shadow.radius + 6
        color: "transparent"
        border.width: 2
        border.color: Qt.rgba(0, 0, 0, shadow.strength * 0.133)
    }
    Rectangle {
        x: -8
        y: 2
        width: shadow.width + 16
        height: shadow.height + 16
        radius: shadow.radius + 8
        color: "transparent"
        border.width: 2
        border.color: Qt.rgba(0, 0, 0, shadow.strength * 0.067)
    }
    Rectangle {
        y: 1
        width: shadow.width
        height: shadow.height
        radius: shadow.radius
        color: Qt.rgba(0, 0, 0, Theme.dark ? 0.25 : 0.06)
    }
}
