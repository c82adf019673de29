pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Rooms

// The settings page "Chat folders": the user's folders in their order, each opening the editor,
// then "New folder". Built-in folders are not listed.
Rectangle {
    id: page

    objectName: "foldersPage"
    implicitWidth: 420
    implicitHeight: 600
    color: Theme.tokens.background

    FoldersListModel {
        id: foldersModel
    }

    PageBar {
        id: bar

        width: parent.width
        title: S.t("Chat folders", "پوشه‌های گفتگو")
    }
    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight
        clip: true

        Column {
            id: column

            width: parent.width
            spacing: 8
            topPadding: 12

            Text {
                x: 16
                width: parent.width - 32
                wrapMode: Text.Wrap
                text: S.t("Folders show as tabs above the chat list.",
                          "پوشه‌ها به‌صورت زبانه بالای فهرست گفتگوها نمایش داده می‌شوند.")
                textFormat: Text.PlainText
                font: Theme.ts(12.5)
                color: Theme.tokens.textSecondary
            }
            ListSection {
                width: parent.width

                Repeater {
                    model: foldersModel.folders

                    delegate: ListItem {
                        required property var modelData

                        objectName: "folder-" + modelData.id
                        width: parent ? parent.width : 0
                        icon: "folder"
                        title: modelData.name
                        chevron: true
                        onTapped: Nav.pushPanel(page, Qt.resolvedUrl("FolderEditorPage.qml"), { properties: { folderId: modelData.id } })
                    }
                }
                ListItem {
                    objectName: "folder-new"
                    icon: "create_new_folder"
                    title: S.t("New folder", "پوشه‌ی تازه")
                    onTapped: Nav.pushPanel(page, Qt.resolvedUrl("FolderEditorPage.qml"), { properties: { folderId: "" } })
                }
            }
        }
    }
}
