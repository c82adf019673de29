import QtQuick
import Quorel.Ui

// An icon button inside the composer's capsule: `icon` in the secondary text colour, a round
// highlight under the pointer and a tooltip.
//
//   ComposerIcon { icon: "add"; tooltip: S.t("Attachment", "پیوست"); onPressed: ... }
Item {
    id: button

    property string icon
    property string tooltip
    property color color: Theme.tokens.textSecondary
    property real iconSize: 24

    signal pressed

    implicitWidth: 40
    implicitHeight: 40
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.onPressAction: button.pressed()

    Rectangle {
        anchors.centerIn: parent
        width: 36
        height: 36
        radius: 18
        color: Theme.tokens.text
        opacity: area.pressed ? 0.12 : (area.containsMouse ? 0.06 : 0)
    }
    Icon {
        anchors.centerIn: parent
        name: button.icon
        variant: "round"
        size: button.iconSize
        color: button.color
    }
    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.pressed()

        KitToolTip {
            shown: area.containsMouse && button.tooltip !== ""
            delay: 600
            text: button.tooltip
        }
    }
}
