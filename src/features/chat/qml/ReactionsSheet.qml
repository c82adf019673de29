pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Chat

// Who reacted to one message: the title, a row of chips ("All" and one per emoji, with counts)
// and the people, loaded page by page as the list nears its end. The sheet is 72 % of the
// window's height.
//
//   Nav.showSheet(view, reactionsSheet, { properties: { roomId: 7, seq: 12 } })
Item {
    id: sheet

    property double roomId
    property double seq
    readonly property var list: vm.list

    width: parent ? parent.width : 480
    implicitHeight: Math.round((Window.height > 0 ? Window.height : 640) * 0.72)

    ReactionsListModel {
        id: vm

        roomId: sheet.roomId
        seq: sheet.seq
    }

    Text {
        id: title

        x: 16
        width: parent.width - 32
        text: S.t("Reactions", "واکنش‌ها")
        textFormat: Text.PlainText
        font: Theme.ts(17, 700)
        color: Theme.tokens.textHeading
    }
    ListView {
        id: chips

        objectName: "reactionChips"
        anchors.top: title.bottom
        anchors.topMargin: 6
        width: parent.width
        height: 44
        orientation: ListView.Horizontal
        leftMargin: 16
        rightMargin: 16
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: sheet.list ? sheet.list.chips : []

        delegate: Rectangle {
            id: chip

            required property var modelData

            objectName: "reactionFilter"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            width: label.implicitWidth + 24
            height: 32
            radius: 16
            color: modelData.selected ? Theme.tokens.accent : "transparent"
            border.width: modelData.selected ? 0 : 1
            border.color: Theme.tokens.divider

            Text {
                id: label

                anchors.centerIn: parent
                text: chip.modelData.label
                textFormat: Text.PlainText
                font: Theme.ts(14, 500)
                color: chip.modelData.selected ? "white" : Theme.tokens.text
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: if (sheet.list) sheet.list.setFilter(chip.modelData.emoji)
            }
        }
    }
    Item {
        id: body

        anchors.top: chips.bottom
        anchors.topMargin: 6
        anchors.bottom: parent.bottom
        width: parent.width

        Text {
            objectName: "reactionsFailed"
            anchors.centerIn: parent
            visible: !!sheet.list && sheet.list.failed && people.count === 0
            text: S.t("Something went wrong", "مشکلی پیش آمد")
            textFormat: Text.PlainText
            font: Theme.ts(14)
            color: Theme.tokens.textSecondary
        }
        ListView {
            id: people

            objectName: "reactionPeople"
            anchors.fill: parent
            visible: !(sheet.list && sheet.list.failed && count === 0)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: sheet.list
            onContentYChanged: {
                if (sheet.list)
                    sheet.list.scrolled(contentY - originY, Math.max(0, contentHeight - height))
            }

            delegate: Item {
                id: person

                required property string displayName
                required property string avatarUrl
                required property string username
                required property string emoji

                objectName: "reactionPerson"
                width: ListView.view.width
                height: 60

                Avatar {
                    id: avatar

                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    size: 40
                    name: person.displayName
                    imageUrl: person.avatarUrl
                }
                Column {
                    anchors.left: avatar.right
                    anchors.leftMargin: 12
                    anchors.right: mark.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter

                    Text {
                        width: parent.width
                        text: person.displayName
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
                        handle: person.username
                        font: Theme.ts(13)
                        color: Theme.tokens.textSecondary
                    }
                }
                Text {
                    id: mark

                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: person.emoji
                    textFormat: Text.PlainText
                    font: Theme.ts(24)
                }
            }
            // While the filter has more to come, a spinner ends the list.
            footer: Item {
                width: ListView.view ? ListView.view.width : 0
                height: sheet.list && !sheet.list.done ? 56 : 0
                visible: height > 0

                BusyIndicator {
                    objectName: "reactionsSpinner"
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    running: parent.visible
                }
            }
        }
    }
}
