import QtQuick
import Quorel.Kit
import Quorel.Features.Home
import Quorel.Features.Promos

// The main window's screen for almost every address. Every argument is optional:
//   roomId   the chat to show ("/rooms/:id"), 0 when none
//   jump     sequence number the chat opens at ("?jump="), 0 when none
//   tab      the tab fixed by the address (a HomeRules tab: apps, calls, profile, settings,
//            contacts),
//            -1 when the address fixes none
//   explore  the parsed explore location ({view, code}), null when none
//   side     a page for the detail pane (a Component), null when none
//   behind   true only for the copy drawn underneath a chat page that can be swiped away
//
// One column below 750 pixels, a 340-pixel list beside a detail pane from 750 up; the
// decisions are HomeModel's. The platform's Back request is the window's (NavigatorHost): the
// top route closes, else the trail goes one address back.
Item {
    id: home

    property int roomId: 0
    property int jump: 0
    property int tab: -1
    property var explore: null
    property Component side: null
    property bool behind: false

    readonly property alias view: view
    // The layout depends on the width: nothing is made before the screen has one, so a window
    // does not build the narrow layout only to replace it once its size arrives.
    readonly property bool laidOut: width > 0

    HomeModel {
        id: view

        roomId: home.roomId
        jump: home.jump
        tab: home.tab
        explore: home.explore
        hasSide: home.side !== null
        behind: home.behind
        width: home.width
    }

    // The narrow layout's chat page, made afresh for each room: a page that slid away (Back)
    // does not stay off its place when the address names another chat.
    Loader {
        id: chatPage

        property int madeFor: 0

        anchors.fill: parent
        active: home.laidOut && view.layout === "chatPage"
        source: "ChatPage.qml"
        onLoaded: {
            madeFor = home.roomId
            item.roomId = Qt.binding(() => home.roomId)
            item.jump = Qt.binding(() => home.jump)
            item.tab = Qt.binding(() => home.tab)
            item.explore = Qt.binding(() => home.explore)
        }
    }
    Connections {
        target: home

        function onRoomIdChanged() {
            if (chatPage.item && home.roomId > 0 && home.roomId !== chatPage.madeFor) {
                chatPage.source = ""
                chatPage.source = "ChatPage.qml"
            }
        }
    }
    Loader {
        id: guest

        anchors.fill: parent
        active: home.laidOut && view.layout === "guest"
        source: "GuestLayout.qml"
        onLoaded: item.roomId = Qt.binding(() => view.guestRoomId)
    }
    Loader {
        anchors.fill: parent
        active: home.laidOut && view.layout === "side"
        sourceComponent: home.side
    }
    // The ads and one ad, full screen (placeholder), with their own Back.
    Loader {
        id: explorePage

        anchors.fill: parent
        active: home.laidOut && view.layout === "explorePage" && !explorePlace.shows
        source: "Placeholder.qml"
        onLoaded: {
            item.screen = Qt.binding(() => view.exploreScreen)
            item.back = true
        }
    }
    // The page of any other explore place, full screen, with its own Back.
    Loader {
        id: explorePlace

        readonly property bool shows: view.exploreView !== "ads" && view.exploreView !== "ad"

        anchors.fill: parent
        active: home.laidOut && view.layout === "explorePage" && shows
        source: active ? "qrc:/Quorel/Features/Explore/ExplorePlace.qml" : ""
        onLoaded: item.address = Qt.binding(() => view.placeAddress)
    }
    Loader {
        id: narrow

        anchors.fill: parent
        active: home.laidOut && view.layout === "tabs" && !view.wide
        source: "NarrowLayout.qml"
        onLoaded: {
            item.view = view
            item.roomId = Qt.binding(() => home.roomId)
            item.behind = Qt.binding(() => home.behind)
        }
    }
    Loader {
        id: wide

        anchors.fill: parent
        active: home.laidOut && view.layout === "tabs" && view.wide
        source: "WideLayout.qml"
        onLoaded: {
            item.view = view
            item.roomId = Qt.binding(() => home.roomId)
            item.jump = Qt.binding(() => home.jump)
            item.side = Qt.binding(() => home.side)
        }
    }

    // Promotion popups over the home screen (not on the copy drawn behind a chat page).
    PromoPopups {
        objectName: "promoPopups"
        anchors.fill: parent
        visible: !home.behind
    }
}
