import QtQuick
import Quorel.Ui

// The glass capsule of day labels and system lines: its text, centred.
Glass {
    id: pill

    property string text

    radius: 14
    frostSize: 14
    shadow: false
    clipContent: false
    tint: Theme.dark ? "black" : "white"
    tintOpacity: Theme.dark ? 0.35 : 0.6
    implicitWidth: label.implicitWidth + 24
    implicitHeight: label.implicitHeight + 10

    Text {
        id: label

        anchors.centerIn: parent
        text: pill.text
        textFormat: Text.PlainText
        font: Theme.ts(12.5, 600)
        color: Theme.tokens.textSecondary
    }
}
