import QtQuick
import Quorel.Ui

// A white icon button of the viewer's chrome with its tooltip.
//
//   ViewerButton { icon: "download"; tooltip: S.t("Download", "دانلود"); onPressed: ... }
Item {
    id: button

    property string icon
    property string tooltip
    property real iconSize: 24
    signal pressed

    implicitWidth: iconSize + 16
    implicitHeight: iconSize + 16
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.onPressAction: button.pressed()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "white"
        opacity: mouse.pressed ? 0.2 : (mouse.containsMouse ? 0.12 : 0)
    }
    Icon {
        anchors.centerIn: parent
        name: button.icon
        variant: "round"
        size: button.iconSize
        color: "white"
    }
    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.pressed()

        KitToolTip {
            shown: mouse.containsMouse && button.tooltip !== ""
            delay: 600
            text: button.tooltip
        }
    }
}
