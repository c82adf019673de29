import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Audio
import Quorel.Features.Home
import Quorel.Features.Promos

// One column: the in-call strip, the now-playing bar and the tab content, with the tab bar
// floating over the bottom and the side drawer (not on the copy drawn behind a chat page).
Item {
    id: narrow

    property HomeModel view: null
    property int roomId: 0
    property bool behind: false

    Column {
        anchors.fill: parent

        // Promotion banners come first (the web push prompt is not part of this platform).
        PromoBanners {
            objectName: "promoBanners"
            width: parent.width
        }
        InCallStrip {
            width: parent.width
        }
        // The now-playing bar, made only while something plays.
        Loader {
            width: parent.width
            active: Player.shown
            visible: active

            source: "NowPlaying.qml"
            onLoaded: {
                item.backdrop = body
                item.open.connect(track => narrow.view.openTrack(track))
            }
        }
        TabContent {
            id: body

            width: parent.width
            height: narrow.height - y
            view: narrow.view
            roomId: narrow.roomId
        }
    }

    HomeTabBar {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        width: Math.min(440, parent.width - 40)
        view: narrow.view
        // The rows pass under it: it frosts them.
        backdrop: body
    }

    // The window's openMainPanel opens the drawer (not the copy's behind a chat page).
    Connections {
        target: narrow.behind ? null : narrow.view
        function onMainPanelAsked() { drawer.open() }
    }

    Drawer {
        id: drawer

        objectName: "homeDrawer"
        interactive: !narrow.behind
        edge: S.rtl ? Qt.RightEdge : Qt.LeftEdge
        dragMargin: narrow.behind ? 0 : 28
        width: Math.min(320, narrow.width * 0.85)
        height: narrow.height

        // The panel is made the first time the drawer moves (dragged or opened), then kept.
        property bool used: false

        onPositionChanged: {
            if (position > 0)
                used = true
        }

        Loader {
            anchors.fill: parent
            active: drawer.used
            source: "MainPanel.qml"
            onLoaded: {
                item.profileName = Qt.binding(() => narrow.view ? narrow.view.profileName : "")
                item.profileImage = Qt.binding(() => narrow.view ? narrow.view.profileImage : "")
                item.username = Qt.binding(() => narrow.view ? narrow.view.username : "")
                item.exploreAddress = Qt.binding(() => narrow.view ? narrow.view.exploreAddress : "/explore")
                item.adsAddress = Qt.binding(() => narrow.view ? narrow.view.adsAddress : "/a")
                item.close.connect(drawer.close)
                item.go.connect(address => narrow.view.go(address))
                item.openSaved.connect(() => narrow.view.openSaved())
            }
        }
    }
}
