import QtQuick
import Quorel.Ui

// One tab of the two-tab emoji and sticker picker.
Rectangle {
    id: tabButton

    required property var modelData
    property bool current: false
    signal chosen

    width: parent ? (parent.width - 6) / 2 : 0
    height: parent ? parent.height : 0
    radius: 10
    color: current ? Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.14)
                   : "transparent"
    Accessible.role: Accessible.PageTab
    Accessible.name: modelData.label

    Behavior on color { ColorAnimation { duration: 150 } }

    Row {
        anchors.centerIn: parent
        spacing: 6

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: tabButton.modelData.icon
            variant: "outlined"
            size: 18
            color: tabButton.current ? Theme.tokens.link : Theme.tokens.textHint
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: tabButton.modelData.label
            textFormat: Text.PlainText
            font: Theme.ts(13, tabButton.current ? 700 : 500)
            color: tabButton.current ? Theme.tokens.link : Theme.tokens.textSecondary
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: tabButton.chosen()
    }
}
