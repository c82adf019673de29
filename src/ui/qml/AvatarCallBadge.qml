import QtQuick
import Quorel.Ui

// The green phone disc an Avatar shows while its person or room is in a call.
Item {
    width: 20
    height: 20

    BoxShadow {
        anchors.fill: parent
        radius: 10
        color: "#42000000"
        offsetY: 2
        blurRadius: 4
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "#19AD7C"

        Icon {
            anchors.centerIn: parent
            name: "call"
            size: 12
            color: "white"
        }
    }
}
