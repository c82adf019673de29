import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.RoomEdit

// The invite link of a room: the switch that turns it on or off and, while it is on, the link
// with "Copy link" and "Generate a new link". Everything follows the room's row.
Rectangle {
    id: page

    property int roomId
    readonly property alias invite: model

    objectName: "inviteLinkPage"
    implicitWidth: 540
    implicitHeight: 620
    color: Theme.tokens.background

    InviteLinkModel {
        id: model

        roomId: page.roomId
    }

    PageBar {
        id: bar

        width: parent.width
        title: S.t("Invite link", "لینک دعوت")
    }

    Flickable {
        id: scroller

        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: body.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body

            visible: model.ready
            y: 12
            width: scroller.width
            spacing: 4

            ListSection {
                width: parent.width

                ListSwitch {
                    objectName: "invite-enabled"
                    title: S.t("Invite link enabled", "لینک دعوت فعال باشد")
                    icon: "link"
                    value: model.active
                    onChanged: v => model.setActive(v)
                }
            }
            ListSection {
                visible: model.linkShown
                width: parent.width

                Item {
                    width: parent.width
                    height: linkText.implicitHeight + 24

                    TextEdit {
                        id: linkText

                        objectName: "invite-link"
                        x: 16
                        y: 12
                        width: parent.width - 32
                        readOnly: true
                        selectByMouse: true
                        text: model.link
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.WrapAnywhere
                        // The link reads left to right, from the reading start.
                        LayoutMirroring.enabled: false
                        horizontalAlignment: S.rtl ? TextEdit.AlignRight : TextEdit.AlignLeft
                        font: Theme.ts(14)
                        color: Theme.tokens.text
                        selectionColor: Theme.tokens.selection
                        selectedTextColor: Theme.tokens.text
                    }
                }
                ListItem {
                    objectName: "invite-copy"
                    title: S.t("Copy link", "کپی لینک")
                    icon: "content_copy"
                    onTapped: model.copy()
                }
                ListItem {
                    objectName: "invite-rotate"
                    title: S.t("Generate a new link", "ساخت لینک جدید")
                    icon: "refresh"
                    color: Theme.tokens.danger
                    onTapped: model.rotate()
                }
            }
        }
    }
}
