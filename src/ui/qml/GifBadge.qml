import QtQuick
import Quorel.Ui

// The badge that marks a GIF pack: "GIF" in white at 8 pixels, weight 800, on black at 65 %,
// corner radius 4, 3 pixels of space at the sides and 1 above and below.
Rectangle {
    implicitWidth: label.implicitWidth + 6
    implicitHeight: label.implicitHeight + 2
    radius: 4
    color: Qt.rgba(0, 0, 0, 0.65)

    Text {
        id: label

        anchors.centerIn: parent
        text: "GIF"
        textFormat: Text.PlainText
        font: Theme.plain(8, 800)
        color: "white"
    }
}
