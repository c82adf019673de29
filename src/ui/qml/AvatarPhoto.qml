import QtQuick
import Quorel.Ui

// The photo of an Avatar, over the fill colour until it has a frame (Avatar loads it only for
// avatars that have a picture address).
Item {
    id: photo

    property string url
    property real size: 40
    readonly property alias ready: picture.ready
    readonly property alias failed: picture.failed

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        visible: !picture.ready && !picture.failed
        color: Theme.tokens.fill
    }
    RoundImage {
        id: picture

        anchors.fill: parent
        radius: width / 2
        source: photo.url !== "" ? Pictures.sizedNetImage(photo.url, photo.size, Screen.devicePixelRatio) : ""
    }
}
