import QtQuick

// An 18-pixel chevron pointing down (or up), drawn from two strokes.
Item {
    id: chevron

    property color color: "black"
    property bool up: false

    width: 18
    height: 18

    Rectangle {
        x: 9 - width / 2 - 2.1
        y: 8
        width: 6.5
        height: 2
        radius: 1
        antialiasing: true
        color: chevron.color
        rotation: chevron.up ? -45 : 45
    }
    Rectangle {
        x: 9 - width / 2 + 2.1
        y: 8
        width: 6.5
        height: 2
        radius: 1
        antialiasing: true
        color: chevron.color
        rotation: chevron.up ? 45 : -45
    }
}
