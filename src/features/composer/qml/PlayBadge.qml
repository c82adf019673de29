import QtQuick
import Quorel.Ui

// A video's play mark: a black circle at half opacity with a white play arrow 0.6 its size.
Item {
    id: badge

    property real size: 32

    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.5)
    }
    Icon {
        anchors.centerIn: parent
        name: "play_arrow"
        size: badge.size * 0.6
        color: "white"
    }
}
