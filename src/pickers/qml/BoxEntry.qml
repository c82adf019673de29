import QtQuick
import Quorel.Ui

// One entry of a CompactBox's menu.
Rectangle {
    id: entry

    required property var modelData
    property int current
    signal chosen(int value)

    width: parent ? parent.width : 0
    height: 34
    radius: 6
    color: entry.modelData.value === entry.current ? Theme.tokens.selection
                                                    : entryArea.containsMouse ? Theme.tokens.hover
                                                                              : "transparent"

    Text {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 10
        text: entry.modelData.label
        textFormat: Text.PlainText
        font: Theme.ts(14)
        color: Theme.tokens.text
    }

    MouseArea {
        id: entryArea

        anchors.fill: parent
        hoverEnabled: true
        onClicked: entry.chosen(entry.modelData.value)
    }
}
