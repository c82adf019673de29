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
    implicitHeight: label.height + 10

    Text {
        id: label

        anchors.centerIn: parent
        // A line wider than the pill may be wraps inside it.
        width: Math.min(implicitWidth, Math.max(0, pill.width - 24))
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: pill.text
        textFormat: Text.PlainText
        font: Theme.ts(12.5, 600)
        color: Theme.tokens.textSecondary
    }
}
