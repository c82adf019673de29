pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Composer

// An inline bot's answer above the composer's field, at most 300 pixels high: the answer's
// button, a spinner while the first page loads, then the results: a grid of square pictures
// when every result is a picture of some kind, else a list of rows with a 44-pixel thumbnail,
// the title and up to two lines of subtitle. A thumbnail that is missing or fails to load shows
// the type's icon. Coming within 80 pixels of the end asks for the next page.
//
//   InlineResultsPanel { aids: aids }
Item {
    id: panel

    required property ComposerAidsModel aids
    readonly property Flickable flick: aids.inlineGrid ? grid : list

    objectName: "inlineResults"
    implicitHeight: Math.min(300, top.height + (aids.inlineCount > 0 ? flick.contentHeight + 8 : 0))
    clip: true

    Rectangle {
        anchors.fill: parent
        color: Theme.tokens.background
    }
    Column {
        id: top

        width: parent.width

        KitTextButton {
            objectName: "inlineButton"
            visible: panel.aids.inlineButton.length > 0
            width: parent.width
            text: panel.aids.inlineButton
            onClicked: panel.aids.pressInlineButton()
        }
        Item {
            visible: panel.aids.inlineLoading && panel.aids.inlineCount === 0
            width: parent.width
            height: visible ? 44 : 0

            BusyIndicator {
                anchors.centerIn: parent
                width: 24
                height: 24
                running: parent.visible
            }
        }
    }

    // The next page when the end comes within 80 pixels.
    function check(view: Flickable) {
        if (view.visible && view.contentHeight - view.contentY - view.height < 80)
            panel.aids.more()
    }

    GridView {
        id: grid

        readonly property int columns: Math.max(1, Math.ceil((width + 4) / (110 + 4)))

        objectName: "inlineGrid"
        visible: panel.aids.inlineGrid
        x: 4
        y: top.height + 4
        width: parent.width - 8
        height: parent.height - y - 4
        cellWidth: width / columns
        cellHeight: cellWidth
        model: visible ? panel.aids.inlineResults : null
        boundsBehavior: Flickable.StopAtBounds
        onContentYChanged: panel.check(grid)
        onContentHeightChanged: panel.check(grid)

        delegate: Item {
            id: cell

            required property int index
            required property string key
            required property string thumb
            required property string icon

            objectName: key
            width: grid.cellWidth
            height: grid.cellHeight

            Rectangle {
                anchors.fill: parent
                anchors.margins: 2
                radius: 6
                color: Theme.tokens.surfaceMuted
                clip: true

                PreviewedImage {
                    id: cellPicture

                    anchors.fill: parent
                    visible: cell.thumb.length > 0 && !failed
                    url: cell.thumb
                }
                Icon {
                    anchors.centerIn: parent
                    visible: !cellPicture.visible
                    name: cell.icon
                    size: 32
                    color: Theme.tokens.textSecondary
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: panel.aids.sendResult(cell.index)
            }
        }
    }
    ListView {
        id: list

        objectName: "inlineList"
        visible: !panel.aids.inlineGrid
        y: top.height + 4
        width: parent.width
        height: parent.height - y - 4
        model: visible ? panel.aids.inlineResults : null
        boundsBehavior: Flickable.StopAtBounds
        onContentYChanged: panel.check(list)
        onContentHeightChanged: panel.check(list)

        delegate: Item {
            id: resultRow

            required property int index
            required property string key
            required property string title
            required property string subtitle
            required property string thumb
            required property string icon

            objectName: key
            width: ListView.view.width
            height: Math.max(56, texts.implicitHeight + 16)

            Rectangle {
                id: thumbBox

                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                radius: 6
                color: Qt.alpha(Theme.tokens.accent, 0.12)
                clip: true

                PreviewedImage {
                    id: rowPicture

                    anchors.fill: parent
                    visible: resultRow.thumb.length > 0 && !failed
                    url: resultRow.thumb
                    decodeFor: 88
                }
                Icon {
                    anchors.centerIn: parent
                    visible: !rowPicture.visible
                    name: resultRow.icon
                    size: 24
                    color: Theme.tokens.accent
                }
            }
            Column {
                id: texts

                anchors.left: thumbBox.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    text: resultRow.title
                    font: Theme.ts(14, 600)
                    color: Theme.tokens.text
                }
                Text {
                    visible: resultRow.subtitle.length > 0
                    width: parent.width
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    text: resultRow.subtitle
                    font: Theme.ts(13)
                    color: Theme.tokens.textSecondary
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: panel.aids.sendResult(resultRow.index)
            }
        }
    }
}
