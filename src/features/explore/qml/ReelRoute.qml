pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Explore

// The page of a short-video address: the explore viewer over the window's feed at that post
// (asked from the server when the feed does not hold it), a progress indicator until then, or
// "Nothing to see here yet" with the way to the short-video grid. The address follows the post
// on screen.
//
//   ReelRoute { roomId: 12; seq: 340 }    // built by the router for /reels/...
Rectangle {
    id: route

    property var code
    property var roomId
    property var seq

    objectName: "reelRoute"
    color: "black"

    ReelRouteModel {
        id: reel

        code: route.code
        roomId: route.roomId
        seq: route.seq
    }

    BusyIndicator {
        objectName: "reelLoading"
        anchors.centerIn: parent
        visible: reel.phase === "loading"
        running: visible
        palette.dark: "white"
    }

    Column {
        objectName: "reelFailed"
        anchors.centerIn: parent
        visible: reel.phase === "failed"
        spacing: 16

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: reel.emptyText
            textFormat: Text.PlainText
            font: Theme.ts(15)
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        KitButton {
            objectName: "reelShortVideos"
            anchors.horizontalCenter: parent.horizontalCenter
            text: reel.shortVideosText
            onClicked: reel.openShortVideos()
        }
    }

    // Each open builds a fresh viewer at its index; nothing else rebuilds it (an int changes
    // only with the generation).
    readonly property int shownGeneration: reel.phase === "viewer" ? reel.generation : 0

    Repeater {
        model: route.shownGeneration > 0 ? [route.shownGeneration] : []

        ExploreViewer {
            width: route.width
            height: route.height
            index: reel.index
            routed: true
            backFallback: "/reels"
            onPage: post => reel.shown(post)
        }
    }
}
