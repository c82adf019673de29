import QtQuick
import Quorel.Ui

// A network picture 320 × 240 on white, decoded for 320 pixels and cropped to its box.
Rectangle {
    property string url

    width: 340
    height: 260
    color: "white"

    NetPicture {
        objectName: "picture"
        x: 10
        y: 10
        width: 320
        height: 240
        url: parent.url
        decodeFor: 320
    }
}
