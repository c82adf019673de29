import QtQuick
import Quorel.Features.Stories

// The 14 pixel strip under a playing video story, left to right in every language: a thin
// line of how far the video is; while the finger is down a thicker line and a dot where it
// points. The video seeks when the finger lifts.
//
//   VideoSeek { width: parent.width; player: vm.player; onScrub: on => vm.pause(on) }
Item {
    id: strip

    property QtObject player: null
    signal scrub(bool on)

    objectName: "storySeek"
    height: 14
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    StoryVideoSeek {
        id: seek

        player: strip.player
        onScrub: on => strip.scrub(on)
    }

    Rectangle {
        id: track

        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: seek.scrubbing ? 4 : 2
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.24)

        Rectangle {
            width: parent.width * seek.fraction
            height: parent.height
            radius: height / 2
            color: "white"
        }
    }
    Rectangle {
        objectName: "storySeekDot"
        visible: seek.scrubbing
        anchors.verticalCenter: parent.verticalCenter
        x: Math.max(0, Math.min(seek.fraction * strip.width - 6, strip.width - 12))
        width: 12
        height: 12
        radius: 6
        color: "white"
    }
    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: mouse => seek.begin(mouse.x, strip.width)
        onPositionChanged: mouse => seek.move(mouse.x, strip.width)
        onReleased: seek.end()
        onCanceled: seek.end()
    }
}
