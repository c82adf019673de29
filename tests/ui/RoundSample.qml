import QtQuick
import Quorel.Ui

// A picture in rounded corners beside the same picture cropped plainly, each 325 × 148.
Rectangle {
    property string source

    width: 670
    height: 168
    color: "white"

    RoundImage {
        objectName: "round"
        x: 10
        y: 10
        width: 325
        height: 148
        radius: 8
        source: parent.source
    }
    Image {
        objectName: "plain"
        x: 345
        y: 10
        width: 325
        height: 148
        fillMode: Image.PreserveAspectCrop
        source: parent.source
    }
}
