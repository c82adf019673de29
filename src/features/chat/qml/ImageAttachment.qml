pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Chat

// A single picture: a box 325 wide as high as its ratio asks (at most 420, cropped beyond),
// over the placeholder surface, its corners rounded (8). The picture is decoded for 325
// pixels and keeps the old one on screen while a new one loads; until its first frame the
// blurred preview (or a picture icon), and a broken-picture icon when it cannot be loaded.
// The picture is the item itself (a NetPicture); the preview and the icons are made only
// while they show.
//
//   ImageAttachment { url: choice.url; preview: choice.preview; height: choice.height; opens: choice.opens }
NetPicture {
    id: image

    property string preview
    /// Tapping opens the media viewer (only inside a room).
    property bool opens: false
    readonly property bool broken: failed || url === ""

    signal tapped

    objectName: "attachmentPicture"
    implicitWidth: 325
    implicitHeight: 240
    decodeFor: 325
    radius: 8

    // The placeholder surface, under the picture.
    Rectangle {
        z: -1
        anchors.fill: parent
        radius: 8
        color: Theme.tokens.surfaceMuted
    }
    BubbleSection {
        when: !image.ready && image.preview !== ""

        SoftPreview {
            anchors.fill: parent
            preview: image.preview
        }
    }
    // A picture icon while nothing shows yet, the broken-picture icon once it failed.
    BubbleSection {
        when: image.broken || (!image.ready && image.preview === "")

        Icon {
            objectName: image.broken ? "brokenPicture" : ""
            anchors.centerIn: parent
            name: image.broken ? "broken_image" : "image"
            size: 36
            color: Theme.tokens.textSecondary
        }
    }
    TapHandler {
        enabled: image.opens
        onTapped: image.tapped()
    }
}
