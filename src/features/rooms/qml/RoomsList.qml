pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Rooms
import Quorel.Features.Newchat

// The chats list of the home screen: the frosted header with the folder bar over the list of
// the selected folder's rooms, the search pill and the folder's notes ahead of the rows. A tap
// on a row opens its chat.
Item {
    id: list

    /// The room shown in the detail pane (0: none).
    property int openRoomId: 0
    property string profileName
    property string profileImage
    property real bottomInset: 0
    readonly property alias rooms: roomsModel
    readonly property bool wide: Nav.isWide
    readonly property real topInset: roomsModel.hasRooms ? 56 + 46 : 56

    signal openMainPanel

    /// Opens the folder editor for a user folder, or for a new one ("").
    function editFolder(id) {
        return Nav.pushPanel(list, Qt.resolvedUrl("FolderEditorPage.qml"), { properties: { folderId: id } })
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.tokens.background
    }

    RoomsModel {
        id: roomsModel

        openRoomId: list.openRoomId
        onNavigate: path => Nav.appGo(path)
    }

    /// Shows folder `id`: the current content is caught as a picture first, so it can leave
    /// while the new folder's content comes in.
    function switchFolder(id) {
        if (id === "" || id === roomsModel.currentFolder || content.grabbing)
            return
        view.keepOffset()
        content.grabbing = true
        const caught = content.grabToImage(result => {
            content.grabbing = false
            outgoing.source = result.url
            roomsModel.selectFolder(id)
        })
        if (!caught) {
            content.grabbing = false
            roomsModel.selectFolder(id)
        }
    }

    // Each change of folder slides the new content in from the side the folder stands on in the
    // bar while the old one, caught as a picture, slides out to the other side.
    FolderTransition {
        id: transition

        folderIds: roomsModel.folderIds
        current: roomsModel.currentFolder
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

        width: list.width
        height: list.height

        // Made only while it shows: the list opens with the home screen.
        Loader {
            objectName: "roomsLoading"
            anchors.centerIn: parent
            active: roomsModel.loading
            source: "RoomsSpinner.qml"
        }

        ListView {
            id: view

            objectName: "roomsView"
            anchors.fill: parent
            visible: !roomsModel.loading && roomsModel.currentFolder !== "calls"
            topMargin: list.topInset
            bottomMargin: list.bottomInset + 8
            model: roomsModel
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
                headerItem.rooms = roomsModel
                // The header comes after the view was laid out: start above it, under the bar.
                toTopLater.restart()
            }
            onCountChanged: {
                if (!moving && !dragging && contentY <= originY - topMargin + 60)
                    toTopLater.restart()
            }
            // What stands before the rows grows or shrinks (the sponsored room arrives): a list
            // still at its top stays there, its search pill under the bar.
            readonly property real leadingHeight: headerItem ? headerItem.height : 0
            onLeadingHeightChanged: {
                if (!moving && !dragging && contentY <= originY - topMargin + 120)
                    toTopLater.restart()
            }

            // Asked for a list at (or near) its top; one the user has scrolled away since, or
            // whose folder's place is being restored, stays where it is.
            function toTop() {
                if (!restoreLater.running && !moving && contentY <= originY - topMargin + 120)
                    contentY = originY - topMargin
            }

            // Each folder keeps where its list was scrolled (RoomsListScroll, for the process).
            function keepOffset() {
                if (!roomsModel.loading && roomsModel.currentFolder !== "calls")
                    RoomsListScroll.keep(roomsModel.currentFolder, contentY - originY + topMargin)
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
                onTriggered: {
                    // The new folder's rows first (the view lays out model changes once per
                    // frame), then its place, which wins over a move to the top asked meanwhile.
                    view.forceLayout()
                    const top = view.originY - view.topMargin
                    const bottom = Math.max(top, view.originY + view.contentHeight + view.bottomMargin - view.height)
                    view.contentY = Math.min(top + offset, bottom)
                    toTopLater.stop()
                }
            }

            Timer {
                id: toTopLater

                interval: 0
                onTriggered: view.toTop()
            }

            delegate: RoomTile {
                condensed: roomsModel.condensed
                showAvatars: roomsModel.showAvatars
                wide: list.wide
                last: index === view.count - 1
                onTapped: roomsModel.open(roomId)
                onMenuAsked: at => RoomMenu.show(list, roomId, at)
                onPeekAsked: RoomMenu.peek(list, roomId)
            }

            // Pull to refresh: released beyond 70 pixels, the rooms reload.
            property bool refreshing: false
            onDragEnded: {
                if (!refreshing && contentY < -topMargin - 70) {
                    refreshing = true
                    roomsModel.refresh()
                }
            }
            Connections {
                target: roomsModel
                function onRefreshed() { view.refreshing = false }
            }
        }
        // The "calls" folder shows the call history in place of the rooms (made from its file: Qt
        // 6.4 warns about a Loader's component written inside a file of bound components).
        Loader {
            id: calls

            objectName: "callsLoader"
            anchors.fill: parent
            active: roomsModel.currentFolder === "calls"
            source: "qrc:/Quorel/Features/Calls/CallsView.qml"

            Binding {
                target: calls.item
                property: "topInset"
                value: list.topInset
                when: calls.item !== null
            }
            Binding {
                target: calls.item
                property: "bottomInset"
                value: list.bottomInset
                when: calls.item !== null
            }
        }
    }
    Loader {
        objectName: "roomsRefreshing"
        anchors.horizontalCenter: parent.horizontalCenter
        y: list.topInset + 4
        active: view.refreshing
        source: "RoomsSpinner.qml"
    }

    // Narrow windows: a horizontal fling moves to the next or previous folder.
    DragHandler {
        target: null
        enabled: !list.wide
        xAxis.enabled: true
        yAxis.enabled: false
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        onActiveChanged: {
            if (!active)
                list.switchFolder(transition.flingTarget(centroid.velocity.x, S.rtl))
        }
    }

    GlassBar {
        id: bar

        width: parent.width
        height: list.topInset
        backdrop: view
        bottomLine: true

        RoomsHeader {
            id: header

            width: parent.width
            height: 56
            wide: list.wide
            profileName: list.profileName
            profileImage: list.profileImage
            onAvatarPressed: list.openMainPanel()
            onContactsPressed: Nav.appGo("/contacts")
            onNewRoomPressed: NewChat.showNewMessage(header)
        }
        FolderBar {
            objectName: "folderBar"
            anchors.top: header.bottom
            width: parent.width
            height: 46
            visible: roomsModel.hasRooms
            folders: roomsModel.folders
            current: roomsModel.currentFolder
            onChosen: id => list.switchFolder(id)
            onEditAsked: id => list.editFolder(id)
            onAddAsked: list.editFolder("")
        }
    }

    // Global search, over the list and its bar while it is open. Made by address: the search
    // module shows rows of this one.
    Loader {
        objectName: "searchTabLoader"
        anchors.fill: parent
        active: roomsModel.searchOpen
        focus: active
        source: "qrc:/Quorel/Features/Search/SearchTab.qml"
        onLoaded: {
            item.bottomInset = Qt.binding(() => list.bottomInset)
            item.wide = Qt.binding(() => list.wide)
            item.condensed = Qt.binding(() => roomsModel.condensed)
            item.showAvatars = Qt.binding(() => roomsModel.showAvatars)
        }
    }
}
