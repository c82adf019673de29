import QtQuick
import Quorel.Ui

// A category tab of the emoji picker.
Item {
    id: tab

    required property var modelData
    property bool current: false
    signal chosen

    width: parent ? parent.width / 9 : 0
    height: parent ? parent.height : 0
    Accessible.role: Accessible.PageTab
    Accessible.name: modelData.name

    Icon {
        anchors.centerIn: parent
        name: tab.modelData.icon
        variant: "outlined"
        size: 22
        color: tab.current ? Theme.tokens.link : Theme.tokens.textHint
    }

    Rectangle {
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width * 0.6
        height: 2
        radius: 1
        color: Theme.tokens.accent
        visible: tab.current
    }

    MouseArea {
        anchors.fill: parent
        onClicked: tab.chosen()
    }
}
