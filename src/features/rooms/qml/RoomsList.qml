import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Rooms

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

    // Made only while it shows: the list opens with the home screen.
    Loader {
        objectName: "roomsLoading"
        anchors.centerIn: parent
        active: roomsModel.loading

        sourceComponent: Component {
            BusyIndicator {
                running: true
            }
        }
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
        cacheBuffer: 280
        boundsBehavior: Flickable.DragAndOvershootBounds

        header: leading

        delegate: RoomTile {
            condensed: roomsModel.condensed
            showAvatars: roomsModel.showAvatars
            wide: list.wide
            last: index === view.count - 1
            onTapped: roomsModel.open(roomId)
        }

        // What stands before the rows: the search pill, the archive hint, the empty folder's text
        // (a Component of its own, in a file without bound components: Qt 6.4 warns about a
        // header made any other way).
        Component {
            id: leading

            Column {
                width: view.width
                spacing: 0

                // The search pill.
                Item {
                    width: parent.width
                    height: 52

                    Rectangle {
                        objectName: "searchPill"
                        anchors.fill: parent
                        anchors.margins: 6
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        radius: height / 2
                        color: Theme.dark ? Qt.rgba(1, 1, 1, 0.07) : Qt.rgba(0, 0, 0, 0.05)
                        Accessible.role: Accessible.Button
                        Accessible.name: S.t("Search", "جستجو")

                        Row {
                            anchors.centerIn: parent
                            spacing: 6

                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "search"
                                size: 18
                                color: Theme.tokens.textSecondary
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: S.t("Search", "جستجو")
                                textFormat: Text.PlainText
                                font: Theme.ts(14)
                                color: Theme.tokens.textSecondary
                            }
                        }
                        // Global search is a marked place until it comes.
                        TapHandler {
                            onTapped: Nav.showToast(S.t("Coming soon: search", "به‌زودی: جستجو"))
                        }
                    }
                }
                Text {
                    objectName: "archiveHint"
                    visible: roomsModel.archiveHint !== ""
                    width: parent.width
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 6
                    bottomPadding: 10
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    horizontalAlignment: roomsModel.archiveHint === "empty" ? Text.AlignHCenter : Text.AlignLeft
                    text: roomsModel.archiveHint === "empty"
                          ? S.t("No archived chats", "گفتگوی بایگانی‌شده‌ای نیست")
                          : S.t("Archived chats stay here, out of your chat list. Muted ones stay archived when new messages arrive.",
                                "گفتگوهای بایگانی‌شده این‌جا، دور از فهرست اصلی می‌مانند. گفتگوهای بی‌صدا با رسیدن پیام تازه هم در بایگانی می‌مانند.")
                    font: Theme.ts(12.5)
                    color: Theme.tokens.textTertiary
                }
                Text {
                    objectName: "emptyFolder"
                    visible: roomsModel.emptyFolder
                    width: parent.width
                    padding: 40
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    text: S.t("No chats in this folder", "گفتگویی در این پوشه نیست")
                    font: Theme.ts(14)
                    color: Theme.tokens.textTertiary
                }
            }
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
    Loader {
        objectName: "roomsRefreshing"
        anchors.horizontalCenter: parent.horizontalCenter
        y: list.topInset + 4
        active: view.refreshing

        sourceComponent: Component {
            BusyIndicator {
                width: 28
                height: 28
                running: true
            }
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
            if (!active)
                roomsModel.fling(centroid.velocity.x, S.rtl)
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
            // The contacts page and the new-room page come with their own screens; until then
            // these two buttons say so.
            onContactsPressed: Nav.showToast(S.t("Coming soon: contacts", "به‌زودی: مخاطبین"))
            onNewRoomPressed: Nav.showToast(S.t("Coming soon: new room", "به‌زودی: اتاق جدید"))
        }
        FolderBar {
            objectName: "folderBar"
            anchors.top: header.bottom
            width: parent.width
            height: 46
            visible: roomsModel.hasRooms
            folders: roomsModel.folders
            current: roomsModel.currentFolder
            onChosen: id => roomsModel.selectFolder(id)
            onEditAsked: id => list.editFolder(id)
            onAddAsked: list.editFolder("")
        }
    }
}
