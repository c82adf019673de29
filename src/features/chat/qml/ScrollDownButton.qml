import QtQuick
import Quorel.Ui
import Quorel.Kit

// The scroll-to-bottom control: a small raised round button with a down arrow, and the room's
// unread count above it while there is one.
Item {
    id: button

    property int unread: 0
    signal clicked

    width: 40
    height: 40
    Accessible.role: Accessible.Button
    Accessible.name: S.t("Scroll to bottom", "رفتن به پایین")
    Accessible.onPressAction: button.clicked()

    BoxShadow {
        anchors.fill: parent
        radius: 20
        color: Theme.dark ? "#66000000" : "#33000000"
        offsetY: 1
        blurRadius: 3
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.tokens.card

        Rectangle {
            anchors.fill: parent
            radius: 20
            color: Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.08)
            opacity: area.pressed ? 1 : area.containsMouse ? 0.5 : 0
        }
        Icon {
            anchors.centerIn: parent
            name: "keyboard_arrow_down"
            size: 24
            color: Theme.tokens.text
        }
    }
    UnreadBadge {
        objectName: "showDownBadge"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.top
        anchors.bottomMargin: -8
        count: button.unread
    }
    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
    KitToolTip {
        shown: area.containsMouse
        delay: 600
        text: S.t("Scroll to bottom", "رفتن به پایین")
    }
}
