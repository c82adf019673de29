pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Chat

// A single picture: a box 325 wide as high as its ratio asks (at most 420, cropped beyond),
// over the placeholder surface, its corners rounded (8). The picture is decoded for 325
// pixels and keeps the old one on screen while a new one loads; until its first frame the
// blurred preview (or a picture icon), and a broken-picture icon when it cannot be loaded.
// The icons are made only while they show.
//
//   ImageAttachment { url: choice.url; preview: choice.preview; height: choice.height; opens: choice.opens }
Item {
    id: image

    property string url
    property string preview
    /// Tapping opens the media viewer (only inside a room).
    property bool opens: false
    readonly property bool failed: picture.failed || url === ""
    readonly property bool ready: picture.ready

    signal tapped

    implicitWidth: 325
    implicitHeight: 240

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Theme.tokens.surfaceMuted
    }
    PreviewedImage {
        id: picture

        objectName: "attachmentPicture"
        anchors.fill: parent
        url: image.url
        preview: image.preview
        decodeFor: 325
        radius: 8
    }
    // A picture icon while nothing shows yet, the broken-picture icon once it failed.
    BubbleSection {
        when: image.failed || (!picture.ready && image.preview === "")

        Icon {
            objectName: image.failed ? "brokenPicture" : ""
            anchors.centerIn: parent
            name: image.failed ? "broken_image" : "image"
            size: 36
            color: Theme.tokens.textSecondary
        }
    }
    TapHandler {
        enabled: image.opens
        onTapped: image.tapped()
    }
}
