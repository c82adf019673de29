import QtQuick
import Quorel.Ui

// The surface card of an info page that holds the header and the action row.
Rectangle {
    default property alias content: column.data

    implicitHeight: column.implicitHeight + 32
    radius: 20
    color: Theme.tokens.card

    Column {
        id: column

        x: 16
        y: 16
        width: parent.width - 32
        spacing: 16
    }
}
