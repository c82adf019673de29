pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Composer
import Quorel.Features.Rooms

// "Open <bot> in which chat?": the chats that fit, one row each (avatar and name); a row
// answers its room. 70 % of the window high.
Item {
    id: sheet

    property AttachChatPicker picker

    implicitWidth: 640
    implicitHeight: Math.max(240, sheet.Window.height * 0.7 - 24)

    Text {
        id: title

        x: 20
        y: 8
        width: parent.width - 40
        text: sheet.picker ? sheet.picker.title : ""
        textFormat: Text.PlainText
        font: Theme.ts(17, 700)
        color: Theme.tokens.textHeading
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
    }

    ListView {
        id: list

        anchors.top: title.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: sheet.picker ? sheet.picker.rows : []

        delegate: Item {
            id: row

            required property var modelData
            required property int index

            objectName: "attach-chat-" + modelData.id
            width: list.width
            height: 60
            Accessible.role: Accessible.Button
            Accessible.name: modelData.title

            Rectangle {
                anchors.fill: parent
                color: area.containsMouse ? Theme.tokens.hover : "transparent"
            }
            RoomAvatar {
                id: avatar

                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                size: 44
                kind: row.modelData.kind
                name: row.modelData.title
                imageUrl: row.modelData.avatar
            }
            Text {
                anchors.left: avatar.right
                anchors.leftMargin: 14
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.title
                textFormat: Text.PlainText
                font: Theme.ts(16, 500)
                color: Theme.tokens.text
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
            MouseArea {
                id: area

                anchors.fill: parent
                hoverEnabled: true
                onClicked: Nav.close(sheet, row.modelData.id)
            }
        }
    }

    Text {
        objectName: "attach-chat-empty"
        anchors.centerIn: list
        visible: sheet.picker && sheet.picker.empty
        text: sheet.picker ? sheet.picker.emptyText : ""
        textFormat: Text.PlainText
        font: Theme.ts(15)
        color: Theme.tokens.textSecondary
    }
}
