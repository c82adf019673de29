import QtQuick
import Quorel.Ui

// A single picture: a box 325 wide as high as its ratio asks (at most 420, cropped beyond),
// over the placeholder surface, its corners rounded (8). The picture is decoded for 325
// pixels and keeps the old one on screen while a new one loads; until its first frame the
// blurred preview (or a picture icon), and a broken-picture icon when it cannot be loaded.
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

    Item {
        anchors.fill: parent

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
        Icon {
            anchors.centerIn: parent
            visible: !picture.ready && !image.failed && image.preview === ""
            name: "image"
            size: 36
            color: Theme.tokens.textSecondary
        }
        Icon {
            objectName: "brokenPicture"
            anchors.centerIn: parent
            visible: image.failed
            name: "broken_image"
            size: 36
            color: Theme.tokens.textSecondary
        }
    }
    TapHandler {
        enabled: image.opens
        onTapped: image.tapped()
    }
}
