import QtQuick
import Quorel.Ui

// A section's title in the result list, with "Show all" when rows are hidden.
Item {
    id: title

    required property SearchRow entry

    height: 36

    Text {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: showAll.left
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        text: title.entry.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        font: Theme.ts(13, 700)
        color: Theme.tokens.textSecondary
    }
    Text {
        id: showAll

        objectName: "showAll"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        visible: title.entry.showAll
        width: visible ? implicitWidth : 0
        text: S.t("Show all", "همه")
        textFormat: Text.PlainText
        font: Theme.ts(13, 600)
        color: Theme.tokens.accent
        Accessible.role: Accessible.Button
        Accessible.name: text

        TapHandler {
            onTapped: title.entry.showAllPressed(title.entry.section)
        }
    }
}
