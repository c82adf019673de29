import QtQuick
import QtQuick.Controls
import QtMultimedia
import Quorel.Ui
import Quorel.Features.Explore

// The video of an explore post page on black: the poster (or the inline preview) under a
// spinner until the player has drawn a picture, then the video, covering the area when it is portrait or
// square and the area is taller than 60 % of the window, else whole. A long press near a side
// plays at 2× (the "2×" badge shows), one in the middle holds it paused; letting go undoes it.
//
//   ExploreVideo { url: pm.address; poster: pm.poster; preview: pm.preview
//                  active: page.active; near: page.near }
Item {
    id: video

    property string url
    property string poster
    property string preview
    /// The page is current, the pager still, the comments not over the whole viewer.
    property bool active: false
    /// Within two pages of the current one: the player is kept.
    property bool near: true
    property real radius: 0
    readonly property alias player: vp
    /// A picture of the video has been drawn: the poster stays until then, also when the
    /// player turns out not to play after all.
    property bool framed: false

    objectName: "explore-video"

    ExploreVideoPlayer {
        id: vp

        url: video.url
        active: video.active
        near: video.near
        onChanged: if (!ready) video.framed = false
    }
    Connections {
        target: output.videoSink
        function onVideoFrameChanged() {
            if (vp.ready)
                video.framed = true;
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
        radius: video.radius
    }
    PreviewedImage {
        objectName: "explore-poster"
        visible: !video.framed || vp.aspectRatio <= 0
        anchors.fill: parent
        url: video.poster
        preview: video.preview
        fillMode: Image.PreserveAspectCrop
        radius: video.radius
    }
    VideoOutput {
        id: output

        objectName: "explore-video-output"
        readonly property bool covers: vp.covers(video.height, video.Window.height)

        visible: vp.ready && vp.aspectRatio > 0
        opacity: video.framed ? 1 : 0
        anchors.fill: parent
        clip: true
        fillMode: covers ? VideoOutput.PreserveAspectCrop : VideoOutput.PreserveAspectFit
        Component.onCompleted: vp.setVideoOutput(output)
    }
    BusyIndicator {
        objectName: "explore-video-spinner"
        visible: !video.framed || vp.aspectRatio <= 0
        running: visible
        anchors.centerIn: parent
        palette.dark: "white"
    }
    Rectangle {
        objectName: "explore-fast"
        visible: vp.fast
        anchors.horizontalCenter: parent.horizontalCenter
        y: 56
        width: fastLabel.implicitWidth + 24
        height: 28
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.54)
        LayoutMirroring.enabled: false

        Text {
            id: fastLabel

            anchors.centerIn: parent
            text: "2×"
            textFormat: Text.PlainText
            font: Theme.ts(13, 700)
            color: "white"
        }
    }

    // Long presses: near a side 2×, in the middle held.
    TapHandler {
        id: press

        property bool holding: false

        function finish() {
            if (!holding)
                return;
            holding = false;
            vp.pressEnd();
        }

        onLongPressed: {
            holding = true;
            vp.pressStart(point.position.x, video.width);
        }
        onPressedChanged: if (!pressed) finish()
        onCanceled: finish()
    }
}
