import QtQuick
import Quorel.Ui

// One chat background of the strip: the background itself with two small message bars at its
// foot (one against the end side, one against the start side), bordered in the accent colour
// when it is the chosen one.
Item {
    id: tile

    property string name
    property bool chosen: false
    signal tapped

    width: 78
    height: 120
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.selectable: true
    Accessible.selected: chosen
    Accessible.onPressAction: tile.tapped()

    Wallpaper {
        anchors.fill: parent
        name: tile.name
        radius: 14
    }
    Rectangle {
        id: ownBar

        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.bottom: peerBar.top
        anchors.bottomMargin: 5
        width: 40
        height: 12
        radius: 6
        color: Theme.tokens.ownBubble
    }
    Rectangle {
        id: peerBar

        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        width: 34
        height: 12
        radius: 6
        color: Theme.tokens.peerBubble
    }
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: "transparent"
        border.width: tile.chosen ? 2.5 : 1
        border.color: tile.chosen ? Theme.tokens.accent : Theme.tokens.separator
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.tapped()
    }
}
