pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Stories

// A highlight's round cover of `size`: its picture over its inline preview, else the preview
// alone, else its style's gradient with the first letter of its title.
//
//   HighlightCover { size: 36; cover: vm.highlightCover }
Item {
    id: cover

    /// {"title", "coverUrl", "coverPreview", "coverStyle"}.
    property var cover: ({})
    property real size: 62
    readonly property string previewSource: Pictures.preview(cover.cover.coverPreview ?? "")
                                            .toString()
    readonly property storyStyle style: StoryStyles.read(cover.cover.coverStyle ?? {})

    objectName: "highlightCover"
    width: size
    height: size
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.effect: RoundMask {
        radius: cover.size / 2
    }

    DiagonalGradient {
        anchors.fill: parent
        visible: (cover.cover.coverUrl ?? "") === "" && cover.previewSource === ""
        colors: cover.style.background
        radius: cover.size / 2

        Text {
            anchors.centerIn: parent
            text: StoryStyles.coverLetter(cover.cover.title ?? "")
            textFormat: Text.PlainText
            color: "white"
            font: Theme.ts(cover.size * 0.36, 800)
        }
    }
    Image {
        anchors.fill: parent
        visible: (cover.cover.coverUrl ?? "") === "" && cover.previewSource !== ""
        source: visible ? cover.previewSource : ""
        fillMode: Image.PreserveAspectCrop
    }
    PreviewedImage {
        anchors.fill: parent
        visible: (cover.cover.coverUrl ?? "") !== ""
        url: visible ? cover.cover.coverUrl : ""
        preview: cover.cover.coverPreview
        decodeFor: cover.size * 2
    }
}
