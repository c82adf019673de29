import QtQuick
import Quorel.Ui

// What an empty list shows: an optional icon, the message and an optional button, centred.
//
//   EmptyState { anchors.fill: parent; icon: "forum"; message: S.t("No chats yet", "هنوز گفتگویی نیست") }
Item {
    id: state

    property string message
    property string icon
    /// An optional button under the message.
    property Component action: null

    implicitWidth: column.implicitWidth + 64
    implicitHeight: column.implicitHeight + 64

    Column {
        id: column

        anchors.centerIn: parent
        width: Math.min(implicitWidth, state.width - 64)

        Icon {
            visible: state.icon !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            name: state.icon
            variant: "round"
            size: 48
            color: Theme.tokens.textHint
        }
        Item {
            visible: state.icon !== ""
            width: 1
            height: 12
        }
        Text {
            width: Math.min(implicitWidth, state.width - 64)
            anchors.horizontalCenter: parent.horizontalCenter
            text: state.message
            textFormat: Text.PlainText
            font: Theme.ts(15)
            color: Theme.tokens.textHint
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item {
            visible: state.action !== null
            width: 1
            height: 16
        }
        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            sourceComponent: state.action
        }
    }
}
