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
    readonly property RoomsListBody body: loader.item as RoomsListBody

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

    // The rows, their view and the folder bar (RoomsListBody), and the header, are made on the
    // next turn of the event loop: the model has asked for the rooms as it completed, and the
    // cache reads them meanwhile. That turn comes before the window's next frame, so the first
    // frame is whole.
    Loader {
        id: loader

        anchors.fill: parent
    }
    Timer {
        interval: 0
        running: true
        onTriggered: {
            header.source = "RoomsHeader.qml"
            loader.setSource("RoomsListBody.qml", {
                list: list, roomsModel: roomsModel, folderSlot: folderSlot,
                topInset: list.topInset, bottomInset: list.bottomInset, wide: list.wide
            })
        }
    }
    Connections {
        target: header.item

        function onAvatarPressed() {
            list.openMainPanel()
        }
        function onContactsPressed() {
            Nav.appGo("/contacts")
        }
        function onNewRoomPressed() {
            NewChat.showNewMessage(header.item)
        }
    }
    Binding {
        target: list.body
        property: "topInset"
        value: list.topInset
        when: list.body !== null
    }
    Binding {
        target: list.body
        property: "bottomInset"
        value: list.bottomInset
        when: list.body !== null
    }
    Binding {
        target: list.body
        property: "wide"
        value: list.wide
        when: list.body !== null
    }
    Connections {
        target: list.body

        function onEditFolder(id) {
            list.editFolder(id)
        }
    }

    // Narrow windows: a horizontal fling moves to the next or previous folder.
    DragHandler {
        target: null
        enabled: !list.wide
        xAxis.enabled: true
        yAxis.enabled: false
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        onActiveChanged: {
            if (!active && list.body)
                list.body.fling(centroid.velocity.x)
        }
    }

    GlassBar {
        id: bar

        width: parent.width
        height: list.topInset
        backdrop: list.body ? list.body.view : null
        bottomLine: true

        // Made with the body, on the turn after the list's own.
        Loader {
            id: header

            width: parent.width
            height: 56
            onLoaded: {
                item.wide = Qt.binding(() => list.wide)
                item.profileName = Qt.binding(() => list.profileName)
                item.profileImage = Qt.binding(() => list.profileImage)
            }
        }
        // The folder bar's place; RoomsListBody makes the bar in it.
        Item {
            id: folderSlot

            y: 56
            width: parent.width
            height: 46
            visible: roomsModel.hasRooms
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
