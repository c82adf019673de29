import QtQuick
import Quorel.Features.Stories

// The editor's texts layer: every gesture handler given, the tapped text selected.
Rectangle {
    id: root

    property storyStyle slide
    property int taps: 0
    property int starts: 0
    property int transforms: 0
    property real lastScale: 1
    readonly property alias texts: texts

    width: 400
    height: 711
    color: "#203040"

    StoryTexts {
        id: texts

        objectName: "texts"
        anchors.fill: parent
        texts: root.slide.texts
        onTapped: index => {
            root.taps += 1;
            texts.selected = index;
        }
        onStarted: index => root.starts += 1
        onTransformed: (index, delta, scale, rotation, frame) => {
            root.transforms += 1;
            root.lastScale = scale;
        }
    }
}
