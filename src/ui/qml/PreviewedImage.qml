import QtQuick
import Quorel.Ui

// A network picture decoded for the width it is given (600 when it has none yet; `decodeFor`
// sets another), showing the blurred inline preview until its first frame, and the preview
// (or nothing) when it fails (`failed`).
//
//   PreviewedImage { width: 320; height: 240; url: attachment.url; preview: attachment.preview }
Item {
    id: previewed

    property string url
    property var preview
    property int fillMode: Image.PreserveAspectCrop
    property real decodeFor: width > 0 ? width : 600
    readonly property alias ready: picture.ready
    readonly property alias failed: picture.failed

    SoftPreview {
        anchors.fill: parent
        visible: !picture.ready
        preview: previewed.preview
        fillMode: previewed.fillMode
    }

    GaplessImage {
        id: picture

        anchors.fill: parent
        source: previewed.url.length > 0 ? Pictures.sizedNetImage(previewed.url, previewed.decodeFor, Screen.devicePixelRatio) : ""
        fillMode: previewed.fillMode
    }
}
