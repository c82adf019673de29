import QtQuick
import Quorel.Ui

// The hairline between two rows, `indent` pixels in from the start edge.
Item {
    id: separator

    property real indent: 0

    implicitHeight: 0.5

    Rectangle {
        anchors.left: parent.left
        anchors.leftMargin: separator.indent
        anchors.right: parent.right
        height: 0.5
        color: Theme.tokens.separator
        opacity: 0.6
    }
}
