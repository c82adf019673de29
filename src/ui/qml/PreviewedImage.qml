pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui

// A network picture decoded for the width it is given (600 when it has none yet; `decodeFor`
// sets another), showing the blurred inline preview until its first frame, and the preview
// (or nothing) when it fails (`failed`). With a `radius` the picture covers its box with
// rounded corners. The picture is one NetPicture; the preview is made only while it shows.
// A full-screen pager's page sets `paged` (the loader's small cache of pages).
//
//   PreviewedImage { width: 320; height: 240; url: attachment.url; preview: attachment.preview }
Item {
    id: previewed

    property string url
    property var preview
    property int fillMode: Image.PreserveAspectCrop
    property real decodeFor: width > 0 ? width : 600
    property real radius: 0
    property bool paged: false
    readonly property bool ready: picture.ready
    readonly property bool failed: picture.failed

    Repeater {
        model: !picture.ready && (previewed.preview ?? "") !== "" ? 1 : 0

        SoftPreview {
            width: previewed.width
            height: previewed.height
            preview: previewed.preview
            fillMode: previewed.fillMode
        }
    }
    NetPicture {
        id: picture

        anchors.fill: parent
        url: previewed.url
        decodeFor: previewed.decodeFor
        fillMode: previewed.fillMode
        radius: previewed.radius
        paged: previewed.paged
    }
}
