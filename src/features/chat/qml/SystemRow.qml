import QtQuick

// A system message: its text in a pill, centred in the row.
Item {
    id: row

    property string text

    implicitHeight: pill.height + 12

    Pill {
        id: pill

        objectName: "systemPill"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, row.width - 48)
        text: row.text
    }
}
