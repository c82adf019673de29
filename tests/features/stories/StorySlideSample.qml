import QtQuick
import Quorel.Ui
import Quorel.Features.Stories

// One slide as a reader stacks it: the photo through the style's filter (or the background
// gradient), the strokes, the texts; on the page's background, in a 9:16 frame.
Rectangle {
    id: root

    property storyStyle slide
    property url photo
    property int frameWidth: 300
    readonly property alias texts: texts
    readonly property alias strokes: strokes

    width: frameWidth + 40
    height: Math.round(frameWidth * 16 / 9) + 40
    color: Theme.tokens.background

    Item {
        id: frame

        x: 20
        y: 20
        width: root.frameWidth
        height: Math.round(root.frameWidth * 16 / 9)
        clip: true

        DiagonalGradient {
            anchors.fill: parent
            visible: root.photo.toString() === ""
            colors: root.slide.background
        }
        StoryFilter {
            anchors.fill: parent
            filter: root.slide.filter
            visible: root.photo.toString() !== ""

            Image {
                anchors.fill: parent
                source: root.photo
                fillMode: root.slide.cover ? Image.PreserveAspectCrop : Image.PreserveAspectFit
            }
        }
        StoryStrokes {
            id: strokes

            objectName: "strokes"
            anchors.fill: parent
            strokes: root.slide.strokes
        }
        StoryTexts {
            id: texts

            objectName: "texts"
            anchors.fill: parent
            texts: root.slide.texts
        }
    }
}
