import QtQuick
import Quorel.Ui
import Quorel.Features.Chat

// The hint that a direct chat's peer (a person) has a channel: a centred glass pill with a megaphone,
// the number of posts, "View", and a small close button that hides it for this person in
// every chat of the window. Tapping the pill goes to the channel.
//
//   ChannelHint { width: parent.width; roomId: view.roomId }
Item {
    id: hint

    property alias roomId: vm.roomId
    property alias tabShown: vm.tabShown
    /// What the glass shows through (the message list).
    property alias backdrop: pill.backdrop
    readonly property ChannelHintModel model: ChannelHintModel { id: vm }

    objectName: "channelHint"
    visible: vm.shown
    implicitHeight: visible ? pill.height + 12 : 0
    height: implicitHeight

    Glass {
        id: pill

        objectName: "channelHintPill"
        anchors.centerIn: parent
        width: content.implicitWidth + 24
        height: 36
        radius: 18
        frostSize: 16
        // Messages scroll under it: a denser tint keeps its line readable.
        tintOpacity: 0.85

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: vm.open()
        }
        Row {
            id: content

            anchors.centerIn: parent
            spacing: 8

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "campaign"
                size: 18
                color: Theme.tokens.accent
            }
            Text {
                objectName: "channelHintText"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: vm.text
                font: Theme.ts(13)
                color: Theme.tokens.text
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: S.t("View", "دیدن")
                font: Theme.ts(13, 600)
                color: Theme.tokens.accent
            }
            // The close button.
            Item {
                objectName: "channelHintClose"
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                Accessible.role: Accessible.Button
                Accessible.name: S.t("Close", "بستن")

                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: Theme.tokens.text
                    opacity: close.pressed ? 0.16 : close.containsMouse ? 0.12 : 0.08
                }
                Icon {
                    anchors.centerIn: parent
                    name: "close"
                    variant: "round"
                    size: 14
                    color: Theme.tokens.textSecondary
                }
                MouseArea {
                    id: close

                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: vm.close()
                }
            }
        }
    }
}
