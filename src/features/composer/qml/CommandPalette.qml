pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui

// A bot's commands matching the typed "/" word, above the composer's field: each row the
// command (always left to right), then 12 pixels further its description on one line; at most
// 260 pixels high, scrolling beyond.
//
//   CommandPalette { commands: aids.palette; onPick: text => ... }
Item {
    id: box

    /// {text, description} of each command, in the bot's order.
    property var commands: []

    signal pick(string text)

    // The window reads right to left (the rows are laid out by hand).
    readonly property bool rtl: LayoutMirroring.enabled

    objectName: "commandPalette"
    implicitHeight: Math.min(260, list.contentHeight)
    clip: true

    Rectangle {
        anchors.fill: parent
        color: Theme.tokens.background
    }
    ListView {
        id: list

        anchors.fill: parent
        model: box.commands
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        delegate: Rectangle {
            id: commandRow

            required property var modelData

            objectName: "command:" + modelData.text
            width: ListView.view.width
            height: 44
            color: rowArea.containsMouse ? Theme.tokens.hover : "transparent"

            // Laid out by hand: the command always reads left to right, at the start edge. The
            // slash is placed apart from the name, so no text direction can move it after it.
            Item {
                id: command

                x: box.rtl ? parent.width - 16 - width : 16
                anchors.verticalCenter: parent.verticalCenter
                width: slash.implicitWidth + name.implicitWidth
                height: name.implicitHeight

                Text {
                    id: slash

                    x: 0
                    textFormat: Text.PlainText
                    text: "/"
                    font: Theme.ts(14, 600)
                    color: Theme.tokens.text
                }
                Text {
                    id: name

                    x: slash.implicitWidth
                    textFormat: Text.PlainText
                    text: commandRow.modelData.text.slice(1)
                    font: Theme.ts(14, 600)
                    color: Theme.tokens.text
                }
            }
            Text {
                x: box.rtl ? 16 : command.x + command.width + 12
                width: parent.width - command.width - 12 - 32
                anchors.verticalCenter: parent.verticalCenter
                // Mirrored in a right-to-left window: the description stands next to the command.
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                text: commandRow.modelData.description
                font: Theme.ts(14)
                color: Theme.tokens.textSecondary
            }
            MouseArea {
                id: rowArea

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: box.pick(commandRow.modelData.text)
            }
        }
    }
}
