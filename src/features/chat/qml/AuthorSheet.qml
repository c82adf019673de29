pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit

// The author sheet of the in-chat search: "Anyone", then one row per member (a 32-pixel
// avatar and the name). A tap closes the sheet with that member ({userId, name}), or with an
// empty object for "Anyone". The list is as tall as its rows, within the sheet's limit.
Item {
    id: sheet

    /// The members: {userId, name, avatar}.
    property var members: []
    readonly property int rowHeight: 52

    objectName: "authorSheet"
    implicitHeight: Math.min(list.count * rowHeight + 8,
                             (sheet.Window.height > 0 ? sheet.Window.height : 640) * 0.9 - 22)

    ListView {
        id: list

        anchors.fill: parent
        bottomMargin: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: [{ userId: undefined, name: "", avatar: "" }].concat(sheet.members)

        delegate: Rectangle {
            id: row

            required property int index
            required property var modelData
            readonly property bool anyone: index === 0

            objectName: anyone ? "authorAnyone" : "authorRow"
            width: ListView.view.width
            height: sheet.rowHeight
            color: tap.pressed ? Theme.tokens.hover : (hover.hovered ? Theme.tokens.hover : "transparent")
            Accessible.role: Accessible.Button
            Accessible.name: label.text

            Icon {
                visible: row.anyone
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                name: "group"
                variant: "round"
                size: 24
                color: Theme.tokens.textSecondary
            }
            Avatar {
                visible: !row.anyone
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                size: 32
                name: row.anyone ? "" : row.modelData.name
                imageUrl: row.anyone ? "" : row.modelData.avatar
            }
            Text {
                id: label

                anchors.left: parent.left
                anchors.leftMargin: 64
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
                text: row.anyone ? S.t("Anyone", "همه") : row.modelData.name
                font: Theme.ts(15)
                color: Theme.tokens.text
            }
            HoverHandler {
                id: hover
            }
            TapHandler {
                id: tap

                onTapped: Nav.close(sheet, row.anyone ? {} : { userId: row.modelData.userId, name: row.modelData.name })
            }
        }
    }
}
