import QtQuick
import Quorel.Ui

// The logo of an outside service ("instagram", "whatsapp", "telegram"), `size` square.
Image {
    id: logo

    property string brand
    property real size: 24

    width: size
    height: size
    source: brand.length > 0 ? "qrc:/quorel/assets/brand/" + brand + ".svg" : ""
    sourceSize: Pictures.pixelSize(size, size, Screen.devicePixelRatio)
    smooth: true
    Accessible.role: Accessible.Graphic
    Accessible.name: brand
}
