import QtQuick
import Quorel.Ui
import Quorel.Features.Calls

// The in-call bar: a 40-px green strip while this window is in a room call (nothing, and no
// height, without one). A tap anywhere goes back to the call page; the microphone (not in a
// listen-only call) and Hang up act on the call itself. Loaded by file by the home screen and a
// narrow chat.
Item {
    id: bar

    readonly property InCallBarModel model: InCallBarModel { id: vm }

    objectName: "inCallBar"
    visible: vm.shown
    implicitHeight: vm.shown ? 40 : 0
    height: implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: vm.line
    Accessible.onPressAction: vm.open()

    component BarButton: Item {
        id: button

        property string icon
        property string label
        signal tapped

        width: 36
        height: 36
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: tapped()

        Icon {
            anchors.centerIn: parent
            name: button.icon
            size: 20
            color: "white"
        }
        MouseArea {
            id: area

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: button.tapped()
        }
        KitToolTip {
            shown: area.containsMouse
            text: button.label
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#16A34A"
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: vm.open()
    }
    Row {
        id: row

        x: 12
        width: parent.width - 16
        height: parent.height
        spacing: 8

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "call"
            size: 18
            color: "white"
        }
        Text {
            objectName: "inCallLine"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 18 - row.spacing - buttons.width - row.spacing
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            text: vm.line
            font: Theme.ts(13, 600)
            color: "white"
        }
        Row {
            id: buttons

            anchors.verticalCenter: parent.verticalCenter

            BarButton {
                objectName: "inCallMic"
                visible: !vm.listenOnly
                icon: vm.mic ? "mic" : "mic_off"
                label: S.t("Microphone", "میکروفون")
                onTapped: vm.toggleMic()
            }
            BarButton {
                objectName: "inCallHangUp"
                icon: "call_end"
                label: S.t("Hang up", "قطع")
                onTapped: vm.hangUp()
            }
        }
    }
}
