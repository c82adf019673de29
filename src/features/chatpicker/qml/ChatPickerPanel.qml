pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.ChatPicker

// The "Forward to" panel: the account's chats with search; ticked chats go back to the caller
// in the order they were ticked when "Send" is pressed. Closing it chooses nothing.
Rectangle {
    id: panel

    /// The chat kinds offered ("users", "groups", "channels", "bots"); undefined: every kind.
    property var allow
    readonly property alias chats: pickerModel

    implicitWidth: 420
    implicitHeight: 620
    color: Theme.tokens.background

    ChatPickerModel {
        id: pickerModel

        allow: panel.allow
    }

    PageBar {
        id: bar

        width: parent.width
        title: S.t("Forward to", "بازارسال به")
        close: true
        actions: [
            KitTextButton {
                id: send

                objectName: "send"
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                enabled: pickerModel.selectedCount > 0
                text: pickerModel.sendLabel
                onClicked: Nav.close(panel, pickerModel.selection())
            }
        ]
    }

    SearchBox {
        id: search

        objectName: "pickerSearch"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        onChanged: text => pickerModel.query = text
    }

    BusyIndicator {
        objectName: "pickerSpinner"
        anchors.centerIn: list
        visible: pickerModel.waiting
        running: visible
    }

    ListView {
        id: list

        objectName: "pickerList"
        anchors.top: search.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        visible: !pickerModel.waiting
        model: pickerModel

        delegate: Item {
            id: row

            required property var roomId
            required property string title
            required property string avatarUrl
            required property string iconKind
            required property string verified
            required property string business
            required property bool selected

            objectName: "pickerRow"
            width: ListView.view.width
            height: 56

            Rectangle {
                anchors.fill: parent
                color: Theme.tokens.text
                opacity: tap.pressed ? 0.08 : (tap.containsMouse ? 0.04 : 0)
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
            // The title line: the kind's icon, the name, the verification and business badges.
            Row {
                anchors.left: avatar.right
                anchors.leftMargin: 12
                anchors.right: box.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter

                RoomTypeIcon {
                    id: typeIcon

                    anchors.verticalCenter: parent.verticalCenter
                    roomKind: row.iconKind === "bot" ? "" : row.iconKind
                    bot: row.iconKind === "bot"
                    size: 15
                }
                Item {
                    width: typeIcon.visible ? 4 : 0
                    height: 1
                }
                Text {
                    id: name

                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - typeIcon.width - 4 - badge.width - business.width)
                    text: row.title
                    textFormat: Text.PlainText
                    // Beside the avatar in either direction, whatever the name's own script.
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.ts(15)
                    color: Theme.tokens.text
                }
                VerifiedBadge {
                    id: badge

                    anchors.verticalCenter: parent.verticalCenter
                    verified: row.verified
                    size: 15
                }
                BusinessBadgeIcon {
                    id: business

                    anchors.verticalCenter: parent.verticalCenter
                    code: row.business
                    size: 15
                }
            }
            // A mouse area, not a tap handler: it takes the press, so nothing under the panel
            // sees it.
            MouseArea {
                id: tap

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: pickerModel.toggle(row.roomId)
            }
            // The check box: its own tap does what the row's does.
            Item {
                id: box

                objectName: "pickerBox"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36

                Rectangle {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    radius: 4
                    color: row.selected ? Theme.tokens.accent : "transparent"
                    border.width: row.selected ? 0 : 2
                    border.color: Theme.tokens.textHint

                    Icon {
                        anchors.centerIn: parent
                        visible: row.selected
                        name: "check"
                        size: 16
                        color: Theme.tokens.textOnAccent
                    }
                }
                // A mouse area takes the press, so the row's handler does not toggle it back.
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: pickerModel.toggle(row.roomId)
                }
                Accessible.role: Accessible.CheckBox
                Accessible.checked: row.selected
                Accessible.name: row.title
            }
        }
    }
}
