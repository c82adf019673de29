import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Chat

// The strip under the chat header of a room shared with another organisation's server: with
// whom it is shared, which of their servers cannot be reached, that the sharing ended, or a
// first message from a person of another organisation with Accept and Block. It takes no room
// while the room is not shared.
//
//   FederationBanner { width: parent.width; roomId: view.roomId }
Item {
    id: banner

    property int roomId: 0
    readonly property alias model: fed

    objectName: "federationBanner"
    visible: fed.shown
    implicitHeight: fed.shown ? box.height + 12 : 0

    function askBlock() {
        Nav.confirm(banner, fed.blockQuestion(), {
            confirmText: S.t("Block", "مسدود کردن"),
            danger: true
        }).then(yes => { if (yes) fed.block() })
    }

    FederationBannerModel {
        id: fed

        roomId: banner.roomId
    }

    Rectangle {
        id: box

        readonly property color ink: fed.tone === "warning" ? fed.warningInk
            : fed.tone === "body" ? Theme.tokens.text
            : Theme.tokens.textSecondary

        objectName: "federationBox"
        x: 12
        y: 6
        width: parent.width - 24
        height: column.implicitHeight + 20
        radius: 12
        color: fed.tone === "warning" ? fed.warningFill : Theme.theme.appBarBackground
        border.width: 0.5
        border.color: fed.tone === "warning" ? Qt.darker(fed.warningFill, 1.08) : Theme.tokens.divider

        Column {
            id: column

            x: 14
            y: 10
            width: parent.width - 28
            spacing: 10

            Row {
                width: parent.width
                spacing: 10

                Icon {
                    objectName: "federationIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    name: fed.icon
                    variant: "outlined"
                    size: 20
                    color: box.ink
                }
                Text {
                    objectName: "federationText"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 30
                    text: fed.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.ts(13, 400)
                    color: box.ink
                }
            }
            Row {
                id: buttons

                readonly property real buttonWidth: (width - spacing) / 2

                objectName: "federationButtons"
                visible: fed.buttons
                width: parent.width
                spacing: 10

                KitButton {
                    objectName: "federationAccept"
                    width: buttons.buttonWidth
                    enabled: !fed.busy
                    text: S.t("Accept", "پذیرفتن")
                    onClicked: fed.accept()
                }
                // Outlined, with the label in the danger colour.
                KitButton {
                    id: blockButton

                    objectName: "federationBlock"
                    width: buttons.buttonWidth
                    enabled: !fed.busy
                    text: S.t("Block", "مسدود کردن")
                    onClicked: banner.askBlock()

                    contentItem: Text {
                        text: blockButton.text
                        textFormat: Text.PlainText
                        font: blockButton.font
                        color: blockButton.enabled ? Theme.tokens.danger : Theme.tokens.disabled
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                    background: Rectangle {
                        radius: Theme.theme.buttonRadius
                        color: "transparent"
                        border.width: 1
                        border.color: blockButton.enabled ? Theme.tokens.danger : Theme.tokens.disabled

                        Rectangle {
                            anchors.fill: parent
                            radius: parent.radius
                            color: Theme.tokens.danger
                            opacity: !blockButton.enabled ? 0 : blockButton.down ? 0.12 : (blockButton.hovered ? 0.05 : 0)
                        }
                    }
                }
            }
        }
    }
}
