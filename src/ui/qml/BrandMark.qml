import QtQuick
import Quorel.Ui

// The product's logo, `size` wide and size x 142 / 138 high, entirely in `color`.
Image {
    id: mark

    property real size: 96
    property color color: Theme.tokens.accent

    width: size
    height: size * 142 / 138
    source: Pictures.brand("logo", color)
    sourceSize: Pictures.pixelSize(width, height, Screen.devicePixelRatio)
    Accessible.role: Accessible.Graphic
    Accessible.name: "Quorel"
}
