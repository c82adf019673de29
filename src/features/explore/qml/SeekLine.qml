import QtQuick
import Quorel.Ui
import Quorel.Features.Explore

// The seek line of an explore video, left to right in every language: a thin white bar of the
// share played over a faint track; pressing pauses and shows a knob with the dragged time over
// the length, dragging seeks live, letting go seeks there and plays again when it played.
//
//   SeekLine { width: parent.width; player: video.player }
Item {
    id: line

    property ExploreVideoPlayer player

    objectName: "explore-seek"
    height: 22
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    SeekLineModel {
        id: sm

        player: line.player
        width: line.width
    }

    readonly property real thickness: sm.dragging ? 6 : 2.5

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: line.thickness
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.24)
        Behavior on height { NumberAnimation { duration: 120 } }
    }
    Rectangle {
        objectName: "explore-seek-bar"
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width * sm.fraction
        height: line.thickness
        radius: height / 2
        color: "white"
        Behavior on height { NumberAnimation { duration: 120 } }
        Behavior on width {
            enabled: !sm.dragging
            NumberAnimation { duration: 120 }
        }
    }
    Rectangle {
        objectName: "explore-seek-knob"
        visible: sm.dragging
        anchors.verticalCenter: parent.verticalCenter
        x: Math.max(0, Math.min(line.width - width, line.width * sm.fraction - width / 2))
        width: 14
        height: 14
        radius: 7
        color: "white"
    }
    Text {
        objectName: "explore-seek-label"
        visible: sm.dragging
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.top
        anchors.bottomMargin: 18
        text: sm.label
        textFormat: Text.PlainText
        font: Theme.ts(15, 700)
        color: "white"
        style: Text.Outline
        styleColor: Qt.rgba(0, 0, 0, 0.6)
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        preventStealing: true
        onPressed: mouse => sm.start(mouse.x)
        onPositionChanged: mouse => sm.move(mouse.x)
        onReleased: sm.end()
        onCanceled: sm.end()
    }
}
