import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Ui.Voice
import Quorel.Features.Home
import Quorel.Features.Promos

// One column: the in-call strip, the now-playing bar and the tab content, with the tab bar
// floating over the bottom and the side drawer (not on the copy drawn behind a chat page).
Item {
    id: narrow

    property HomeView view: null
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
    }

    Drawer {
        id: drawer

        interactive: !narrow.behind
        edge: S.rtl ? Qt.RightEdge : Qt.LeftEdge
        dragMargin: narrow.behind ? 0 : 28
        width: Math.min(320, narrow.width * 0.85)
        height: narrow.height

        MainPanel {
            anchors.fill: parent
            profileName: narrow.view ? narrow.view.profileName : ""
            profileImage: narrow.view ? narrow.view.profileImage : ""
            username: narrow.view ? narrow.view.username : ""
            exploreAddress: narrow.view ? narrow.view.exploreAddress : "/explore"
            adsAddress: narrow.view ? narrow.view.adsAddress : "/a"
            onClose: drawer.close()
            onGo: address => narrow.view.go(address)
        }
    }
}
