import QtQuick

// The press area of a tappable Avatar, with its shade.
MouseArea {
    id: area

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "black"
        opacity: area.pressed ? 0.12 : 0
    }
}
