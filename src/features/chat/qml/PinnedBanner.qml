import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Chat

// The newest pin among the loaded messages: a glass pill with a short accent bar, "Pinned
// message" over one line of the message (a secret chat's sealed body opened, never shown
// sealed), and the unpin button for those who may unpin. Tapping the pill jumps to it.
//
//   PinnedBanner { width: parent.width; roomId: view.roomId; window: chat.window }
Item {
    id: banner

    property alias roomId: vm.roomId
    property alias window: vm.window
    /// A room tab is shown in place of the chat: the banner is left out.
    property bool tabShown: false
    /// What the glass shows through (the message list).
    property alias backdrop: pill.backdrop
    readonly property PinnedBannerModel model: PinnedBannerModel { id: vm }

    objectName: "pinnedBanner"
    visible: vm.shown && !tabShown
    implicitHeight: visible ? pill.height + 12 : 0
    height: implicitHeight

    Glass {
        id: pill

        x: 12
        y: 6
        width: parent.width - 24
        height: 52
        radius: 16
        frostSize: 16
        // Messages scroll under it: a denser tint keeps its line readable.
        tintOpacity: 0.85

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: vm.open()
        }
        Rectangle {
            id: bar

            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: 34
            radius: 1.5
            color: Theme.tokens.accent
        }
        Column {
            anchors.left: bar.right
            anchors.leftMargin: 10
            anchors.right: unpin.visible ? unpin.left : parent.right
            anchors.rightMargin: unpin.visible ? 2 : 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: S.t("Pinned message", "پیام سنجاق‌شده")
                font: Theme.ts(13, 600)
                color: Theme.tokens.accent
                elide: Text.ElideRight
            }
            Text {
                objectName: "pinnedPreview"
                visible: !vm.sealed
                width: parent.width
                textFormat: Text.PlainText
                text: vm.preview
                font: Theme.ts(13)
                color: Theme.tokens.text
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: vm.previewRtl ? Text.AlignRight : Text.AlignLeft
                LayoutMirroring.enabled: false
            }
            // A sealed body, opened here (its text or the not-readable line).
            SealedText {
                visible: vm.sealed
                width: parent.width
                height: 18
                clip: true
                room: vm.roomId
                body: vm.sealed ? vm.body : ""
                size: 13
                builder: Component {
                    Text {
                        property string plain

                        objectName: "pinnedOpened"
                        width: parent ? parent.width : 0
                        textFormat: Text.PlainText
                        text: plain.replace(/\n/g, " ")
                        font: Theme.ts(13)
                        color: Theme.tokens.text
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
        }
        HeaderIcon {
            id: unpin

            objectName: "unpin"
            visible: vm.canUnpin
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            icon: "close"
            tooltip: S.t("Unpin", "برداشتن سنجاق")
            onPressed: vm.unpin()
        }
    }
}
