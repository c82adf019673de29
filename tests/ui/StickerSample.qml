import QtQuick
import Quorel.Ui

// A sticker from the network, as a message shows it.
Rectangle {
    property alias url: sticker.url
    readonly property bool shown: picture !== null && picture.ready
    readonly property Item picture: sticker.children.length > 1 ? sticker.children[1] : null

    width: 200
    height: 200
    color: "white"

    StickerImage {
        id: sticker

        x: 20
        y: 20
        size: 160
        mime: "image/png"
    }
}
