import QtQuick
import QtQuick.Controls
import Quorel.Ui

// The kit's switch, drawn from the theme's switch colours.
Switch {
    id: control

    padding: 0
    implicitWidth: 52
    implicitHeight: 32
    indicator: Rectangle {
        implicitWidth: 52
        implicitHeight: 32
        x: control.leftPadding
        y: (control.height - height) / 2
        radius: 16
        color: control.checked ? Theme.theme.switchTrackOn : Theme.theme.switchTrackOff
        border.width: control.checked ? 0 : 2
        border.color: Theme.theme.switchThumbOff

        Behavior on color { ColorAnimation { duration: 120 } }

        Rectangle {
            readonly property real edge: control.checked ? 24 : 16
            width: edge
            height: edge
            radius: edge / 2
            anchors.verticalCenter: parent.verticalCenter
            x: control.checked ? (control.mirrored ? 4 : parent.width - width - 4)
                               : (control.mirrored ? parent.width - width - 8 : 8)
            color: control.checked ? Theme.theme.switchThumbOn : Theme.theme.switchThumbOff

            Behavior on x { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
        }
    }
    contentItem: Item {}
}
