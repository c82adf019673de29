pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui

// A bot's reply keyboard under the composer's field: its rows one under the other, the keys of a
// row sharing the width with 5 pixels between them; at most 290 pixels high, scrolling beyond.
//
//   ReplyKeyboardPanel { rows: aids.keyboardRows; resize: aids.keyboardResize
//                        onKey: label => ... }
Item {
    id: panel

    /// Rows of key labels.
    property var rows: []
    /// Keys 42 pixels high instead of 48.
    property bool resize: false
    readonly property real keyHeight: resize ? 42 : 48

    signal key(string label)

    objectName: "replyKeyboard"
    implicitHeight: Math.min(290, column.implicitHeight + 12)
    clip: true

    Rectangle {
        anchors.fill: parent
        color: Theme.tokens.surfaceMuted
    }
    Flickable {
        anchors.fill: parent
        anchors.margins: 6
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        Column {
            id: column

            width: parent.width
            spacing: 5

            Repeater {
                model: panel.rows

                Row {
                    id: keyRow

                    required property var modelData

                    width: column.width
                    spacing: 5

                    Repeater {
                        model: keyRow.modelData

                        Rectangle {
                            id: keyItem

                            required property string modelData

                            objectName: "key:" + modelData
                            width: (keyRow.width - 5 * (keyRow.modelData.length - 1)) / keyRow.modelData.length
                            height: panel.keyHeight
                            radius: 8
                            color: keyArea.pressed ? Theme.tokens.hover : Theme.tokens.card

                            Text {
                                anchors.fill: parent
                                anchors.leftMargin: 8
                                anchors.rightMargin: 8
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                textFormat: Text.PlainText
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                text: keyItem.modelData
                                font: Theme.ts(14, 500)
                                color: Theme.tokens.text
                            }
                            MouseArea {
                                id: keyArea

                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: panel.key(keyItem.modelData)
                            }
                        }
                    }
                }
            }
        }
    }
}
