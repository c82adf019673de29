import QtQuick
import Quorel.Ui

// An explanatory note under a settings card.
Item {
    id: info

    property string message

    width: parent ? parent.width : implicitWidth
    implicitWidth: 360
    implicitHeight: label.implicitHeight + 16

    Text {
        id: label

        x: 16
        y: 8
        width: parent.width - 32
        text: info.message
        textFormat: Text.PlainText
        font: Theme.ts(13)
        color: Theme.tokens.textSecondary
        lineHeight: 1.5
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }
}
