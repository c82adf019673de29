pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Rooms

// The folder editor: the name (at most 24 characters), the kinds of rooms it takes in and the
// rooms chosen by hand. Save stores it (a new folder goes to the end of the bar); Delete, on an
// existing folder, removes it at once. Closing without saving keeps nothing.
Rectangle {
    id: page

    /// The folder to edit; "" for a new one.
    property string folderId
    /// Rooms ticked at the start of a new folder.
    property var presetRooms: []
    readonly property alias editor: editorModel

    objectName: "folderEditorPage"
    implicitWidth: 420
    implicitHeight: 680
    color: Theme.tokens.background

    FolderEditorModel {
        id: editorModel

        folderId: page.folderId
        presetRooms: page.presetRooms
    }

    PageBar {
        id: bar

        width: parent.width
        title: editorModel.isNew ? S.t("New folder", "پوشه‌ی تازه") : S.t("Edit folder", "ویرایش پوشه")
        actions: [
            HeaderIcon {
                objectName: "folderDelete"
                visible: !editorModel.isNew
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                tooltip: S.t("Delete", "حذف")
                iconView: Component {
                    Icon {
                        name: "delete"
                        size: 22
                        color: Theme.tokens.danger
                    }
                }
                onPressed: {
                    editorModel.remove()
                    Nav.close(page)
                }
            },
            HeaderAction {
                objectName: "folderSave"
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                enabled: editorModel.canSave
                label: S.t("Save", "ذخیره")
                onPressed: {
                    if (editorModel.save())
                        Nav.close(page, true)
                }
            }
        ]
    }

    ListView {
        id: rooms

        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: editorModel

        header: Column {
            width: rooms.width
            spacing: 8
            topPadding: 12
            bottomPadding: 8

            Text {
                x: 16
                text: S.t("Folder name", "نام پوشه")
                textFormat: Text.PlainText
                font: Theme.ts(13, 600)
                color: Theme.tokens.textSecondary
            }
            KitTextField {
                objectName: "folderName"
                x: 16
                width: parent.width - 32
                maximumLength: 24
                text: editorModel.name
                // Opened from the bar's "add" or the settings page: typing starts at once.
                focus: page.folderId === "" && page.presetRooms.length === 0
                onTextEdited: editorModel.name = text
            }
            Text {
                x: 16
                topPadding: 8
                text: S.t("Include", "شامل")
                textFormat: Text.PlainText
                font: Theme.ts(13, 600)
                color: Theme.tokens.textSecondary
            }
            Flow {
                x: 16
                width: parent.width - 32
                spacing: 8

                Repeater {
                    model: [
                        { kind: "personal", icon: "person", en: "Personal", fa: "شخصی" },
                        { kind: "groups", icon: "group", en: "Groups", fa: "گروه‌ها" },
                        { kind: "channels", icon: "campaign", en: "Channels", fa: "کانال‌ها" },
                        { kind: "bots", icon: "smart_toy", en: "Bots", fa: "ربات‌ها" },
                        { kind: "unread", icon: "mark_chat_unread", en: "Unread", fa: "خوانده‌نشده" }
                    ]

                    delegate: Rectangle {
                        id: chip

                        required property var modelData
                        readonly property bool on: editorModel.kinds.indexOf(modelData.kind) >= 0

                        objectName: "kind-" + modelData.kind
                        height: 34
                        width: chipRow.implicitWidth + 24
                        radius: 17
                        color: on ? Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.16)
                                  : "transparent"
                        border.width: 1
                        border.color: on ? Theme.tokens.accent : Theme.tokens.border
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: S.t(modelData.en, modelData.fa)
                        Accessible.checked: on

                        Row {
                            id: chipRow

                            anchors.centerIn: parent
                            spacing: 6

                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: chip.modelData.icon
                                size: 18
                                color: chip.on ? Theme.tokens.accent : Theme.tokens.textSecondary
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: S.t(chip.modelData.en, chip.modelData.fa)
                                textFormat: Text.PlainText
                                font: Theme.ts(14, 500)
                                color: chip.on ? Theme.tokens.accent : Theme.tokens.text
                            }
                        }
                        TapHandler {
                            onTapped: editorModel.toggleKind(chip.modelData.kind)
                        }
                    }
                }
            }
            Text {
                x: 16
                topPadding: 8
                text: S.t("Chosen chats", "گفتگوهای انتخابی")
                textFormat: Text.PlainText
                font: Theme.ts(13, 600)
                color: Theme.tokens.textSecondary
            }
        }

        delegate: Item {
            id: row

            required property var roomId
            required property string name
            required property string kind
            required property string avatarUrl
            required property bool chosen

            objectName: "folderRoom:" + roomId
            width: ListView.view.width
            height: 52
            Accessible.role: Accessible.CheckBox
            Accessible.name: name
            Accessible.checked: chosen

            RoomAvatar {
                id: avatar

                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                size: 36
                kind: row.kind
                name: row.name
                imageUrl: row.avatarUrl
            }
            Text {
                anchors.left: avatar.right
                anchors.leftMargin: 12
                anchors.right: box.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.ts(15)
                color: Theme.tokens.text
            }
            CheckBox {
                id: box

                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                checked: row.chosen
                onToggled: editorModel.toggleRoom(row.roomId)
            }
            TapHandler {
                onTapped: editorModel.toggleRoom(row.roomId)
            }
        }
    }
}
