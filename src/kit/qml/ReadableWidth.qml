import QtQuick
import Quorel.Ui

// Keeps a page readable on a wide window: the area is filled and the page sits in a centred
// box at most 640 pixels wide.
//
//   ReadableWidth { anchors.fill: parent; SettingsList {} }
Rectangle {
    id: readable

    default property alias content: box.data

    color: Theme.tokens.background

    Item {
        id: box

        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(640, parent.width)
        height: parent.height
    }
}
