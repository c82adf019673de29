import QtQuick
import Quorel.Ui

// A text button of a dialog's action row.
Item {
    id: button

    property string text
    property bool strong: false
    property color ink: Theme.tokens.text
    signal clicked

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 40
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: button.ink
        opacity: mouse.pressed ? 0.12 : (mouse.containsMouse ? 0.06 : 0)
    }
    Text {
        id: label

        anchors.centerIn: parent
        text: button.text
        textFormat: Text.PlainText
        font: Theme.ts(15, button.strong ? 600 : 400)
        color: button.ink
    }
    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
