import QtQuick
import Quorel.Ui

// An inline preview ("data:image/...;base64,...") filling its box with `fillMode`, drawn
// coarsely and blurred (sigma 12), clipped to the box; nothing when the value is no picture.
Item {
    id: soft

    property var preview
    property int fillMode: Image.PreserveAspectCrop
    readonly property bool usable: picture.status === Image.Ready

    clip: true

    Image {
        id: picture

        anchors.fill: parent
        source: Pictures.preview(soft.preview)
        fillMode: soft.fillMode
        smooth: false
        asynchronous: true
    }

    // Without shaders (Qt Quick's software renderer) the preview shows unblurred.
    Blur {
        anchors.fill: parent
        visible: soft.usable && soft.GraphicsInfo.api !== GraphicsInfo.Software
        source: visible ? picture : null
        hideSource: true
        sigma: 12
        downscale: 4
    }
}
