import QtQuick
import Quorel.Ui

// The caption over a settings card.
Item {
    id: header

    property string title

    implicitWidth: label.implicitWidth + 28
    implicitHeight: label.implicitHeight + 14
    Accessible.role: Accessible.Heading
    Accessible.name: title

    Text {
        id: label

        x: 14
        y: 6
        width: parent.width - 28
        text: header.title
        textFormat: Text.PlainText
        font: Theme.ts(13, 600)
        color: Theme.tokens.textSecondary
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
    }
}
