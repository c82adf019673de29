pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Rooms

// The body of RoomsList under its glass bar: the rows of the selected folder (or the calls), the
// search pill and the folder's notes ahead of them, the slide between folders, and the folder
// bar (made into its place in the glass bar). RoomsList makes it on the turn of the event loop
// after its own, over its model: the rooms are read meanwhile.
Item {
    id: body

    /// The list this body belongs to (menus and pages open over it).
    property Item list: null
    /// The list's insets and layout (RoomsList's own).
    property real topInset: 0
    property real bottomInset: 0
    property bool wide: false
    /// The list's model.
    property RoomsModel roomsModel: null
    /// Where the folder bar goes (in the list's glass bar).
    property Item folderSlot: null
    /// The rows' view (what the glass bar blurs).
    readonly property alias view: view

    /// The folder editor is asked for folder `id` ("" for a new one).
    signal editFolder(string id)

    /// A horizontal fling over the list (logical pixels per second): the next or previous folder.
    function fling(velocity) {
        body.switchFolder(transition.flingTarget(velocity, S.rtl))
    }

    /// Shows folder `id`: the current content is caught as a picture first, so it can leave
    /// while the new folder's content comes in.
    function switchFolder(id) {
        if (id === "" || id === body.roomsModel.currentFolder || content.grabbing)
            return
        view.keepOffset()
        content.grabbing = true
        const caught = content.grabToImage(result => {
            content.grabbing = false
            outgoing.source = result.url
            body.roomsModel.selectFolder(id)
        })
        if (!caught) {
            content.grabbing = false
            body.roomsModel.selectFolder(id)
        }
    }

    // Each change of folder slides the new content in from the side the folder stands on in the
    // bar while the old one, caught as a picture, slides out to the other side.
    FolderTransition {
        id: transition

        folderIds: body.roomsModel.folderIds
        current: body.roomsModel.currentFolder
        onSwitched: (from, to) => {
            view.restoreOffset(to)
            if (from === "" || content.width <= 0) {
                outgoing.source = ""
                return
            }
            slide.stop()
            slide.dx = transition.offset(content.width, S.rtl)
            slide.start()
        }
    }

    Image {
        id: outgoing

        objectName: "folderOutgoing"
        width: content.width
        height: content.height
        visible: slide.running && source != ""
        cache: false
    }

    ParallelAnimation {
        id: slide

        property real dx: 0

        NumberAnimation { target: content; property: "x"; from: slide.dx; to: 0; duration: 280; easing.type: Easing.OutCubic }
        NumberAnimation { target: content; property: "opacity"; from: 0; to: 1; duration: 280; easing.type: Easing.OutCubic }
        NumberAnimation { target: outgoing; property: "x"; from: 0; to: -slide.dx; duration: 280; easing.type: Easing.InCubic }
        NumberAnimation { target: outgoing; property: "opacity"; from: 1; to: 0; duration: 280; easing.type: Easing.InCubic }
        onFinished: outgoing.source = ""
    }

    // The folder's content: the rows, the calls list or the progress indicator.
    Item {
        id: content

        objectName: "folderContent"
        property bool grabbing: false

        width: body.list.width
        height: body.list.height

        // Made only while it shows: the list opens with the home screen.
        Loader {
            objectName: "roomsLoading"
            anchors.centerIn: parent
            active: body.roomsModel.loading
            source: "RoomsSpinner.qml"
        }

        ListView {
            id: view

            objectName: "roomsView"
            anchors.fill: parent
            visible: !body.roomsModel.loading && body.roomsModel.currentFolder !== "calls"
            topMargin: body.topInset
            bottomMargin: body.bottomInset + 8
            model: body.roomsModel
            reuseItems: true
            // The rows beyond the window's edges are made once the first rows have shown: the
            // list's opening frame makes only the rows it shows.
            cacheBuffer: opened ? 280 : 0
            property bool opened: false
            Connections {
                target: view.Window.window
                enabled: !view.opened && view.count > 0

                function onFrameSwapped() {
                    openLater.start()
                }
            }
            Timer {
                id: openLater

                interval: 0
                onTriggered: view.opened = true
            }
            boundsBehavior: Flickable.DragAndOvershootBounds

            // The search pill and the folder's notes. Made from its own file: Qt 6.4 warns about a
            // header written inside a file of bound components.
            header: Qt.createComponent("RoomsLeading.qml")
            onHeaderItemChanged: {
                if (!headerItem)
                    return
                headerItem.rooms = body.roomsModel
                // The header comes after the view was laid out: start above it, under the bar.
                toTopLater.restart()
            }
            onCountChanged: {
                if (!moving && !dragging && contentY <= originY - topMargin + 60)
                    toTopLater.restart()
            }
            // The bar grows with the folder bar as the first rooms come: a list at its top (or
            // one whose folder's place is waiting to be restored) moves under it at once, before
            // its rows are laid out for the frame.
            onTopMarginChanged: {
                if (restoreLater.running) {
                    restoreLater.stop()
                    restoreNow(restoreLater.offset)
                } else {
                    toTop()
                }
            }
            // What stands before the rows grows or shrinks (the sponsored room arrives): a list
            // still at its top stays there, its search pill under the bar.
            readonly property real leadingHeight: headerItem ? headerItem.height : 0
            property real leadingBefore: 0
            onLeadingHeightChanged: {
                // Measured from where the top was before it grew (the stories strip and the
                // sponsored room may come in the same turn).
                const grown = Math.max(0, leadingHeight - leadingBefore)
                leadingBefore = leadingHeight
                if (!moving && !dragging && (!touched || contentY <= originY - topMargin + 120 + grown))
                    toTopLater.restart()
            }

            // Asked for a list at (or near) its top; one the user has scrolled away since, or
            // whose folder's place is being restored, stays where it is.
            // Until the user first moves it, the list stays at its top however its leading rows
            // grow (the strip's authors and the sponsored room come in their own time).
            property bool touched: false
            onMovementStarted: touched = true
            // A place set on purpose (a folder's kept place) counts as moved too.
            onContentYChanged: if (contentY > originY - topMargin + 1) touched = true
            function toTop() {
                if (!restoreLater.running && !moving && (!touched || contentY <= originY - topMargin + 120))
                    contentY = originY - topMargin
            }

            // Each folder keeps where its list was scrolled (RoomsListScroll, for the process).
            function keepOffset() {
                if (!body.roomsModel.loading && body.roomsModel.currentFolder !== "calls")
                    RoomsListScroll.keep(body.roomsModel.currentFolder, contentY - originY + topMargin)
            }
            // The new folder's rows first (the view lays out model changes once per frame), then
            // its place, which wins over a move to the top asked meanwhile.
            function restoreNow(offset) {
                forceLayout()
                const top = originY - topMargin
                const bottom = Math.max(top, originY + contentHeight + bottomMargin - height)
                contentY = Math.min(top + offset, bottom)
                toTopLater.stop()
            }
            function restoreOffset(folder) {
                restoreLater.offset = RoomsListScroll.offset(folder)
                restoreLater.restart()
            }
            onMovementEnded: keepOffset()

            Timer {
                id: restoreLater

                property real offset: 0

                interval: 0
                onTriggered: view.restoreNow(offset)
            }

            Timer {
                id: toTopLater

                interval: 0
                onTriggered: view.toTop()
            }

            delegate: RoomTile {
                required network

                condensed: body.roomsModel.condensed
                showAvatars: body.roomsModel.showAvatars
                wide: body.wide
                last: index === view.count - 1
                onTapped: body.roomsModel.open(roomId)
                onMenuAsked: at => RoomMenu.show(body.list, roomId, at)
                onPeekAsked: RoomMenu.peek(body.list, roomId)
            }

            // Pull to refresh: released beyond 70 pixels, the rooms reload.
            property bool refreshing: false
            onDragEnded: {
                if (!refreshing && contentY < -topMargin - 70) {
                    refreshing = true
                    body.roomsModel.refresh()
                }
            }
            Connections {
                target: body.roomsModel
                function onRefreshed() { view.refreshing = false }
            }
        }
        // The "calls" folder shows the call history in place of the rooms (made from its file: Qt
        // 6.4 warns about a Loader's component written inside a file of bound components).
        Loader {
            id: calls

            objectName: "callsLoader"
            anchors.fill: parent
            active: body.roomsModel.currentFolder === "calls"
            source: "qrc:/Quorel/Features/Calls/CallsView.qml"

            Binding {
                target: calls.item
                property: "topInset"
                value: body.topInset
                when: calls.item !== null
            }
            Binding {
                target: calls.item
                property: "bottomInset"
                value: body.bottomInset
                when: calls.item !== null
            }
        }
    }
    Loader {
        objectName: "roomsRefreshing"
        anchors.horizontalCenter: parent.horizontalCenter
        y: body.topInset + 4
        active: view.refreshing
        source: "RoomsSpinner.qml"
    }

    // The folder bar, in its place in the list's glass bar.
    FolderBar {
        objectName: "folderBar"
        parent: body.folderSlot
        anchors.fill: parent
        folders: body.roomsModel.folders
        current: body.roomsModel.currentFolder
        onChosen: id => body.switchFolder(id)
        onEditAsked: id => body.editFolder(id)
        onAddAsked: body.editFolder("")
    }
}
