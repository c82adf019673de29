pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Stories

// The story archive picker: the signed-in user's archived stories as a grid of 9:16 tiles at
// most 160 px wide, chosen in order; "Done (n)" closes the page with the choice.
Rectangle {
    id: page

    property string title
    property var exclude: []
    property int max: 100

    objectName: "storyArchivePicker"
    implicitWidth: 560
    implicitHeight: 720
    color: Theme.tokens.background

    StoryArchivePickerModel {
        id: picker

        exclude: page.exclude
        max: page.max
    }

    PageBar {
        id: bar

        width: parent.width
        title: page.title
        close: true
        actions: [
            HeaderAction {
                objectName: "archive-done"
                visible: picker.chosenCount > 0
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                label: picker.doneText
                onPressed: Nav.close(page, picker.result())
            },
            HeaderAction {
                visible: picker.chosenCount === 0
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                label: picker.doneText
            }
        ]
    }
    GridView {
        id: grid

        readonly property int columns: Math.max(1, Math.ceil((width - 2) / 162))

        objectName: "archiveGrid"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: picker.body === "grid"
        clip: true
        cellWidth: Math.floor(width / columns)
        cellHeight: Math.round((cellWidth - 2) * 16 / 9) + 2
        model: picker.tiles
        // The distance left to the end, after every movement and every new layout.
        onContentYChanged: report.restart()
        onContentHeightChanged: report.restart()
        onHeightChanged: report.restart()
        onCountChanged: report.restart()

        Timer {
            id: report

            interval: 0
            onTriggered: picker.setRemaining(grid.contentHeight - grid.contentY - grid.height)
        }

        delegate: Item {
            id: tile

            required property double storyId
            required property var thumb
            required property var created
            required property int place

            objectName: "archive-" + storyId
            width: grid.cellWidth
            height: grid.cellHeight

            Item {
                anchors.fill: parent
                anchors.margins: 1

                StoryThumb {
                    anchors.fill: parent
                    thumb: tile.thumb
                }
                Rectangle {
                    anchors.fill: parent
                    visible: tile.place > 0
                    color: "white"
                    opacity: 0.25
                }
                Rectangle {
                    x: S.rtl ? parent.width - width - 6 : 6
                    y: 6
                    width: stamp.implicitWidth + 10
                    height: stamp.implicitHeight + 4
                    radius: 4
                    color: "#8c000000"

                    Text {
                        id: stamp

                        anchors.centerIn: parent
                        text: Calendar.listStamp(tile.created, S.t("Yesterday", "دیروز"))
                        textFormat: Text.PlainText
                        color: "white"
                        font: Theme.ts(10.5)
                    }
                }
                Rectangle {
                    objectName: "archivePlace"
                    x: S.rtl ? 8 : parent.width - width - 8
                    y: parent.height - height - 8
                    width: 24
                    height: 24
                    radius: 12
                    color: tile.place > 0 ? Theme.tokens.accent : "#42000000"
                    border.width: 1.6
                    border.color: "white"

                    Text {
                        anchors.centerIn: parent
                        visible: tile.place > 0
                        text: S.digits(tile.place)
                        textFormat: Text.PlainText
                        color: "white"
                        font: Theme.ts(11.5, 700)
                    }
                }
            }
            TapHandler {
                onTapped: picker.toggle(tile.storyId)
            }
        }
    }
    BusyIndicator {
        anchors.centerIn: parent
        visible: picker.body === "loading"
        running: visible
    }
    Text {
        objectName: "archiveEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: picker.body === "empty"
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: picker.emptyText
        textFormat: Text.PlainText
        color: Theme.tokens.textSecondary
        font: Theme.ts(14)
    }
}
