pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui

// The members offered for the "@" being typed, above the composer's field: a card with one row
// per member (a 28-pixel avatar of the name, the name, "@" and the username smaller and muted).
// A tap picks the member; the keyboard does not reach the list.
//
//   MentionList { members: state.mentions; onPick: index => state.insertMention(index) }
Item {
    id: list

    /// {user_id, display_name, username} of each member.
    property var members: []

    signal pick(int index)

    objectName: "mentionList"
    implicitHeight: members.length > 0 ? card.height + 8 : 0

    Rectangle {
        id: card

        x: 8
        y: 4
        width: parent.width - 16
        height: column.height + 8
        radius: 14
        color: Theme.tokens.popup(Theme.tokens.card)
        border.width: 0.5
        border.color: Theme.tokens.divider

        Column {
            id: column

            y: 4
            width: parent.width

            Repeater {
                model: list.members

                Item {
                    id: row

                    required property var modelData
                    required property int index

                    objectName: "mention:" + modelData.username
                    width: column.width
                    height: 44

                    Rectangle {
                        anchors.fill: parent
                        anchors.leftMargin: 4
                        anchors.rightMargin: 4
                        radius: 10
                        color: Theme.tokens.hover
                        visible: area.containsMouse
                    }
                    Avatar {
                        id: avatar

                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        size: 28
                        name: row.modelData.display_name
                        seed: row.modelData.user_id
                    }
                    Row {
                        anchors.left: avatar.right
                        anchors.leftMargin: 10
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8

                        Text {
                            id: name

                            width: Math.min(implicitWidth, parent.width * 0.6)
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.display_name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.ts(15)
                            color: Theme.tokens.text
                        }
                        Text {
                            width: parent.width - name.width - 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: S.ltrIsolate("@" + row.modelData.username)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.ts(13)
                            color: Theme.tokens.textSecondary
                        }
                    }
                    MouseArea {
                        id: area

                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: list.pick(row.index)
                    }
                }
            }
        }
    }
}
