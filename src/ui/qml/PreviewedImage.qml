pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui

// A network picture decoded for the width it is given (600 when it has none yet; `decodeFor`
// sets another), showing the blurred inline preview until its first frame, and the preview
// (or nothing) when it fails (`failed`). With a `radius` the picture covers its box with
// rounded corners.
//
//   PreviewedImage { width: 320; height: 240; url: attachment.url; preview: attachment.preview }
Item {
    id: previewed

    property string url
    property var preview
    property int fillMode: Image.PreserveAspectCrop
    property real decodeFor: width > 0 ? width : 600
    property real radius: 0
    readonly property bool ready: roundedPicture ? roundedPicture.ready : picture.ready
    readonly property bool failed: roundedPicture ? roundedPicture.failed : picture.failed
    property RoundImage roundedPicture: null
    readonly property string source: url.length > 0
                                     ? Pictures.sizedNetImage(url, decodeFor, Screen.devicePixelRatio) : ""

    SoftPreview {
        anchors.fill: parent
        visible: !previewed.ready
        preview: previewed.preview
        fillMode: previewed.fillMode
    }

    GaplessImage {
        id: picture

        anchors.fill: parent
        visible: previewed.radius <= 0
        source: previewed.radius <= 0 ? previewed.source : ""
        fillMode: previewed.fillMode
    }
    // Rounded corners: made only when asked for.
    Repeater {
        id: rounded

        model: previewed.radius > 0 ? 1 : 0

        RoundImage {
            id: roundedOne

            width: previewed.width
            height: previewed.height
            radius: previewed.radius
            source: previewed.source
            Component.onCompleted: previewed.roundedPicture = roundedOne
            Component.onDestruction: if (previewed.roundedPicture === roundedOne) previewed.roundedPicture = null
        }
    }
}
