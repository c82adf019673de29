import QtQuick
import Quorel.Ui
import Quorel.Kit

// Where the window's toasts appear: a floating bar near the bottom, 360 pixels wide on a wide
// window. A new toast replaces the one on screen at once.
Item {
    id: host

    anchors.fill: parent

    Rectangle {
        id: bar

        readonly property bool shown: Nav.toasts.visible

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        width: Nav.isWide ? 360 : host.width - 30
        height: Math.max(48, message.implicitHeight + 28)
        radius: 4
        color: Theme.theme.toastBackground
        opacity: shown ? 1 : 0
        visible: opacity > 0
        Accessible.role: Accessible.AlertMessage
        Accessible.name: message.text

        Behavior on opacity { NumberAnimation { duration: 150 } }

        Text {
            id: message

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 16
            anchors.verticalCenter: parent.verticalCenter
            text: Nav.toasts.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.theme.toastFont
            color: Theme.theme.toastForeground
            horizontalAlignment: Text.AlignLeft
        }
    }

    Component.onCompleted: Nav.toasts.addHost()
    Component.onDestruction: Nav.toasts.removeHost()
}
