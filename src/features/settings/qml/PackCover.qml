import QtQuick
import Quorel.Ui

// A pack's cover: its picture (the cover, else its first sticker) as a 40-pixel sticker, an
// empty box without either; a GIF pack's badge over the lower end corner.
//
//   PackCover { url: model.coverUrl; mime: model.coverMime; gif: model.gif }
Item {
    id: cover

    property string url
    property string mime
    property bool gif: false

    implicitWidth: 40
    implicitHeight: 40

    StickerImage {
        anchors.fill: parent
        visible: cover.url !== ""
        url: cover.url
        mime: cover.mime
        size: 40
    }
    GifBadge {
        visible: cover.gif
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: -4
        anchors.bottomMargin: -2
    }
}
