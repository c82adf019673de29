import QtQuick
import Quorel.Ui

// The white turning mark of a story still loading.
Icon {
    id: spinner

    objectName: "storySpinner"
    name: "autorenew"
    size: 36
    color: "white"

    RotationAnimation on rotation {
        running: spinner.visible
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
    }
}
