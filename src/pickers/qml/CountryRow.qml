import QtQuick
import Quorel.Ui

// One country of the country sheet.
Rectangle {
    id: row

    required property int index
    required property var modelData
    property int chosen: -1
    readonly property bool current: index === chosen

    signal tapped

    objectName: "country-" + modelData.code
    width: parent ? parent.width : 0
    height: 52
    color: current ? Theme.tokens.selection : rowArea.containsMouse ? Theme.tokens.hover : "transparent"
    Accessible.role: Accessible.RadioButton
    Accessible.checked: current
    Accessible.name: modelData.name

    Text {
        id: flag

        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: row.modelData.flag
        textFormat: Text.PlainText
        font.family: "Noto Color Emoji"
        font.pixelSize: 24
    }

    Text {
        anchors.left: flag.right
        anchors.leftMargin: 16
        anchors.right: dial.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.modelData.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Theme.ts(15)
        color: Theme.tokens.text
    }

    Text {
        id: dial

        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: "\u2066+" + row.modelData.dial + "\u2069"
        textFormat: Text.PlainText
        font: Theme.ts(14)
        color: row.current ? Theme.tokens.text : Theme.tokens.textSecondary
    }

    MouseArea {
        id: rowArea

        anchors.fill: parent
        hoverEnabled: true
        onClicked: row.tapped()
    }
}
