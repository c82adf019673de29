import QtQuick
import Quorel.Ui
import Quorel.Features.Chat

// The green bar of a call going on in the room: a phone icon, what the call is and the action
// in bold; tapping anywhere opens the call screen. Nothing shows while this window is in the
// room's call, or while the room has no call.
//
//   ActiveCallBanner { width: parent.width; roomId: view.roomId }
Item {
    id: banner

    property alias roomId: vm.roomId
    readonly property CallBannerModel model: CallBannerModel { id: vm }

    objectName: "activeCallBanner"
    visible: vm.shown
    implicitHeight: visible ? 44 : 0
    height: implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: vm.text

    Rectangle {
        anchors.fill: parent
        color: "#19AD7C"
    }
    Row {
        id: row

        anchors.verticalCenter: parent.verticalCenter
        x: 16
        width: parent.width - 32
        spacing: 10

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "call"
            size: 20
            color: "white"
        }
        Text {
            objectName: "callText"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 30 - action.width - 10
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: vm.text
            font: Theme.ts(14)
            color: "white"
        }
        Text {
            id: action

            objectName: "callAction"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: vm.action
            font: Theme.ts(14, 700)
            color: "white"
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: vm.open()
    }
}
