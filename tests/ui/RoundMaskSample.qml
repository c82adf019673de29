import QtQuick
import Quorel.Ui

// A red box drawn as a layer with rounded corners (16) on white.
Rectangle {
    width: 120
    height: 80
    color: "white"

    Rectangle {
        objectName: "masked"
        x: 10
        y: 10
        width: 100
        height: 60
        color: "red"
        layer.enabled: true
        layer.effect: RoundMask {
            radius: 16
        }
    }
}
