import QtQuick
import QtQuick.Controls
import Quorel.Ui

// The small pill button of a row (a bot's "Open", "Start", "Join"): accent fill, a bold 13 px
// label; while busy a spinner stands in for the label and it cannot be pressed.
Rectangle {
    id: action

    property string label
    property bool busy: false
    /// The label's colour; the theme's own when not set.
    property color labelColor: Theme.tokens.textOnAccent
    signal pressed

    implicitWidth: Math.max(56, text.implicitWidth + 24)
    implicitHeight: 32
    radius: height / 2
    color: Theme.tokens.accent
    opacity: mouse.pressed ? 0.8 : 1
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (!action.busy) action.pressed()

    Text {
        id: text

        anchors.centerIn: parent
        visible: !action.busy
        text: action.label
        textFormat: Text.PlainText
        font: Theme.ts(13, 700)
        color: action.labelColor
    }
    BusyIndicator {
        objectName: "smallActionBusy"
        anchors.centerIn: parent
        visible: action.busy
        running: action.busy
        implicitWidth: 14
        implicitHeight: 14
        padding: 0
    }
    MouseArea {
        id: mouse

        anchors.fill: parent
        enabled: !action.busy
        cursorShape: Qt.PointingHandCursor
        onClicked: action.pressed()
    }
}
