import QtQuick
import Quorel.Ui

// A round 36 pixel button of the story's top bar: a white icon of 21 and its tooltip.
Item {
    id: button

    property string icon
    property string tooltip
    signal clicked

    width: 36
    height: 36
    opacity: enabled ? 1 : 0.5
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.onPressAction: button.clicked()

    Icon {
        anchors.centerIn: parent
        name: button.icon
        size: 21
        color: "white"
    }
    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
    KitToolTip {
        shown: button.tooltip.length > 0 && area.containsMouse
        delay: 600
        text: button.tooltip
    }
}
