import QtQuick
import Quorel.Ui

// A centred muted text at the top of the search screen's body.
Item {
    id: hint

    property string text

    implicitHeight: label.implicitHeight + 72

    Text {
        id: label

        x: 36
        y: 36
        width: parent.width - 72
        text: hint.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: Theme.ts(14)
        color: Theme.tokens.textSecondary
    }
}
