import QtQuick
import Quorel.Ui

// The product's word mark, 22 pixels high and 79.0167 wide (the artwork's 431 : 120), in
// `color`.
Image {
    id: word

    property color color: Theme.tokens.textHeading

    width: 22 * 431 / 120
    height: 22
    source: Pictures.brand("typography", color)
    sourceSize: Pictures.pixelSize(width, height, Screen.devicePixelRatio)
    Accessible.role: Accessible.Graphic
    Accessible.name: "Quorel"
}
