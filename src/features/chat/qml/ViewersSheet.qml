pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit

// The "Viewers" sheet of a message: the title, then one row per person who saw it (a 36-pixel
// avatar of the initials, the name and the handle), or "Nothing found".
//
//   Nav.showSheet(view, viewersSheet, { properties: { viewers: list } })
Item {
    id: sheet

    /// [{user_id, display_name, username}] in the server's order.
    property var viewers: []

    width: parent ? parent.width : 480
    implicitHeight: column.implicitHeight

    Column {
        id: column

        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(sheet.width, 480)
        bottomPadding: 12

        Text {
            x: 16
            width: parent.width - 32
            bottomPadding: 8
            text: S.t("Viewers", "مشاهده‌کنندگان")
            textFormat: Text.PlainText
            font: Theme.ts(16, 600)
            color: Theme.tokens.textHeading
        }
        Text {
            objectName: "nothingFound"
            visible: sheet.viewers.length === 0
            x: 16
            width: parent.width - 32
            topPadding: 12
            bottomPadding: 12
            horizontalAlignment: Text.AlignHCenter
            text: S.t("Nothing found", "چیزی پیدا نشد")
            textFormat: Text.PlainText
            font: Theme.ts(14)
            color: Theme.tokens.textSecondary
        }
        Repeater {
            model: sheet.viewers

            Item {
                id: viewer

                required property var modelData
                readonly property string name: typeof modelData.display_name === "string" ? modelData.display_name : ""

                objectName: "viewerRow"
                width: column.width
                height: 56

                Avatar {
                    id: avatar

                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    size: 36
                    name: viewer.name
                    seed: viewer.modelData.user_id
                }
                Column {
                    anchors.left: avatar.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter

                    Text {
                        width: parent.width
                        text: viewer.name
                        textFormat: Text.PlainText
                        // At the start of the reading direction, whatever script the name is in.
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.ts(15)
                        color: Theme.tokens.text
                    }
                    HandleLine {
                        width: parent.width
                        handle: viewer.modelData.username
                        font: Theme.ts(13)
                        color: Theme.tokens.textSecondary
                    }
                }
            }
        }
    }
}
