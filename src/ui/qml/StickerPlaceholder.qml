import QtQuick
import Quorel.Ui

// What a sticker shows while its picture is missing, loading or broken: an outlined picture
// icon, a third of the square's side, in `textHint`.
Item {
    id: placeholder

    property real size: 64

    width: size
    height: size

    Icon {
        anchors.centerIn: parent
        name: "image"
        variant: "outlined"
        size: placeholder.size / 3
        color: Theme.tokens.textHint
    }
}
