import QtQuick
import QtQuick.Window
import Quorel.Ui

// A sticker: a square of `size` showing the picture at `url` (relative addresses are the
// account's server's), SVG or raster, fitted inside; the placeholder while it is missing,
// loading or broken.
//
//   StickerImage { url: sticker.url; mime: sticker.mime; size: 120 }
Item {
    id: sticker

    property string url
    property string mime
    property real size: 64
    readonly property string address: Pictures.absolute(url)

    implicitWidth: size
    implicitHeight: size

    StickerPlaceholder {
        anchors.centerIn: parent
        size: Math.min(sticker.width, sticker.height)
        visible: !picture.ready
    }

    GaplessImage {
        id: picture

        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        source: sticker.address.length > 0
                ? Pictures.sizedNetImage(sticker.address, Math.min(sticker.width, sticker.height), Screen.devicePixelRatio)
                : ""
    }
}
