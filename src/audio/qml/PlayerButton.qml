import QtQuick
import Quorel.Ui

// A transport button of the player: a rounded icon in a 38 x 44 touch area with its tooltip.
// Disabled, the icon is drawn in `textHint` at 45 %.
Item {
    id: button

    property string icon
    property real iconSize: 24
    property string tip
    property color color: Theme.tokens.text

    signal clicked

    implicitWidth: 38
    implicitHeight: 44
    Accessible.role: Accessible.Button
    Accessible.name: tip

    Icon {
        anchors.centerIn: parent
        name: button.icon
        variant: "round"
        size: button.iconSize
        color: button.enabled ? button.color : Theme.tokens.textHint
        opacity: button.enabled ? 1 : 0.45
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }

    KitToolTip {
        shown: area.containsMouse && button.tip !== ""
        delay: 600
        text: button.tip
    }
}
