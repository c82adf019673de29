pragma ComponentBehavior: Bound

import QtQuick
import QtMultimedia
import Quorel.Ui
import Quorel.Features.Stories

// One story over the area it fills: its picture (over its inline preview), its video or its
// text card, through the style's filter, on black; the style's strokes and texts over it; a
// framed style as a 9:16 card with rounded corners centred on black.
//
//   StoryFrame { anchors.fill: parent; story: vm.storyAt(g, i); playerReady: vm.playerReady }
Item {
    id: frame

    property var story: ({})
    /// The current video is ready, and its width over its height (0 while unknown).
    property bool playerReady: false
    property real videoAspect: 0
    /// Where the current video is drawn (the viewer hands it to the player).
    readonly property alias videoOutput: output
    readonly property storyStyle style: StoryStyles.read(frame.story.style ?? {})
    readonly property rect card: StoryStyles.frameRect(width, height, style.framed)
    readonly property string layerKind: frame.story.layer ?? "text"

    objectName: "storyFrame"

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Item {
        id: card

        objectName: "storyCard"
        x: frame.card.x
        y: frame.card.y
        width: frame.card.width
        height: frame.card.height
        clip: true
        layer.enabled: frame.style.framed && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: RoundMask {
            radius: 14
        }

        Rectangle {
            anchors.fill: parent
            color: "black"
        }
        DiagonalGradient {
            objectName: "storyTextCard"
            anchors.fill: parent
            visible: frame.layerKind === "text"
            colors: frame.style.background

            Text {
                anchors.fill: parent
                anchors.margins: 32
                text: frame.story.caption ?? ""
                textFormat: Text.PlainText
                color: "white"
                font: Theme.ts(28, 700)
                lineHeight: 1.4
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
        StoryFilter {
            id: media

            anchors.fill: parent
            filter: frame.style.filter
            visible: frame.layerKind !== "text"

            PreviewedImage {
                id: picture

                objectName: "storyPicture"
                anchors.fill: parent
                visible: frame.layerKind === "previewed" || frame.layerKind === "image"
                url: visible ? frame.story.url ?? "" : ""
                preview: frame.layerKind === "previewed" ? frame.story.preview : undefined
                fillMode: frame.style.cover ? Image.PreserveAspectCrop : Image.PreserveAspectFit
            }
            VideoOutput {
                id: output

                objectName: "storyVideo"
                readonly property rect box: StoryStyles.videoRect(card.width, card.height,
                                                                  frame.videoAspect,
                                                                  frame.style.cover)

                x: box.x
                y: box.y
                width: box.width
                height: box.height
                visible: frame.layerKind === "video" && frame.playerReady
                fillMode: VideoOutput.Stretch
            }
        }
        StoryStrokes {
            anchors.fill: parent
            strokes: frame.style.strokes
        }
        StoryTexts {
            anchors.fill: parent
            texts: frame.style.texts
        }
        StorySpinner {
            anchors.centerIn: parent
            visible: (frame.layerKind === "video" && !frame.playerReady)
                     || (frame.layerKind === "image" && (frame.story.url ?? "") !== ""
                         && !picture.ready && !picture.failed)
        }
    }
}
