import QtQuick
import QtQuick.Controls.Basic
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Feed

// One scrolling list of post cards over a PostTimeline: the owner's header views, a card per
// row (with the owner's view below the card at a position of `insertsAfter`), the footer
// (spinner, Retry, 40 px, or the owner's `empty` view), pull-to-refresh from `topInset` and,
// for a list that takes new posts, the "new posts" pill.
//
//   ListRefresh { id: pageRefresh }
//   PostList { feed: "tag"; tag: "sketch"; refresh: pageRefresh; empty: nothingYet }
//
// The next page is asked for 800 px before the end. Cards are keyed by row key: a reload keeps
// the delegates of the rows that stay. A list with a `placeKey` keeps where it was scrolled in
// its window and opens there again.
Item {
    id: list

    property string feed: "following"
    property string tag
    /// The "forYou" feed's topic and its communities-only flag.
    property string topic
    property bool communities: false
    /// The "room" feed's room and tab.
    property real roomId: 0
    property string roomTab
    property bool acceptsNew: false
    property bool reloadOnChanges: false
    property ListRefresh refresh: null
    property Component header: null
    property Component empty: null
    property real topInset: 0
    property real bottomInset: 0
    /// {position: Component}: a view below the card at that position (posts only, from 0).
    property var insertsAfter: ({})
    /// The page-storage key ("tag-sketch"): the window keeps the list's place under it, and a
    /// list of the same key starts there once its first page is in. "" keeps nothing.
    property string placeKey

    readonly property PostTimeline timeline: timeline
    readonly property ListView view: view
    /// The pull-to-refresh indicator shows (pulled or shown by Show new).
    property bool refreshing: false

    /// The user pulled the list down (before it reloads).
    signal pulled

    /// Scrolls to the top (350 ms) and reloads under the indicator.
    function showNew() {
        place.leave()
        const top = view.originY - view.topMargin
        if (view.contentY > top + 0.5) {
            toTop.from = view.contentY
            toTop.to = top
            toTop.start()
        } else {
            list.pull()
        }
    }
    /// Reloads under the indicator; a pull while a page loads ends at once.
    function pull() {
        if (timeline.rows.loading)
            return
        list.refreshing = true
        timeline.rows.startReload()
    }

    PostTimeline {
        id: timeline

        feed: list.feed
        tag: list.tag
        topic: list.topic
        communities: list.communities
        placeKey: list.placeKey
        roomId: list.roomId
        roomTab: list.roomTab
        acceptsNew: list.acceptsNew
        reloadOnChanges: list.reloadOnChanges
    }
    Connections {
        target: timeline.rows

        function onStateChanged() {
            if (timeline.rows.loading)
                return
            list.refreshing = false
            if (!timeline.rows.loaded)
                return
            if (!place.read) {
                place.read = true
                const kept = timeline.keptPlace()
                if (kept.row !== undefined) {
                    place.row = kept.row
                    place.within = kept.within
                    place.offset = kept.offset
                    place.pending = kept.row !== "" || kept.offset > 0
                }
            }
            if (place.pending || place.holding)
                placeLater.restart()
        }
    }

    // The window's place of `placeKey`: kept from the user's scrolls once the first page is
    // in, and gone back to then. `pending` until the list stands there; then `holding` it, as
    // rows above settle and pages come below, until the user scrolls or Show new runs.
    QtObject {
        id: place

        property bool read: false
        property bool pending: false
        property bool holding: false
        property string row
        property real within: 0
        property real offset: 0

        function keep() {
            if (!place.read || place.pending)
                return
            const index = view.indexAt(view.width / 2, view.contentY + 1)
            const item = index >= 0 ? view.itemAtIndex(index) : null
            timeline.keepPlace(item ? timeline.rows.keyAt(index) : "", item ? view.contentY - item.y : 0,
                               view.contentY - view.originY + view.topMargin)
        }
        function leave() {
            place.pending = false
            place.holding = false
        }
        // To the row that stood at the top; while it has not come, to the end, which asks for
        // the next page. Without it (gone, or above the rows) the offset from the top serves.
        function restore() {
            if (!place.pending && !place.holding)
                return
            view.forceLayout()
            const index = place.row !== "" ? timeline.rows.rowOfKey(place.row) : -1
            if (index < 0) {
                if (place.pending && place.row !== "" && !timeline.rows.done && !timeline.rows.failed) {
                    view.positionViewAtEnd()
                    timeline.rows.scrolled(view.contentY - view.originY, Math.max(0, view.contentHeight - view.height))
                    return
                }
                if (place.pending)
                    view.contentY = Math.min(view.originY - view.topMargin + place.offset, place.end())
                place.leave()
                return
            }
            const item = view.itemAtIndex(index)
            if (!place.pending && item && Math.abs(view.contentY - item.y - place.within) < 0.5)
                return
            place.pending = false
            place.holding = true
            view.positionViewAtIndex(index, ListView.Beginning)
            view.contentY = Math.min(view.contentY + place.within, place.end())
        }
        function end() {
            return Math.max(view.originY - view.topMargin,
                            view.originY + view.contentHeight + view.bottomMargin - view.height)
        }
    }
    // After the view laid out the rows that came.
    Timer {
        id: placeLater

        interval: 0
        onTriggered: place.restore()
    }
    Connections {
        target: list.refresh

        function onRefreshed() {
            list.showNew()
        }
    }

    ListView {
        id: view

        objectName: "postList"
        anchors.fill: parent
        model: timeline.rows
        topMargin: list.topInset
        bottomMargin: list.bottomInset
        // Short lists still scroll, so a pull works on an empty list.
        boundsBehavior: Flickable.DragOverBounds
        cacheBuffer: 800
        clip: true
        onContentYChanged: {
            timeline.rows.scrolled(contentY - originY, Math.max(0, contentHeight - height))
            if (moving)
                place.keep()
        }
        onDragEnded: {
            if (contentY < originY - topMargin - 64) {
                list.pulled()
                list.pull()
            }
        }
        onMovementStarted: place.leave()
        onContentHeightChanged: if (place.holding) placeLater.restart()
        onMovementEnded: place.keep()

        NumberAnimation {
            id: toTop

            target: view
            property: "contentY"
            duration: 350
            easing.type: Easing.OutCubic
            onFinished: {
                place.keep()
                list.pull()
            }
        }

        header: Loader {
            width: view.width // qmllint disable unqualified
            sourceComponent: list.header // qmllint disable unqualified
        }
        delegate: Column {
            id: row

            required property int index
            required property var post
            required property string reposterName
            required property bool pinned
            required property string rowKey

            objectName: "postRow:" + rowKey
            width: view.width // qmllint disable unqualified

            PostCard {
                width: row.width
                post: row.post
                reposterName: row.reposterName
                pinned: row.pinned
                divider: true
            }
            Loader {
                objectName: "insertAfter:" + row.index
                width: row.width
                active: list.insertsAfter[row.index] !== undefined // qmllint disable unqualified
                sourceComponent: active ? list.insertsAfter[row.index] : null // qmllint disable unqualified
            }
        }
        footer: Item {
            readonly property string state: timeline.rows.footer // qmllint disable unqualified

            objectName: "postListFooter:" + state
            width: view.width // qmllint disable unqualified
            height: state === "spinner" ? spinner.implicitHeight + 56
                  : state === "retry" ? retry.implicitHeight + 48
                  : state === "space" ? 40
                  : emptyView.implicitHeight

            BusyIndicator {
                id: spinner

                anchors.centerIn: parent
                visible: parent.state === "spinner"
                running: visible
            }
            KitTextButton {
                id: retry

                objectName: "posts-retry"
                anchors.centerIn: parent
                visible: parent.state === "retry"
                text: S.t("Retry", "تلاش دوباره")
                onClicked: timeline.rows.retry() // qmllint disable unqualified
            }
            Loader {
                id: emptyView

                width: parent.width
                active: parent.state === "empty"
                sourceComponent: list.empty // qmllint disable unqualified
            }
        }
    }

    // The pull-to-refresh indicator, at the top inset.
    BusyIndicator {
        objectName: "postListRefresh"
        anchors.horizontalCenter: parent.horizontalCenter
        y: list.topInset + 8
        visible: list.refreshing
        running: visible
    }

    // The new-posts pill: the newest rooms' avatars and the count; a tap shows them.
    Loader {
        id: pill

        readonly property bool shown: list.acceptsNew && timeline.rows.freshCount > 0

        anchors.horizontalCenter: parent.horizontalCenter
        active: list.acceptsNew
        y: list.topInset + 10 - (shown ? 0 : pill.height * 0.4)
        opacity: shown ? 1 : 0
        visible: opacity > 0
        Behavior on y { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 220 } }

        sourceComponent: Rectangle {
            objectName: "posts-new"
            implicitWidth: pillRow.implicitWidth + 24
            implicitHeight: pillRow.implicitHeight + 10
            width: implicitWidth
            height: implicitHeight
            radius: height / 2
            color: Theme.tokens.accent

            Row {
                id: pillRow

                x: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow_upward"
                    size: 17
                    color: "white"
                }
                Item {
                    readonly property int kept: timeline.pillRooms.length // qmllint disable unqualified

                    anchors.verticalCenter: parent.verticalCenter
                    width: 24 + 14 * Math.max(0, kept - 1)
                    height: 24
                    Repeater {
                        model: timeline.pillRooms // qmllint disable unqualified

                        Rectangle {
                            required property int index
                            required property var modelData

                            objectName: "posts-new-avatar"
                            x: 14 * index
                            z: 10 - index
                            width: 24
                            height: 24
                            radius: 12
                            color: Theme.tokens.accent
                            border.color: Theme.tokens.accent
                            border.width: 1.5
                            Avatar {
                                anchors.centerIn: parent
                                size: 21
                                name: parent.modelData.name
                                imageUrl: parent.modelData.imageUrl
                                seed: parent.modelData.seed
                            }
                        }
                    }
                }
                Text {
                    objectName: "posts-new-label"
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 2
                    text: timeline.pillLabel // qmllint disable unqualified
                    textFormat: Text.PlainText
                    color: "white"
                    font: Theme.ts(13.5, 700)
                }
            }
            TapHandler {
                onTapped: list.showNew() // qmllint disable unqualified
            }
        }
    }
}
