import QtQuick
import Quorel.Ui

// A round icon control of the tab strip and the tabs page: 32 by 32, the icon at its own size
// and colour, the tooltip while the pointer rests on it.
Item {
    id: control

    property string icon
    property real iconSize: 20
    property color iconColor: Theme.tokens.text
    property string tooltip
    signal pressed

    implicitWidth: 32
    implicitHeight: 32
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.onPressAction: control.pressed()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.tokens.text
        opacity: mouse.pressed ? 0.12 : (mouse.containsMouse ? 0.06 : 0)
    }
    Icon {
        anchors.centerIn: parent
        name: control.icon
        variant: "round"
        size: control.iconSize
        color: control.iconColor
    }
    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: control.pressed()
    }
    KitToolTip {
        shown: mouse.containsMouse && control.tooltip !== ""
        text: control.tooltip
    }
}
