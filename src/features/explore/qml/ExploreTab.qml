pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Explore

// The grid of post tiles over the window's explore feed: three columns 1.5 pixels apart, 3:4
// tiles in the classic explore tab, 9:16 on the "Short videos" page (`reels`). Pulling down
// reloads (the seen report goes first); the next page is asked for 600 pixels before the end.
// Before the first page a progress indicator shows; without posts the empty or failed text,
// under the same pull-to-refresh.
//
//   ExploreTab { reels: true }
Rectangle {
    id: tab

    property bool reels: false

    objectName: "explore-tab"
    color: Theme.tokens.background

    ExploreTabModel {
        id: feed

        reels: tab.reels
    }

    // How far a pull goes before letting go reloads.
    readonly property real pullDistance: 72

    Item {
        id: bar

        width: parent.width
        height: tab.reels ? reelsBar.height : tabBar.height

        PageBar {
            id: reelsBar

            objectName: "pageBack"
            width: parent.width
            visible: tab.reels
            title: feed.title
            onBack: Nav.appBack("/explore")
        }
        TabTitleBar {
            id: tabBar

            width: parent.width
            visible: !tab.reels
            title: feed.title
        }
    }

    Item {
        id: body

        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true

        GridView {
            id: grid

            readonly property real gap: 1.5
            readonly property real tileWidth: (body.width - 2 * gap) / 3
            readonly property real tileHeight: tileWidth / (tab.reels ? 0.5625 : 0.75)
            readonly property real pulled: -(contentY - originY + topMargin)

            function report() {
                feed.scrolled(contentY - originY + topMargin,
                              Math.max(0, contentHeight + topMargin + bottomMargin - height))
            }

            objectName: "explore-grid"
            // One gap wider than the screen, so that three cells of a tile and its gap fit; the
            // last cell's gap falls outside (on either side when mirrored).
            width: parent.width + gap
            height: parent.height
            visible: feed.phase === "grid"
            model: feed.tiles
            cellWidth: tileWidth + gap
            cellHeight: tileHeight + gap
            topMargin: 2
            bottomMargin: 88
            boundsBehavior: Flickable.DragOverBounds
            onContentYChanged: report()
            onContentHeightChanged: report()
            onHeightChanged: report()
            onDragEnded: if (pulled > tab.pullDistance) feed.refresh()

            delegate: ExploreGridTile {
                required property int index

                width: grid.tileWidth
                height: grid.tileHeight
                onTapped: feed.open(index)
            }
        }

        BusyIndicator {
            anchors.centerIn: parent
            visible: feed.phase === "loading"
            running: visible
        }

        Flickable {
            id: empty

            readonly property real pulled: -contentY

            objectName: "explore-empty"
            anchors.fill: parent
            visible: feed.phase === "empty"
            contentWidth: width
            contentHeight: height + 1
            boundsBehavior: Flickable.DragOverBounds
            onDragEnded: if (pulled > tab.pullDistance) feed.refresh()

            Column {
                width: empty.width
                topPadding: tab.height / 4

                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: tab.reels ? "slow_motion_video" : "explore"
                    variant: "round"
                    size: 56
                    color: Theme.tokens.textHint
                }
                Item {
                    width: 1
                    height: 14
                }
                Text {
                    objectName: "explore-empty-text"
                    x: 40
                    width: parent.width - 80
                    text: feed.emptyText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.ts(15)
                    color: Theme.tokens.textSecondary
                }
            }
        }

        // The pull-to-refresh indicator.
        BusyIndicator {
            objectName: "explore-refresh"
            readonly property real pulled: grid.visible ? grid.pulled : empty.visible ? empty.pulled : 0
            anchors.horizontalCenter: parent.horizontalCenter
            y: feed.refreshing ? 12 : Math.min(pulled, tab.pullDistance) - height
            width: 32
            height: 32
            visible: feed.refreshing || pulled > 8
            running: visible
        }
    }
}
