import QtQuick
import Quorel.Ui

// The card of an info page that holds the header and the action row, drawn as the list
// sections are: a soft shadow under it in a light theme, a lighter tint in a dark one.
Item {
    id: infoCard

    default property alias content: column.data
    /// The card's own colour: what marks laid over its content are ringed with.
    readonly property color surface: Theme.dark
                                     ? Qt.tint(Theme.tokens.background, Qt.rgba(1, 1, 1, 0.06))
                                     : Theme.tokens.background

    implicitHeight: column.implicitHeight + 32

    Rectangle {
        visible: !Theme.dark
        anchors.fill: card
        anchors.margins: -1
        anchors.topMargin: 1
        anchors.bottomMargin: -3
        radius: card.radius + 1
        color: Qt.rgba(0, 0, 0, 0.05)
    }
    Rectangle {
        id: card

        anchors.fill: parent
        radius: 20
        color: infoCard.surface
    }
    Column {
        id: column

        x: 16
        y: 16
        width: parent.width - 32
        spacing: 16
    }
}
