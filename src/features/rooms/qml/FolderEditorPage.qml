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
                // From its own file: a component of this file cannot be made by the button.
                iconView: Qt.createComponent("FolderDeleteIcon.qml")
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

        // The name and the kinds. Made from its own file: Qt 6.4 warns about a header written
        // inside a file of bound components.
        header: Qt.createComponent("FolderEditorHead.qml")
        onHeaderItemChanged: {
            if (!headerItem)
                return
            headerItem.editor = editorModel
            // Opened from the bar's "add" or the settings page: typing starts at once.
            headerItem.focusName = page.folderId === "" && page.presetRooms.length === 0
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
                // Beside the avatar whatever the name's own script.
                horizontalAlignment: Text.AlignLeft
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
