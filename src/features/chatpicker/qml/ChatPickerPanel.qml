import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.ChatPicker

// The "Forward to" panel: the account's chats with search; ticked chats go back to the caller
// in the order they were ticked when "Send" is pressed. Closing it chooses nothing.
Rectangle {
    id: panel

    readonly property alias chats: pickerModel

    implicitWidth: 420
    implicitHeight: 620
    color: Theme.tokens.background

    ChatPickerModel {
        id: pickerModel
    }

    PageBar {
        id: bar

        width: parent.width
        title: S.t("Forward to", "ارسال به")
        close: true
    }

    SearchBox {
        id: search

        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        hint: S.t("Search", "جستجو")
        onChanged: text => pickerModel.query = text
    }

    ListView {
        id: list

        anchors.top: search.bottom
        anchors.topMargin: 8
        anchors.bottom: send.top
        anchors.bottomMargin: 8
        width: parent.width
        clip: true
        model: pickerModel

        delegate: Item {
            id: row

            required property var roomId
            required property string title
            required property string avatarUrl
            required property bool selected

            width: ListView.view.width
            height: 56

            Rectangle {
                anchors.fill: parent
                color: Theme.tokens.text
                opacity: tap.pressed ? 0.08 : (hover.hovered ? 0.04 : 0)
            }
            Avatar {
                id: avatar

                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                size: 40
                name: row.title
                imageUrl: row.avatarUrl
            }
            Text {
                anchors.left: avatar.right
                anchors.leftMargin: 12
                anchors.right: check.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: row.title
                textFormat: Text.PlainText
                // Beside the avatar in either direction, whatever the name's own script.
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                font: Theme.ts(15)
                color: Theme.tokens.text
            }
            Icon {
                id: check

                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                name: row.selected ? "check_circle" : "radio_button_unchecked"
                size: 22
                color: row.selected ? Theme.tokens.accent : Theme.tokens.textHint
            }
            HoverHandler {
                id: hover
            }
            TapHandler {
                id: tap

                onTapped: row.ListView.view.model.toggle(row.roomId)
            }
        }
    }

    Text {
        anchors.centerIn: list
        visible: list.count === 0
        text: S.t("No chats", "گفتگویی نیست")
        textFormat: Text.PlainText
        font: Theme.ts(14)
        color: Theme.tokens.textHint
    }

    KitButton {
        id: send

        objectName: "send"
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        enabled: pickerModel.selectedCount > 0
        text: S.t("Send", "ارسال")
        onClicked: Nav.close(panel, pickerModel.selection())
    }
}
