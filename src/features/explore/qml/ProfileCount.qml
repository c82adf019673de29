import QtQuick
import Quorel.Ui

// One count of a profile's header: the number in the interface's digits over its label.
//
//   ProfileCount { value: 120; label: S.t("Posts", "پست") }
Column {
    id: cell

    property real value: 0
    property string label

    spacing: 2

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: S.count(cell.value)
        textFormat: Text.PlainText
        color: Theme.tokens.text
        font: Theme.ts(18, 800)
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: cell.label
        textFormat: Text.PlainText
        color: Theme.tokens.textSecondary
        font: Theme.ts(13)
    }
}
