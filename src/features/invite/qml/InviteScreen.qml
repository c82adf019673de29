import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Invite
import Quorel.Features.RoomInfo

// The page of an invite link: the room behind the key, and Join or Open.
Rectangle {
    id: screen

    property string key
    readonly property alias invite: model

    objectName: "inviteScreen"
    color: Theme.tokens.background

    InviteModel {
        id: model

        key: screen.key
    }

    PageBar {
        id: bar

        width: parent.width
        title: S.t("Invite link", "لینک دعوت")
        onBack: Nav.appBack()
    }

    Item {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        Text {
            objectName: "inviteFailed"
            anchors.centerIn: parent
            visible: model.failed
            text: S.t("This invite link is not valid", "این لینک دعوت معتبر نیست")
            textFormat: Text.PlainText
            font: Theme.ts(15)
            color: Theme.tokens.textSecondary
        }
        BusyIndicator {
            anchors.centerIn: parent
            visible: !model.failed && !model.loaded
            running: visible
        }
        Column {
            anchors.centerIn: parent
            width: Math.min(420, parent.width - 48)
            visible: model.loaded
            spacing: 12

            BigHeader {
                width: parent.width
                title: model.name
                avatarUrl: model.avatarUrl
                subtitle: model.members
                roomKind: model.kind
            }
            Text {
                width: parent.width
                visible: model.description !== ""
                text: model.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.ts(14)
                color: Theme.tokens.text
            }
            KitButton {
                width: parent.width
                enabled: !model.busy
                objectName: "inviteButton"
                text: model.member ? S.t("Open", "باز کردن") : S.t("Join", "پیوستن")
                onClicked: model.open()
            }
            Text {
                objectName: "inviteError"
                width: parent.width
                visible: model.error !== ""
                text: model.error
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.ts(13)
                color: Theme.tokens.danger
            }
        }
    }
}
