pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui

// One message given as server JSON (a row of MessageListModel): a 36-pixel avatar of the
// author's initials; the author, the room's name when given, and the time; the body in at most
// six lines; each file under it (pictures and videos bare, other files in a bubble-coloured
// box). With `tappable` the whole row reacts to taps (`tapped`) and hovers.
Rectangle {
    id: tile

    property string author
    property string body
    property string time
    property string roomName
    property var attachments: []
    /// The room is locked: `body` holds "Locked chat", muted, and no file is shown.
    property bool locked: false
    property bool tappable: false
    signal tapped

    implicitHeight: Math.max(avatar.height, column.implicitHeight) + 20
    color: tappable && hover.hovered ? Theme.tokens.hover : "transparent"

    HoverHandler {
        id: hover

        enabled: tile.tappable
    }
    TapHandler {
        enabled: tile.tappable
        onTapped: tile.tapped()
    }

    // Anchored, not placed by x, so that a right-to-left layout mirrors the row.
    Avatar {
        id: avatar

        anchors.left: parent.left
        anchors.leftMargin: 16
        y: 10
        size: 36
        name: tile.author
    }
    Column {
        id: column

        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 10
        spacing: 4

        Row {
            width: parent.width
            spacing: 6

            Text {
                id: authorText

                width: Math.min(implicitWidth, parent.width - timeText.implicitWidth - roomLabel.width - 12)
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
                text: tile.author
                font: Theme.ts(14, 600)
                color: Theme.tokens.text
            }
            Row {
                id: roomLabel

                visible: tile.roomName !== ""
                width: visible ? implicitWidth : 0
                spacing: 2

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "tag"
                    size: 14
                    color: Theme.tokens.textSecondary
                }
                Text {
                    objectName: "tileRoom"
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: tile.roomName
                    font: Theme.ts(12)
                    color: Theme.tokens.textSecondary
                }
            }
            Text {
                id: timeText

                textFormat: Text.PlainText
                text: tile.time
                font: Theme.ts(12)
                color: Theme.tokens.textSecondary
            }
        }
        Text {
            visible: tile.body !== ""
            width: parent.width
            wrapMode: Text.Wrap
            maximumLineCount: 6
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: tile.body
            font: Theme.ts(14)
            color: tile.locked ? Theme.tokens.textSecondary : Theme.tokens.text
        }
        Repeater {
            model: tile.attachments

            // Stands in for the attachment view (a file card or the picture) until it arrives.
            Rectangle {
                id: file

                required property var modelData

                width: Math.min(360, column.width)
                height: fileRow.implicitHeight + 16
                radius: 12
                color: file.modelData.media ? "transparent" : Theme.tokens.peerBubble

                Row {
                    id: fileRow

                    x: 8
                    y: 8
                    spacing: 8

                    Icon {
                        name: file.modelData.media ? "image" : "description"
                        size: 20
                        color: Theme.tokens.accent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: file.modelData.name !== "" ? file.modelData.name : file.modelData.mime
                        font: Theme.ts(13)
                        color: Theme.tokens.peerBubbleText
                    }
                }
            }
        }
    }
}
