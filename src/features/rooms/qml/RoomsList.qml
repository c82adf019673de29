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
    /// Global search covers the list: the rows, the bar and the fling take no pointer under it
    /// (a tap on a result would reach a row's handler there too).
    readonly property bool searching: roomsModel.searchOpen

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

    // Narrow windows: a horizontal fling over the rows moves to the next or previous folder.
    // Over the bar it is the folder bar's own: a drag there scrolls the chips. The handler's
    // item lies under the rows, so it watches what they take, as an enclosing item would.
    Item {
        y: list.topInset
        width: parent.width
        height: Math.max(0, parent.height - list.topInset)
        enabled: !list.searching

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
    }

    // The rows, their view and the folder bar (RoomsListBody), and the bar over them, are made
    // on the next turn of the event loop: the model has asked for the rooms as it completed, and the
    // cache reads them meanwhile. That turn comes before the window's next frame, so the first
    // frame is whole.
    Loader {
        id: loader

        anchors.fill: parent
        enabled: !list.searching
    }
    Timer {
        interval: 0
        running: true
        onTriggered: {
            bar.active = true
            loader.setSource("RoomsListBody.qml", {
                list: list, roomsModel: roomsModel, folderSlot: bar.folderSlot,
                topInset: list.topInset, bottomInset: list.bottomInset, wide: list.wide
            })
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

    // The frosted bar: the header and the folder bar's place (RoomsListBody makes the bar in
    // it), made on the turn after the list's own.
    Loader {
        id: bar

        readonly property Item folderSlot: item ? (item as RoomsBar).folderSlot : null

        width: parent.width
        height: list.topInset
        enabled: !list.searching
        active: false
        source: "RoomsBar.qml"
        onLoaded: {
            const made = item as RoomsBar
            made.wide = Qt.binding(() => list.wide)
            made.profileName = Qt.binding(() => list.profileName)
            made.profileImage = Qt.binding(() => list.profileImage)
            made.hasRooms = Qt.binding(() => roomsModel.hasRooms)
            made.backdrop = Qt.binding(() => list.body ? list.body.view : null)
            made.avatarPressed.connect(list.openMainPanel)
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
