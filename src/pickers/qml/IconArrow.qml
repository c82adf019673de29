import QtQuick
import Quorel.Ui

// The day picker's month arrows.
Item {
    id: arrow

    property string icon
    property string label
    signal clicked

    width: 40
    height: 40
    opacity: enabled ? 1 : 0.35
    Accessible.role: Accessible.Button
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.tokens.hover
        visible: arrowArea.containsMouse && arrow.enabled
    }

    Icon {
        anchors.centerIn: parent
        name: arrow.icon
        size: 24
        color: Theme.tokens.text
    }

    MouseArea {
        id: arrowArea

        anchors.fill: parent
        hoverEnabled: true
        enabled: arrow.enabled
        onClicked: arrow.clicked()
    }
}
