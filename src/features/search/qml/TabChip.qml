import QtQuick
import Quorel.Ui

// A chip of the kind row: accent fill and a white label when selected, the surface colour and
// the text colour otherwise; the colours change over 160 ms.
Rectangle {
    id: chip

    property string label
    property bool selected: false
    signal tapped

    implicitWidth: text.implicitWidth + 28
    implicitHeight: 32
    radius: height / 2
    color: selected ? Theme.tokens.accent : Theme.tokens.fill
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: chip.tapped()

    Behavior on color {
        ColorAnimation {
            duration: 160
        }
    }
    Text {
        id: text

        anchors.centerIn: parent
        text: chip.label
        textFormat: Text.PlainText
        font: Theme.ts(13, 600)
        color: chip.selected ? "white" : Theme.tokens.text

        Behavior on color {
            ColorAnimation {
                duration: 160
            }
        }
    }
    TapHandler {
        onTapped: chip.tapped()
    }
}
