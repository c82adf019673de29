import QtQuick
import Quorel.Ui

// The error line under a step's main control; takes no space without a text.
Item {
    id: line

    property string text

    width: parent ? parent.width : 0
    implicitHeight: text === "" ? 0 : label.implicitHeight + 10
    height: implicitHeight
    visible: text !== ""

    Text {
        id: label

        y: 10
        width: parent.width
        text: line.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: Theme.ts(13)
        color: Theme.tokens.danger
    }
}
