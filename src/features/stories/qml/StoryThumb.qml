import QtQuick
import Quorel.Ui
import Quorel.Features.Stories

// A small picture of a story filling its parent: the thumbnail over its inline preview, else
// the preview alone, else the style's gradient with the caption on it; a play icon over videos.
//
//   StoryThumb { anchors.fill: parent; thumb: model.thumb }
Item {
    id: thumb

    /// {"thumbUrl", "preview", "style", "caption", "video"}.
    property var thumb: ({})
    readonly property string previewSource: Pictures.preview(thumb.thumb.preview ?? "").toString()
    readonly property storyStyle style: StoryStyles.read(thumb.thumb.style ?? {})

    objectName: "storyThumb"
    clip: true

    DiagonalGradient {
        anchors.fill: parent
        visible: (thumb.thumb.thumbUrl ?? "") === "" && thumb.previewSource === ""
        colors: thumb.style.background

        Text {
            anchors.fill: parent
            anchors.margins: 6
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: thumb.thumb.caption ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            color: "white"
            font: Theme.ts(11, 700)
        }
    }
    // The old picture stays until the new one is there: no flicker on a change.
    GaplessImage {
        anchors.fill: parent
        visible: (thumb.thumb.thumbUrl ?? "") === "" && thumb.previewSource !== ""
        source: visible ? thumb.previewSource : ""
        fillMode: Image.PreserveAspectCrop
    }
    PreviewedImage {
        anchors.fill: parent
        visible: (thumb.thumb.thumbUrl ?? "") !== ""
        url: visible ? thumb.thumb.thumbUrl : ""
        preview: thumb.thumb.preview ?? ""
        decodeFor: Math.max(thumb.width, thumb.height) * 2
    }
    // The play icon over a soft dark shadow of itself.
    Icon {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: 1
        visible: thumb.thumb.video === true
        name: "play_circle"
        size: 28
        color: "black"
        opacity: 0.35
    }
    Icon {
        objectName: "storyThumbPlay"
        anchors.centerIn: parent
        visible: thumb.thumb.video === true
        name: "play_circle"
        size: 26
        color: "white"
    }
}
