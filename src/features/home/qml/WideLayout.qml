import QtQuick
import Quorel.Ui
import Quorel.Audio
import Quorel.Features.Home
import Quorel.Features.Promos

// The 340-pixel list column (the tab content under the floating tab bar) beside the detail
// pane, with the now-playing bar above the pane.
Column {
    id: wide

    property HomeModel view: null
    property int roomId: 0
    property int jump: 0
    property Component side: null

    // Promotion banners come first.
    PromoBanners {
        objectName: "promoBanners"
        width: parent.width
    }
    InCallStrip {
        width: parent.width
    }
    Row {
        width: parent.width
        height: wide.height - y

        Item {
            width: 340
            height: parent.height

            TabContent {
                id: tabContent

                anchors.fill: parent
                view: wide.view
                roomId: wide.roomId
                // The bottom 88 pixels lie under the tab bar.
                property real coveredBottom: 88
            }
            HomeTabBar {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                width: parent.width - 40
                view: wide.view
                // The rows pass under it: it frosts them.
                backdrop: tabContent
            }
        }
        Rectangle {
            width: 0.5
            height: parent.height
            color: Theme.tokens.divider
        }
        Column {
            width: wide.width - 340.5
            height: parent.height

            // The now-playing bar, made only while something plays.
            Loader {
                width: parent.width
                active: Player.shown
                visible: active

                source: "NowPlaying.qml"
                onLoaded: {
                    item.backdrop = detail
                    item.open.connect(track => wide.view.openTrack(track))
                }
            }
            DetailPane {
                id: detail

                width: parent.width
                height: wide.height - y
                view: wide.view
                roomId: wide.roomId
                jump: wide.jump
                side: wide.side
            }
        }
    }
}
